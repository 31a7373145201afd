#pragma once
// The programmer box at the far end of an emulated serial adapter: a thread
// moves the bytes between the pseudo-terminal's master side and the
// programmer-box simulator, as the adapter's cable would. The program under
// test holds the other side through its real PosixSerialPort.
//
// Time: the link's pauses (the 1.4 s reset, the chip's 1-10 ms waits) would
// make a write take seconds of real time. PassingClock lets a pause pass at
// once, but only after every byte the program wrote has reached the box, so
// the box sees each command before the pause that follows it, as on the
// line; reads keep their real 100 ms time-outs and add to the clock.
#include "Clock.h"
#include "ProgrammerSimulator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace txemu {

class PassingClock final : public tx::Clock {
 public:
  double seconds() const override;
  void idle(double maxSeconds) override { pass(maxSeconds); }
  void sleep(double seconds) override { pass(seconds); }
  // Runs before a pause passes: waits until the written bytes have arrived.
  std::function<void()> settle;

 private:
  void pass(double seconds);
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> passedNs_{0};
};

class BoxPump {
 public:
  // master: the test bed's side of the adapter's pseudo-terminal.
  BoxPump(int master, tx::sim::ProgrammerSimulator& box, PassingClock& clock);
  ~BoxPump();
  BoxPump(const BoxPump&) = delete;
  BoxPump& operator=(const BoxPump&) = delete;

  // What happens once the box has had `count` bytes from the program: the
  // bytes after them never reach it, and `cut` runs on the pump's thread
  // (the adapter pulled out, the box falling silent).
  void cutAfter(std::uint64_t count, std::function<void()> cut);

  void start();
  // The pump stops: nothing more moves either way.
  void stop();
  bool running() const { return running_; }

  // The adapter's DTR line reaches the box after every byte written before
  // the change: the box is reset (low) or boots (high).
  void setDtr(bool high);

  // Returns once the box has every byte written so far, or the pump is not
  // running, or a second has passed.
  void settle();

  // Bytes the box received from the program.
  std::uint64_t delivered() const { return delivered_; }

  // The box, for a look while the pump runs.
  template <class F>
  auto withBox(F&& f) {
    std::lock_guard lock(mutex_);
    return f(box_);
  }

 private:
  void run();

  int master_;
  tx::sim::ProgrammerSimulator& box_;
  PassingClock& clock_;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopRequested_{false};
  std::atomic<std::uint64_t> delivered_{0};
  std::optional<std::uint64_t> cutAt_;
  std::function<void()> cut_;
};

}  // namespace txemu
