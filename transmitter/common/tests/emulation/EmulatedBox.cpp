/*
 * Implements the clock that lets a pause pass at once and the thread that moves bytes between the
 * pseudo-terminal's master side and the box simulator. The clock's time is real elapsed time plus
 * every pause passed so far, and it calls settle before adding a pause, so the box has each
 * written byte before its time moves on. The pump thread reads up to 256 bytes at a time, hands
 * them to the box stamped with the clock's time, and writes back every byte the box has ready; one
 * mutex keeps box access on the pump thread apart from setDtr, settle's poll and withBox.
 */
#include "EmulatedBox.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace txemu {

double PassingClock::seconds() const {
  const auto real = std::chrono::steady_clock::now() - start_;
  // For example, 0.5 s of real time and 1.4 s of passed pauses read as 1.9 s.
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(real).count() + passedNs_) * 1e-9;
}

void PassingClock::pass(double seconds) {
  if (settle) settle();
  // Rounded to the nearest nanosecond; a zero or negative pause adds nothing but still waits for
  // settle.
  if (seconds > 0) passedNs_ += static_cast<std::int64_t>(seconds * 1e9 + 0.5);
}

BoxPump::BoxPump(int master, tx::sim::ProgrammerSimulator& box, PassingClock& clock)
    : master_(master), box_(box), clock_(clock) {}

BoxPump::~BoxPump() { stop(); }

void BoxPump::cutAfter(std::uint64_t count, std::function<void()> cut) {
  std::lock_guard lock(mutex_);
  cutAt_ = count;
  cut_ = std::move(cut);
}

void BoxPump::start() {
  // running_ is set before the thread starts, so a settle called right away does not return early.
  stopRequested_ = false;
  running_ = true;
  thread_ = std::thread([this] { run(); });
}

void BoxPump::stop() {
  stopRequested_ = true;
  // The thread can stop itself from a cut callback; joining it from itself would never return, so
  // the join is skipped then.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  running_ = false;
}

void BoxPump::settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (running_ && std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard lock(mutex_);
      // poll() on the master also runs the kernel's pending hand-over of
      // written bytes, so "nothing readable" means nothing in flight.
      pollfd p{master_, POLLIN, 0};
      // Either nothing is left to read or poll failed; in both cases settle stops waiting.
      if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    }
    // The lock is released during the sleep so the pump thread can take the pending bytes.
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

void BoxPump::setDtr(bool high) {
  // Waiting first makes the DTR change reach the box only after every byte written before it.
  settle();
  std::lock_guard lock(mutex_);
  box_.setDtr(high, clock_.seconds());
}

void BoxPump::run() {
  std::vector<std::uint8_t> replies;
  while (!stopRequested_) {
    pollfd p{master_, POLLIN, 0};
    // The 2 ms time-out bounds how long a stop request waits to be seen.
    const int ready = ::poll(&p, 1, 2);
    // Nobody holds the adapter open: the master side reports a hang-up at
    // once, every time; wait as for data instead of spinning.
    if (ready > 0 && !(p.revents & POLLIN)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::function<void()> cut;
    {
      std::lock_guard lock(mutex_);
      if (ready > 0 && (p.revents & POLLIN)) {
        std::uint8_t buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          std::size_t take = static_cast<std::size_t>(n);
          // The count is kept to the bytes left before the cut: with a cut at 1000, 900 delivered
          // and 256 read, the box gets 100 and the other 156 are dropped.
          if (cutAt_) take = static_cast<std::size_t>(std::min<std::uint64_t>(take, *cutAt_ - delivered_));
          box_.receive(buffer, take, clock_.seconds());
          delivered_ += take;
          if (cutAt_ && delivered_ >= *cutAt_) {
            cut = std::move(cut_);
            cutAt_.reset();
          }
        }
      }
      if (!cut) {
        replies.clear();
        while (const std::optional<std::uint8_t> b = box_.takeByte(clock_.seconds())) replies.push_back(*b);
        std::size_t sent = 0;
        while (sent < replies.size()) {
          const ssize_t n = ::write(master_, replies.data() + sent, replies.size() - sent);
          // A failed or empty write drops the rest of this round's replies, since the buffer is
          // cleared each round.
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
      }
    }
    if (cut) {
      // running_ is cleared before the callback, so a settle called from it returns at once; the
      // callback runs outside the lock, so it can reach the pump without blocking on the mutex.
      running_ = false;
      cut();
      return;
    }
  }
}

}  // namespace txemu
