#include "CableList.h"

#include <QRegularExpression>

namespace quellor::isp {
namespace {

// What a remembered cable that is not there now is called in the list.
QString missingText(const CableChoice& remembered, std::int32_t lptNumber, const QString& rememberedName) {
  switch (remembered.kind) {
    case CableChoice::Kind::Lpt: return QStringLiteral("LPT порт %1 — не найден").arg(lptNumber);
    case CableChoice::Kind::Usbasp: return QStringLiteral("USBasp — не подключен");
    case CableChoice::Kind::Ftdi: {
      // The stored name only where it is the name of this very adapter (an
      // older program may have changed "Cable" and left the name).
      static const QRegularExpression ftdiName(QStringLiteral("^FT232[RH]( (\\S+))?$"));
      const QRegularExpressionMatch match = ftdiName.match(rememberedName);
      const QString name = match.hasMatch() && match.captured(2) == remembered.serial
                               ? rememberedName
                               : QStringLiteral("FT232R/FT232H %1").arg(remembered.serial).trimmed();
      return name + QStringLiteral(" — не подключен");
    }
  }
  return {};
}

}  // namespace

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
    if (items[i].missing || choice.kind != remembered.kind) continue;
    const bool same = choice.kind == CableChoice::Kind::Lpt ? choice.lptPort == lptNumber
                      : choice.kind == CableChoice::Kind::Ftdi ? remembered.serial.isEmpty() || choice.serial == remembered.serial
                                                               : true;
    if (same) return static_cast<int>(i);
  }
  return -1;
}

int rememberedCableItem(std::vector<CableItem>& items, const CableChoice& remembered, std::int32_t lptNumber,
                        const QString& rememberedName) {
  if (const int found = selectedCableItem(items, remembered, lptNumber); found >= 0) return found;
  if (remembered.kind == CableChoice::Kind::Lpt && lptNumber < 1) return -1;
  CableChoice kept = remembered;
  if (kept.kind == CableChoice::Kind::Lpt) kept.lptPort = lptNumber;
  items.insert(items.begin(), CableItem{missingText(remembered, lptNumber, rememberedName), kept, true});
  return 0;
}

bool acceptCableItem(const std::vector<CableItem>& items, int index, LptPortSetting& port, const CableSetting& cable) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    const bool stored = port.accept(-1);
    return cable.store(CableChoice{}) && stored;
  }
  const CableItem& item = items[static_cast<std::size_t>(index)];
  if (item.missing) return true;  // the remembered cable or port stays chosen
  const CableChoice& choice = item.choice;
  if (choice.isUsb()) return cable.store(choice, item.text);
  const bool stored = port.accept(choice.lptPort - 1);
  return cable.store(CableChoice{}) && stored;
}

}  // namespace quellor::isp
