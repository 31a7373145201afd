/*
 * Turns one traced instruction into a readable line. The line holds the operation's name, each
 * byte as two upper-case hex digits with the bytes read back in brackets, and the wait in
 * microseconds. operationName supplies the first word.
 */
#include "SpiTrace.h"

namespace quellor::isp {

const char* operationName(Operation operation) {
  switch (operation) {
    case Operation::ProgrammingEnable: return "ProgrammingEnable";
    case Operation::ChipErase: return "ChipErase";
    case Operation::ReadCode: return "ReadCode";
    case Operation::WriteCode: return "WriteCode";
    case Operation::ReadProgramMemory: return "ReadProgramMemory";
    case Operation::WriteProgramMemory: return "WriteProgramMemory";
    case Operation::LoadProgramPage: return "LoadProgramPage";
    case Operation::WriteProgramPage: return "WriteProgramPage";
    case Operation::ReadEeprom: return "ReadEeprom";
    case Operation::WriteEeprom: return "WriteEeprom";
    case Operation::ReadSignature: return "ReadSignature";
    case Operation::WriteFuse: return "WriteFuse";
    case Operation::WriteFuseLow: return "WriteFuseLow";
    case Operation::WriteFuseHigh: return "WriteFuseHigh";
    case Operation::ReadFuseLow: return "ReadFuseLow";
    case Operation::ReadFuseHigh: return "ReadFuseHigh";
  }
  // An Operation value outside the listed enumerators, for example one cast from an integer, falls
  // past the switch and prints as "?".
  return "?";
}

QString traceLine(Operation operation, const std::vector<TracedByte>& bytes, std::uint32_t waitUs) {
  QString line = QString::fromLatin1(operationName(operation));
  for (const TracedByte& b : bytes) {
    // Field width 2 with '0' fill makes 0x5 print as "05", and toUpper makes 0xac print as "AC".
    const QString hex = QStringLiteral("%1").arg(b.value, 2, 16, QLatin1Char('0')).toUpper();
    line += b.read ? QStringLiteral(" [") + hex + u']' : u' ' + hex;
  }
  return line + QStringLiteral(" wait %1 us").arg(waitUs);
}

}  // namespace quellor::isp
