#pragma once
// "quellor-cli read": a device read back into a new configuration file of the
// model given, with the memory as read beside it when asked for.
#include <QStringList>
#include <QTextStream>

namespace quellor {

class FactoryImageStore;

// Exit statuses: 0 read and saved; 1 no read (bad port, cable, files); 11
// wrong chip, 13 the chip does not enter programming mode; 14 the chip is
// empty or read-protected (no configuration); 2 a bad option.
int runReadCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& out, QTextStream& err);

}  // namespace quellor
