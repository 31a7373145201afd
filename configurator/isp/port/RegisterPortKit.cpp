/*
 * Routes LPTInit, GetPin and SetPin to an LptPins bound to the selected registers. On any
 * PortError it drops the port through portFailed, then rethrows.
 */
#include "RegisterPortKit.h"

#include "PortError.h"

namespace quellor::isp {

LptPins& RegisterPortKit::pins() {
  PortRegisters& registers = selectedRegisters();
  // A different registers object means a new port, so a fresh LptPins reloads its shadow.
  if (!pins_ || pinsOn_ != &registers) {
    pins_ = std::make_unique<LptPins>(registers);
    pinsOn_ = &registers;
  }
  return *pins_;
}

void RegisterPortKit::LPTInit() {
  try {
    pins().init();
  } catch (const PortError&) {
    portFailed();
    throw;
  }
}

bool RegisterPortKit::GetPin(std::uint8_t pin) {
  try {
    return pins().getPin(pin);
  } catch (const PortError&) {
    portFailed();
    throw;
  }
}

void RegisterPortKit::SetPin(std::uint8_t pin, bool level) {
  try {
    pins().setPin(pin, level);
  } catch (const PortError&) {
    portFailed();
    throw;
  }
}

}  // namespace quellor::isp
