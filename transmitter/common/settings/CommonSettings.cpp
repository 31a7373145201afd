#include "CommonSettings.h"

#include "TSimpleIniFile.h"

namespace tx {
namespace {

const QString kCommon = QStringLiteral("Common");
const QString kComPort = QStringLiteral("ComPort");
const QString kPortDevice = QStringLiteral("PortDevice");

}  // namespace

CommonSettings readCommonSettings(TSimpleIniFile& ini, bool readsMinVody) {
  CommonSettings settings;
  if (readsMinVody) settings.minVody = ini.ReadByte(kCommon, QStringLiteral("МинВоды"), 0) != 0;
  settings.comPort = ini.ReadInteger(kCommon, kComPort, 1);
  ini.WriteInteger(kCommon, kComPort, settings.comPort);
  settings.portDevice = ini.ReadString(kCommon, kPortDevice, {}).trimmed();
  return settings;
}

void storePortChoice(TSimpleIniFile& ini, const CommonSettings& settings) {
  if (settings.portDevice.isEmpty()) {
    ini.WriteInteger(kCommon, kComPort, settings.comPort);
    ini.DeleteKey(kCommon, kPortDevice);
  } else {
    ini.WriteString(kCommon, kPortDevice, settings.portDevice);
  }
}

}  // namespace tx
