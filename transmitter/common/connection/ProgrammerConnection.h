#pragma once
// The programmer port a program runs on, with its clock and the link over
// it: a tty or the built-in programmer-box simulator (--simulate). The tty
// is the device given with --port, else the settings' "PortDevice", else
// the "ComPort" number. The program makes one at start, opens it once the
// "Common" settings are read, opens another when the user chooses one in
// "Порт программатора…" and closes it when the form closes.
#include "PortSetup.h"
#include "PosixSerialPort.h"
#include "ProgrammerLink.h"

#include <memory>

namespace suite {
class PromptService;
}

namespace tx {

class Clock;
class FormFeedback;
struct TxProgramInfo;

namespace sim {
class ProgrammerSimulator;
class SimulatedSerialPort;
}  // namespace sim

class ProgrammerConnection {
 public:
  // clock: nullptr for the real clock; tests pass a virtual one.
  ProgrammerConnection(const TxProgramInfo& program, LinkOptions options, std::shared_ptr<Clock> clock,
                       suite::PromptService& prompt, FormFeedback& feedback, suite::EventPump pump);
  ~ProgrammerConnection();
  ProgrammerConnection(const ProgrammerConnection&) = delete;
  ProgrammerConnection& operator=(const ProgrammerConnection&) = delete;

  // Opens the tty and shows one message per failed set-up step (start-up
  // goes on after them). The simulator needs no opening. savedDevice: the
  // settings' "PortDevice", empty when the port is the "ComPort" number.
  void open(int comPort, const QString& savedDevice = {});
  // Closes the tty and opens the one chosen now, with the same messages. The
  // link goes on over it: a wait for the programmer box waits on the new port.
  void reopen(int comPort, const QString& savedDevice);
  void close();

  // Why the port cannot be chosen in this run (the simulator, or the port
  // given on the command line); empty when it can.
  QString portChoiceLockedReason() const;

  ProgrammerLink& link() { return *link_; }
  Clock& clock() { return *clock_; }
  SerialPort& port();
  // The simulated box, or nullptr on a real port.
  sim::ProgrammerSimulator* simulator() { return simulator_.get(); }
  bool simulated() const { return simulator_ != nullptr; }
  // What the user calls the port: "COM1", the --port or the saved device, or
  // the simulator.
  QString portLabel() const;

 private:
  const TxProgramInfo& program_;
  LinkOptions options_;
  std::shared_ptr<Clock> clock_;
  suite::PromptService& prompt_;
  int comPort_ = 1;
  QString savedDevice_;
  PosixSerialPort tty_;
  std::unique_ptr<sim::ProgrammerSimulator> simulator_;
  std::unique_ptr<sim::SimulatedSerialPort> simulatedPort_;
  std::unique_ptr<ProgrammerLink> link_;
};

}  // namespace tx
