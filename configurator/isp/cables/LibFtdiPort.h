#pragma once
// The FTDI cable's calls into libftdi1. Built only when libftdi1 is there;
// otherwise createLibFtdiPort gives nullptr and findFtdiCables nothing.
#include "CableChoice.h"
#include "FtdiPort.h"

#include <memory>
#include <vector>

namespace quellor::isp {

std::unique_ptr<FtdiPort> createLibFtdiPort(const QString& serial);
std::vector<FoundUsbCable> findFtdiCables();

}  // namespace quellor::isp
