/*
 * Implements the program's end of a simulated serial line, driven by a caller-supplied clock. Each
 * public call starts with update. update hands written bytes to the box once their send time has
 * passed and collects the box's ready replies into the input queue. write stamps each byte with
 * the time the line finishes sending it. readByte sleeps the clock toward the next arrival until a
 * byte comes or the time-out runs out.
 */
#include "SimulatedSerialPort.h"

#include "Clock.h"
#include "ProgrammerSimulator.h"

#include <algorithm>

namespace tx::sim {
namespace {
constexpr double kReadTimeout = 0.1;
// The virtual clock counts whole nanoseconds: a time-out that ran out can
// read back a hair short of its length.
constexpr double kTimeSlack = 1e-12;
}  // namespace

void SimulatedSerialPort::update() {
  const double now = clock_.seconds();
  while (!output_.empty() && output_.front().first <= now) {
    const auto [sentAt, b] = output_.front();
    output_.pop_front();
    // The box gets the byte at its send time, not at the current time, so the boot wait and the
    // box's log see when the line delivered it.
    box_.receive(&b, 1, sentAt);
  }
  while (const std::optional<std::uint8_t> b = box_.takeByte(now)) input_.push_back(*b);
}

std::optional<double> SimulatedSerialPort::nextArrival() const {
  std::optional<double> next = box_.nextByteTime();
  if (!output_.empty() && (!next || output_.front().first < *next)) next = output_.front().first;
  return next;
}

std::size_t SimulatedSerialPort::outputQueued() {
  update();
  return output_.size();
}

bool SimulatedSerialPort::drain() {
  update();
  while (!output_.empty()) {
    // Sleeping to the last byte's send time covers the whole queue. The loop still runs until the
    // queue is empty.
    clock_.sleep(output_.back().first - clock_.seconds());
    update();
  }
  return true;
}

void SimulatedSerialPort::flush() {
  update();
  output_.clear();
  // With the queue dropped, the line is free now, so the next write does not wait behind bytes
  // that were never sent.
  lineFreeAt_ = clock_.seconds();
  input_.clear();
}

bool SimulatedSerialPort::purge() {
  drain();
  flush();
  return true;
}

bool SimulatedSerialPort::purgeInput() {
  update();
  input_.clear();
  return true;
}

bool SimulatedSerialPort::setDtr(bool high) {
  update();
  box_.setDtr(high, clock_.seconds());
  return true;
}

bool SimulatedSerialPort::write(const std::uint8_t* data, std::size_t size) {
  update();
  // A write starts once the line is free, so its bytes line up behind earlier ones. For example,
  // three bytes with lineByteSeconds 0.001, written on a free line at t = 1.0, are sent at 1.001,
  // 1.002 and 1.003.
  double at = std::max(clock_.seconds(), lineFreeAt_);
  for (std::size_t i = 0; i < size; ++i) {
    at += box_.options().lineByteSeconds;
    output_.emplace_back(at, data[i]);
  }
  lineFreeAt_ = at;
  // With lineByteSeconds 0 the bytes are due at once, so this update delivers them and picks up
  // any reply that has no latency.
  update();
  return true;
}

bool SimulatedSerialPort::inputWaiting() {
  update();
  return !input_.empty();
}

std::optional<std::uint8_t> SimulatedSerialPort::readByte() {
  const double start = clock_.seconds();
  for (;;) {
    update();
    if (!input_.empty()) {
      const std::uint8_t b = input_.front();
      input_.pop_front();
      return b;
    }
    const double now = clock_.seconds();
    const double left = kReadTimeout - (now - start);
    if (left <= kTimeSlack) return std::nullopt;
    const std::optional<double> next = nextArrival();
    // Sleeps to the next arrival if it comes before the time-out ends, otherwise to the end of the
    // time-out.
    clock_.sleep(next ? std::min(*next - now, left) : left);
  }
}

}  // namespace tx::sim
