#pragma once
// "Порт программатора…": the serial ports present now by name, the saved
// one first. A saved port that is not present now is shown first all the
// same, marked as missing, so that OK on it keeps the saved choice instead of
// replacing it with another port.
#include "CommonSettings.h"
#include "SerialPortList.h"

#include <QString>

#include <optional>
#include <vector>

namespace tx {

struct PortChoiceItem {
  QString text;        // "COM1 (/dev/ttyS0)", "COM3 (/dev/ttyS2) — не найден"
  int comNumber = 0;   // n for /dev/ttyS(n-1): stored as "ComPort"
  QString device;      // any other port: stored as "PortDevice" (its by-id link when it has one)
  bool missing = false;  // the saved port, not present now
};

// The saved port (the settings' "PortDevice", else "ComPort") first, then
// the other ports of `present` in their order.
std::vector<PortChoiceItem> portChoiceItems(const std::vector<suite::connection::SerialPortInfo>& present,
                                            const CommonSettings& saved);

// OK on `item`: the settings with the port chosen (an on-board port as its
// "ComPort" number without "PortDevice", any other as "PortDevice"), to be
// stored with storePortChoice; nothing for the missing saved port, which
// stays the choice as it is.
std::optional<CommonSettings> withPortChoice(const CommonSettings& current, const PortChoiceItem& item);

}  // namespace tx
