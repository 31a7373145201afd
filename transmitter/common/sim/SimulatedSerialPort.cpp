#include "sim/SimulatedSerialPort.h"

#include "link/Clock.h"
#include "sim/ProgrammerSimulator.h"

namespace tx::sim {
namespace {
constexpr double kReadTimeout = 0.1;
}

bool SimulatedSerialPort::purge() {
  box_.purge();
  return true;
}

bool SimulatedSerialPort::setDtr(bool high) {
  box_.setDtr(high, clock_.seconds());
  return true;
}

bool SimulatedSerialPort::write(const std::uint8_t* data, std::size_t size) {
  box_.receive(data, size, clock_.seconds());
  return true;
}

bool SimulatedSerialPort::inputWaiting() {
  const std::optional<double> due = box_.nextByteTime();
  return due && *due <= clock_.seconds();
}

std::optional<std::uint8_t> SimulatedSerialPort::readByte() {
  const double now = clock_.seconds();
  if (auto b = box_.takeByte(now)) return b;
  const std::optional<double> due = box_.nextByteTime();
  if (due && *due - now <= kReadTimeout) {
    clock_.sleep(*due - now);
    return box_.takeByte(clock_.seconds());
  }
  clock_.sleep(kReadTimeout);
  return box_.takeByte(clock_.seconds());
}

}  // namespace tx::sim
