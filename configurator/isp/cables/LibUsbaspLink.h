#pragma once
// The USBasp cable's calls into libusb-1.0. Built only when libusb-1.0 is
// there; otherwise createLibUsbaspLink gives nullptr and findUsbaspCables
// nothing.
#include "CableChoice.h"
#include "UsbaspLink.h"

#include <memory>
#include <vector>

namespace quellor::isp {

std::unique_ptr<UsbaspLink> createLibUsbaspLink();
std::vector<FoundUsbCable> findUsbaspCables();

}  // namespace quellor::isp
