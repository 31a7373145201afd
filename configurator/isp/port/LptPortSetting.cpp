/*
 * Keeps the chosen parallel-port number in QSettings, either the user's native store or a given
 * INI file. It also builds the port dialog's item texts by walking the kit's ports in order.
 */
#include "LptPortSetting.h"

#include <QSettings>

#include <memory>

namespace quellor::isp {
namespace {

const QString kKey = QStringLiteral("LptPort");

std::unique_ptr<QSettings> openSettings(const QString& iniFile) {
  if (iniFile.isEmpty())
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ostrivo"),
                                       QStringLiteral("Quellor"));
  return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

}  // namespace

LptPortSetting::LptPortSetting() = default;

LptPortSetting::LptPortSetting(QString iniFile) : iniFile_(std::move(iniFile)) {}

std::int32_t LptPortSetting::load() {
  // Reset first, so a missing or non-integer value leaves kNone rather than the previous number.
  number_ = kNone;
  const auto settings = openSettings(iniFile_);
  const QVariant value = settings->value(kKey);
  if (!value.isValid()) return number_;
  bool ok = false;
  const int number = value.toInt(&ok);
  if (ok) number_ = number;
  return number_;
}

QString portItemText(std::uint16_t baseAddress) {
  // 0x378 gives "Порт 0378H", and 0 gives "Порт 0000H".
  return QStringLiteral("Порт ") + QString::number(baseAddress, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
         QLatin1Char('H');
}

QStringList LptPortSetting::portItems(PortKit& kit) {
  QStringList items;
  const std::uint16_t count = kit.GetLPTNumPorts();
  // The number != 0 test stops the loop if a count of 65535 would wrap the counter to 0.
  for (std::uint16_t number = 1; number <= count && number != 0; ++number) {
    kit.SetLPTNumber(number);
    items << portItemText(kit.GetLPTBasePort());
  }
  return items;
}

bool LptPortSetting::accept(int selectedIndex) {
  number_ = selectedIndex >= 0 ? selectedIndex + 1 : 0;
  const auto settings = openSettings(iniFile_);
  settings->setValue(kKey, number_);
  settings->sync();
  // False when sync could not write the store; number_ keeps the new value either way.
  return settings->status() == QSettings::NoError;
}

}  // namespace quellor::isp
