#pragma once
// "quellor-cli series": one configuration into many devices, one numeric
// parameter varying from device to device, with a log line per device. The
// loop is the window's (runSeries); here only the options, the questions on
// the terminal and a fresh route to the chip for every device (with
// --simulate a fresh simulated chip, so a whole series runs without
// hardware).
#include <QStringList>
#include <QTextStream>

namespace quellor {

class FactoryImageStore;
class StreamPrompt;

// Exit statuses: 0 every device of the series written; 1 a device failed or
// was skipped, the series stopped on an error (a value refused, the log not
// written) or did not start; 2 a bad option. Answers to the questions between
// devices are read from `in`: an empty line goes on, "q" stops; after a
// failure an empty line retries, "s" skips, "q" stops; the end of the input
// stops.
int runSeriesCommand(const QString& fileName, const QStringList& options, const FactoryImageStore& images,
                     StreamPrompt& prompt, QTextStream& in, QTextStream& out, QTextStream& err);

}  // namespace quellor
