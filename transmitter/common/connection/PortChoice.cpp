#include "PortChoice.h"

namespace tx {
namespace {

using suite::connection::SerialPortInfo;

PortChoiceItem itemOf(const SerialPortInfo& port) {
  return {port.name, port.comNumber, port.comNumber > 0 ? QString() : port.device(), false};
}

// The saved port as it is named when it is not present now.
QString missingName(const CommonSettings& saved) {
  const QString name = !saved.portDevice.isEmpty() ? saved.portDevice
                       : saved.comPort >= 1        ? suite::connection::comPortName(saved.comPort)
                                                   : QStringLiteral("COM%1").arg(saved.comPort);
  return name + QStringLiteral(" — не найден");
}

}  // namespace

std::vector<PortChoiceItem> portChoiceItems(const std::vector<SerialPortInfo>& present, const CommonSettings& saved) {
  const auto isSaved = [&](const SerialPortInfo& port) {
    return saved.portDevice.isEmpty() ? port.comNumber > 0 && port.comNumber == saved.comPort
                                     : port.isDevice(saved.portDevice);
  };
  std::size_t savedAt = present.size();
  for (std::size_t i = 0; i < present.size() && savedAt == present.size(); ++i)
    if (isSaved(present[i])) savedAt = i;
  std::vector<PortChoiceItem> items;
  items.push_back(savedAt < present.size() ? itemOf(present[savedAt]) : PortChoiceItem{missingName(saved), 0, {}, true});
  for (std::size_t i = 0; i < present.size(); ++i)
    if (i != savedAt) items.push_back(itemOf(present[i]));
  return items;
}

std::optional<CommonSettings> withPortChoice(const CommonSettings& current, const PortChoiceItem& item) {
  if (item.missing) return std::nullopt;
  CommonSettings chosen = current;
  if (item.comNumber > 0) {
    chosen.comPort = item.comNumber;
    chosen.portDevice.clear();
  } else {
    chosen.portDevice = item.device;
  }
  return chosen;
}

}  // namespace tx
