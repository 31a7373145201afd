#include "ChipOptions.h"

namespace quellor {

ChipOptionUse takeChipOption(const QStringList& args, qsizetype& i, ChipOptions& o, bool chipContents,
                             QString& message) {
  const QString& a = args[i];
  const bool hasValue = i + 1 < args.size();
  if (a == QLatin1String("--port") && hasValue) {
    bool ok = false;
    o.port = args[++i].toInt(&ok);
    if (ok && o.port >= 1) return ChipOptionUse::Taken;
    message = QStringLiteral("Неверный номер порта: %1").arg(args[i]);
    return ChipOptionUse::BadValue;
  }
  if (a == QLatin1String("--cable") && hasValue) {
    o.cable = isp::parseCableChoice(args[++i]);
    if (o.cable) return ChipOptionUse::Taken;
    message = QStringLiteral("Неверный кабель: %1 (допустимы lpt:N, ftdi[:СЕРИЙНЫЙ_НОМЕР], usbasp)").arg(args[i]);
    return ChipOptionUse::BadValue;
  }
  if (a == QLatin1String("--ftdi-pins") && hasValue) {
    o.pins = isp::parseFtdiPinMap(args[++i]);
    if (o.pins) return ChipOptionUse::Taken;
    message = QStringLiteral("Неверная раскладка выводов FTDI: %1").arg(args[i]);
    return ChipOptionUse::BadValue;
  }
  if (chipContents && (a == QLatin1String("--chip-image") || a == QLatin1String("--chip-eep")) && hasValue) {
    o.simulation << a << args[++i];
    return ChipOptionUse::Taken;
  }
  if (a.startsWith(QLatin1String("--simulate="))) {
    o.simulation << QStringLiteral("--simulate-chip=") + a.mid(11);
    return ChipOptionUse::Taken;
  }
  if (a.startsWith(QLatin1String("--simulate")) || (chipContents && a.startsWith(QLatin1String("--chip-")))) {
    o.simulation << a;
    return ChipOptionUse::Taken;
  }
  return ChipOptionUse::NotMine;
}

}  // namespace quellor
