#pragma once
// The port dialog's list of cables: the parallel ports first ("Порт 0378H"),
// then the USB cables plugged in, by name ("FT232R A50285BI", "USBasp"; the
// simulated ones when the port kit is the simulator). A remembered cable or
// port that is not there now comes first, marked as missing ("FT232R
// A50285BI — не подключен", "LPT порт 2 — не найден"), so that OK on it
// keeps the remembered choice instead of replacing it. OK remembers the
// chosen item: a port as "LptPort" and the parallel-port cable, a USB cable
// as "Cable" with its name.
#include "CableChoice.h"
#include "LptPortSetting.h"
#include "PortKit.h"

#include <vector>

namespace quellor::isp {

struct CableItem {
  QString text;
  CableChoice choice;
  bool missing = false;  // the remembered cable or port, not there now
};

// The USB cables to offer: the simulated FTDI and USBasp cables with the
// simulator, otherwise those found on the bus.
std::vector<FoundUsbCable> offeredUsbCables(const PortKit& kit);

std::vector<CableItem> cableItems(PortKit& kit, const std::vector<FoundUsbCable>& usbCables);

// The item of the remembered cable (for the parallel port, of the
// remembered port number); -1 when it is not in the list.
int selectedCableItem(const std::vector<CableItem>& items, const CableChoice& remembered, std::int32_t lptNumber);

// The item the dialog opens with: the remembered cable's or port's. One that
// is not in the list is put first as a missing item (named by `rememberedName`,
// the "CableName" stored with it, where that fits the cable). -1 when
// nothing is remembered (the parallel port without a port number).
int rememberedCableItem(std::vector<CableItem>& items, const CableChoice& remembered, std::int32_t lptNumber,
                        const QString& rememberedName = {});

// OK of the dialog with the item at `index` (-1: nothing selected, which
// stores port 0 as before; the missing item: nothing is stored, the
// remembered choice stays). False when a setting could not be stored.
bool acceptCableItem(const std::vector<CableItem>& items, int index, LptPortSetting& port, const CableSetting& cable);

}  // namespace quellor::isp
