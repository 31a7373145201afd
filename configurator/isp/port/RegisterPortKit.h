#pragma once
// The pin-level part shared by both sides of the port kit: LPTInit, GetPin
// and SetPin go through the pin map onto the registers of the selected port.
#include "PinMap.h"
#include "PortKit.h"

#include <memory>

namespace quellor::isp {

class RegisterPortKit : public PortKit {
 public:
  void LPTInit() override;
  bool GetPin(std::uint8_t pin) override;
  void SetPin(std::uint8_t pin, bool level) override;

 protected:
  // Registers of the selected port; raises PortError when there are none.
  virtual PortRegisters& selectedRegisters() = 0;
  // A register call failed: the port is dropped, so that the next call starts
  // afresh (the shadow reloaded, a ppdev device opened and claimed again).
  virtual void portFailed() { forgetPins(); }
  // To be called whenever the selected port's registers change.
  void forgetPins() {
    pins_.reset();
    pinsOn_ = nullptr;
  }

 private:
  LptPins& pins();
  std::unique_ptr<LptPins> pins_;
  PortRegisters* pinsOn_ = nullptr;
};

}  // namespace quellor::isp
