#pragma once
// The port dialog's list of cables: the parallel ports first ("Порт 0378H"),
// then the USB cables plugged in (the simulated ones when the port kit is
// the simulator). OK remembers the chosen item: a port as "LptPort" and the
// parallel-port cable, a USB cable as "Cable".
#include "CableChoice.h"
#include "LptPortSetting.h"
#include "PortKit.h"

#include <vector>

namespace quellor::isp {

struct CableItem {
  QString text;
  CableChoice choice;
};

// The USB cables to offer: the simulated FTDI and USBasp cables with the
// simulator, otherwise those found on the bus.
std::vector<FoundUsbCable> offeredUsbCables(const PortKit& kit);

std::vector<CableItem> cableItems(PortKit& kit, const std::vector<FoundUsbCable>& usbCables);

// The item of the remembered cable (for the parallel port, of the
// remembered port number); -1 when it is not in the list.
int selectedCableItem(const std::vector<CableItem>& items, const CableChoice& remembered, std::int32_t lptNumber);

// OK of the dialog with the item at `index` (-1: nothing selected, which
// stores port 0 as before). False when a setting could not be stored.
bool acceptCableItem(const std::vector<CableItem>& items, int index, LptPortSetting& port, const CableSetting& cable);

}  // namespace quellor::isp
