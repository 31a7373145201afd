#pragma once
// "quellor-cli report FILE.tlc -o OUT": the parameter report of a
// configuration as PDF, plain text (Windows-1251) or RTF, chosen by the
// output's extension, for scripts and for users without a printer. Needs no
// port. The file is written atomically: a failure leaves any old file.
#include <QDateTime>
#include <QStringList>
#include <QTextStream>

namespace quellor {

class FactoryImageStore;

// args: the arguments after "report". printedAt: the time shown in the
// report (now, unless a test fixes it). Exit statuses as QuellorCli's.
int runReportCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& err,
                     const QDateTime& printedAt = QDateTime::currentDateTime());

}  // namespace quellor
