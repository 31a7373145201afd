#include "RegisterPortKit.h"

namespace quellor::isp {

LptPins& RegisterPortKit::pins() {
  PortRegisters& registers = selectedRegisters();
  if (!pins_ || pinsOn_ != &registers) {
    pins_ = std::make_unique<LptPins>(registers);
    pinsOn_ = &registers;
  }
  return *pins_;
}

void RegisterPortKit::LPTInit() { pins().init(); }

bool RegisterPortKit::GetPin(std::uint8_t pin) { return pins().getPin(pin); }

void RegisterPortKit::SetPin(std::uint8_t pin, bool level) { pins().setPin(pin, level); }

}  // namespace quellor::isp
