#include "CableChoice.h"

#include "FtdiTransport.h"
#include "LibFtdiPort.h"
#include "LibUsbaspLink.h"
#include "SimulatedFtdiPort.h"
#include "SimulatedUsbasp.h"
#include "UsbCableTexts.h"
#include "UsbaspTransport.h"

#include <QSettings>

namespace quellor::isp {
namespace {

std::unique_ptr<QSettings> openSettings(const QString& iniFile) {
  if (iniFile.isEmpty())
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ostrivo"),
                                       QStringLiteral("Quellor"));
  return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

bool storeValue(const QString& iniFile, const QString& key, const QString& value) {
  const auto settings = openSettings(iniFile);
  settings->setValue(key, value);
  settings->sync();
  return settings->status() == QSettings::NoError;
}

}  // namespace

QString CableChoice::text() const {
  switch (kind) {
    case Kind::Lpt: return lptPort > 0 ? QStringLiteral("lpt:%1").arg(lptPort) : QStringLiteral("lpt");
    case Kind::Ftdi: return serial.isEmpty() ? QStringLiteral("ftdi") : QStringLiteral("ftdi:") + serial;
    case Kind::Usbasp: return QStringLiteral("usbasp");
  }
  return {};
}

std::optional<CableChoice> parseCableChoice(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  const QString kind = (colon < 0 ? text : text.left(colon)).toLower();
  const QString rest = colon < 0 ? QString() : text.mid(colon + 1);
  CableChoice choice;
  if (kind == QLatin1String("lpt")) {
    if (colon < 0) return choice;
    bool ok = false;
    choice.lptPort = rest.toInt(&ok);
    if (!ok || choice.lptPort < 1) return std::nullopt;
    return choice;
  }
  if (kind == QLatin1String("ftdi")) {
    if (colon >= 0 && rest.isEmpty()) return std::nullopt;
    choice.kind = CableChoice::Kind::Ftdi;
    choice.serial = rest;
    return choice;
  }
  if (kind == QLatin1String("usbasp") && colon < 0) {
    choice.kind = CableChoice::Kind::Usbasp;
    return choice;
  }
  return std::nullopt;
}

CableChoice CableSetting::load() const {
  const auto settings = openSettings(iniFile_);
  return parseCableChoice(settings->value(QStringLiteral("Cable")).toString()).value_or(CableChoice{});
}

bool CableSetting::store(const CableChoice& choice, const QString& name) const {
  const auto settings = openSettings(iniFile_);
  settings->setValue(QStringLiteral("Cable"), choice.text());
  if (name.isEmpty())
    settings->remove(QStringLiteral("CableName"));
  else
    settings->setValue(QStringLiteral("CableName"), name);
  settings->sync();
  return settings->status() == QSettings::NoError;
}

QString CableSetting::loadName() const {
  return openSettings(iniFile_)->value(QStringLiteral("CableName")).toString();
}

FtdiPinMap CableSetting::loadPins() const {
  const auto settings = openSettings(iniFile_);
  return parseFtdiPinMap(settings->value(QStringLiteral("FtdiPins")).toString()).value_or(FtdiPinMap{});
}

bool CableSetting::storePins(const FtdiPinMap& pins) const {
  return storeValue(iniFile_, QStringLiteral("FtdiPins"), formatFtdiPinMap(pins));
}

std::unique_ptr<UsbCable> createUsbCable(const CableChoice& choice, bool simulate, const SimulatedTarget& target,
                                         Clock& clock, const FtdiPinMap& pins, QString& error,
                                         const UsbSimulation& simulation) {
  error.clear();
  switch (choice.kind) {
    case CableChoice::Kind::Lpt:
      return nullptr;
    case CableChoice::Kind::Ftdi:
      if (simulate)
        return std::make_unique<FtdiTransport>(std::make_unique<SimulatedFtdiPort>(clock, target, simulation, pins),
                                               clock, pins, true);
      if (auto port = createLibFtdiPort(choice.serial)) return std::make_unique<FtdiTransport>(std::move(port), clock, pins);
      error = text::kUsbSupportMissing.arg(QStringLiteral("FT232R/FT232H (libftdi1)"));
      return nullptr;
    case CableChoice::Kind::Usbasp:
      if (simulate)
        return std::make_unique<UsbaspTransport>(std::make_unique<SimulatedUsbasp>(clock, target, simulation), clock,
                                                 true);
      if (auto link = createLibUsbaspLink()) return std::make_unique<UsbaspTransport>(std::move(link), clock);
      error = text::kUsbSupportMissing.arg(QStringLiteral("USBasp (libusb-1.0)"));
      return nullptr;
  }
  return nullptr;
}

std::vector<FoundUsbCable> findUsbCables() {
  std::vector<FoundUsbCable> found = findFtdiCables();
  for (FoundUsbCable& cable : findUsbaspCables()) found.push_back(std::move(cable));
  return found;
}

}  // namespace quellor::isp
