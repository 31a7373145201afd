#pragma once
// A USB programming cable: the transport the chip objects talk through
// instead of the parallel port, opened by the driver for one run.
#include "ChipModels.h"
#include "InstructionSet.h"
#include "IspTransport.h"

#include <QString>

namespace quellor::isp {

class ChipSimulator;

class UsbCable : public IspTransport {
 public:
  // The cable's name as the user sees it ("FT232R/FT232H", "USBasp").
  virtual QString name() const = 0;
  // Why the cable cannot program this chip (Russian); empty when it can.
  // Checked before anything is sent.
  virtual QString refusal(ChipClass) const { return {}; }
  // Opens the cable for a run; PortError with the reason when it cannot.
  virtual void open() = 0;
  // Lets go of the chip's lines and closes the cable; never fails.
  virtual void close() noexcept = 0;

  virtual bool isSimulated() const = 0;
  // A run for this chip is about to start (the simulated cables plug it in).
  virtual void targetChipExpected(ChipKind) {}
  // The chip on a simulated cable (nullptr: none or a real cable).
  virtual const ChipSimulator* simulatedChip() const { return nullptr; }
};

}  // namespace quellor::isp
