#pragma once
// The programming cable a run uses: the parallel-port cable on LPT port N,
// an FT232R/FT232H adapter in bit-bang mode (the first one found, or the
// one with a serial number), or a USBasp programmer. Written as
// "lpt:N", "ftdi", "ftdi:SERIAL" and "usbasp", and remembered as the string
// "Cable" (with the FTDI pin map as "FtdiPins") beside "LptPort".
#include "Clock.h"
#include "FtdiPinMap.h"
#include "SimulatedUsbDevice.h"
#include "UsbCable.h"
#include "VirtualPortKit.h"

#include <QString>

#include <memory>
#include <optional>

namespace quellor::isp {

struct CableChoice {
  enum class Kind { Lpt, Ftdi, Usbasp };
  Kind kind = Kind::Lpt;
  std::int32_t lptPort = 0;  // 0: the remembered port
  QString serial{};          // FTDI: empty picks the first adapter found

  bool isUsb() const { return kind != Kind::Lpt; }
  QString text() const;
  bool operator==(const CableChoice&) const = default;
};

// nullopt for anything but the forms above (port numbers from 1).
std::optional<CableChoice> parseCableChoice(const QString& text);

class CableSetting {
 public:
  // The user's settings of "Ostrivo"/"Quellor", or an INI file.
  CableSetting() = default;
  explicit CableSetting(QString iniFile) : iniFile_(std::move(iniFile)) {}

  // "Cable"; the parallel port when it is missing or unreadable.
  CableChoice load() const;
  // Stores "Cable", and the cable's name as people see it in the port
  // dialog ("FT232R A50285BI") as "CableName" (removed when empty), so that
  // the dialog still names a remembered cable that is not plugged in.
  bool store(const CableChoice& choice, const QString& name = {}) const;
  // "CableName"; empty when there is none.
  QString loadName() const;
  // "FtdiPins"; the default map when it is missing or unreadable.
  FtdiPinMap loadPins() const;
  bool storePins(const FtdiPinMap& pins) const;

 private:
  QString iniFile_;
};

// The USB cable of a choice: the simulated one (with `target`'s chip) when
// simulating, otherwise the real one through libftdi or libusb. nullptr for
// the parallel port, and with `error` set when this build cannot reach the
// cable.
std::unique_ptr<UsbCable> createUsbCable(const CableChoice& choice, bool simulate, const SimulatedTarget& target,
                                         Clock& clock, const FtdiPinMap& pins, QString& error,
                                         const UsbSimulation& simulation = {});

// A USB cable plugged in now, for the port dialog.
struct FoundUsbCable {
  CableChoice choice;
  QString description;  // "FT232R A50285BI", "FT232H FT9XK1", "USBasp"
};
std::vector<FoundUsbCable> findUsbCables();

}  // namespace quellor::isp
