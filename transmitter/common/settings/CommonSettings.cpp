#include "CommonSettings.h"

#include "TSimpleIniFile.h"

namespace tx {

CommonSettings readCommonSettings(TSimpleIniFile& ini, bool readsMinVody) {
  const QString common = QStringLiteral("Common");
  CommonSettings settings;
  if (readsMinVody) settings.minVody = ini.ReadByte(common, QStringLiteral("МинВоды"), 0) != 0;
  settings.comPort = ini.ReadInteger(common, QStringLiteral("ComPort"), 1);
  ini.WriteInteger(common, QStringLiteral("ComPort"), settings.comPort);
  return settings;
}

}  // namespace tx
