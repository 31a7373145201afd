#include "KeyReadingPump.h"

#include "ProgrammerLink.h"
#include "SerialPort.h"

namespace tx {
namespace {
constexpr int kIntervalMs = 10;
// A key sends eight bytes; more than a few keys' worth in one look means
// the bytes are not being taken (key-contact mode): leave the rest.
constexpr int kMostBytesPerLook = 64;
}  // namespace

KeyReadingPump::KeyReadingPump(ProgrammerLink& link, SerialPort& port, QObject* parent)
    : QObject(parent), link_(link), port_(port) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &KeyReadingPump::poll);
}

void KeyReadingPump::setAttached(bool attached) {
  if (attached)
    timer_.start();
  else
    timer_.stop();
}

void KeyReadingPump::poll() {
  for (int i = 0; i < kMostBytesPerLook && link_.keyReadingAttached() && port_.inputWaiting(); ++i)
    link_.PollKeyByte();
}

}  // namespace tx
