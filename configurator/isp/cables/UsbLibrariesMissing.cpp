// Built in place of LibFtdiPort.cpp and LibUsbaspLink.cpp when libftdi1 or
// libusb-1.0 was not found: the cable is then reported as unsupported.
#include "LibFtdiPort.h"
#include "LibUsbaspLink.h"

namespace quellor::isp {

#ifndef QUELLOR_HAVE_LIBFTDI
std::unique_ptr<FtdiPort> createLibFtdiPort(const QString&) { return nullptr; }
std::vector<FoundUsbCable> findFtdiCables() { return {}; }
#endif

#ifndef QUELLOR_HAVE_LIBUSB
std::unique_ptr<UsbaspLink> createLibUsbaspLink() { return nullptr; }
std::vector<FoundUsbCable> findUsbaspCables() { return {}; }
#endif

}  // namespace quellor::isp
