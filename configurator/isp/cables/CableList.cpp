#include "CableList.h"

namespace quellor::isp {

std::vector<FoundUsbCable> offeredUsbCables(const PortKit& kit) {
  if (!kit.isSimulated()) return findUsbCables();
  return {{CableChoice{CableChoice::Kind::Ftdi, 0, {}}, QStringLiteral("FT232R/FT232H (имитация)")},
          {CableChoice{CableChoice::Kind::Usbasp, 0, {}}, QStringLiteral("USBasp (имитация)")}};
}

std::vector<CableItem> cableItems(PortKit& kit, const std::vector<FoundUsbCable>& usbCables) {
  std::vector<CableItem> items;
  const QStringList ports = LptPortSetting::portItems(kit);
  for (qsizetype i = 0; i < ports.size(); ++i)
    items.push_back({ports[i], CableChoice{CableChoice::Kind::Lpt, static_cast<std::int32_t>(i + 1), {}}});
  for (const FoundUsbCable& usb : usbCables) items.push_back({usb.description, usb.choice});
  return items;
}

int selectedCableItem(const std::vector<CableItem>& items, const CableChoice& remembered, std::int32_t lptNumber) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CableChoice& choice = items[i].choice;
    if (choice.kind != remembered.kind) continue;
    const bool same = choice.kind == CableChoice::Kind::Lpt ? choice.lptPort == lptNumber
                      : choice.kind == CableChoice::Kind::Ftdi ? remembered.serial.isEmpty() || choice.serial == remembered.serial
                                                               : true;
    if (same) return static_cast<int>(i);
  }
  return -1;
}

bool acceptCableItem(const std::vector<CableItem>& items, int index, LptPortSetting& port, const CableSetting& cable) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    const bool stored = port.accept(-1);
    return cable.store(CableChoice{}) && stored;
  }
  const CableChoice& choice = items[static_cast<std::size_t>(index)].choice;
  if (choice.isUsb()) return cable.store(choice);
  const bool stored = port.accept(choice.lptPort - 1);
  return cable.store(CableChoice{}) && stored;
}

}  // namespace quellor::isp
