#pragma once
// The key-reading idle handler of the zone-input programs: while the link
// has it attached, the bytes a touched key sends are taken from the port
// between user actions. It looks every 10 ms and reads only what has already
// arrived, so the window never waits for a read's 100 ms time-out.
#include <QObject>
#include <QTimer>

namespace tx {

class ProgrammerLink;
class SerialPort;

class KeyReadingPump final : public QObject {
  Q_OBJECT
 public:
  KeyReadingPump(ProgrammerLink& link, SerialPort& port, QObject* parent = nullptr);

  // Follows the link: the handler runs only while it is attached.
  void setAttached(bool attached);
  bool active() const { return timer_.isActive(); }
  // One look at the port: hands every byte that is there to PollKeyByte.
  void poll();

 private:
  ProgrammerLink& link_;
  SerialPort& port_;
  QTimer timer_;
};

}  // namespace tx
