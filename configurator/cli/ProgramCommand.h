#pragma once
// "quellor-cli program": the programming run of the window without it, with
// a progress bar on the terminal, the simulator for trying and for finding
// faults (chip dump, instruction trace), and exit statuses for scripts.
#include <QStringList>
#include <QTextStream>

namespace quellor {

class FactoryImageStore;
class StreamPrompt;

// Exit statuses: 0 programmed and verified; 1 no run (bad port, cable,
// cancelled, files); 11 wrong chip, 12 read-back differs, 13 the chip does
// not enter programming mode; 2 a bad option.
int runProgramCommand(const QString& fileName, const QStringList& options, const FactoryImageStore& images,
                      StreamPrompt& prompt, QTextStream& out, QTextStream& err);

}  // namespace quellor
