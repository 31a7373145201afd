#include "ProgrammerConnection.h"

#include "Clock.h"
#include "ProgrammerSimulator.h"
#include "SerialPortList.h"
#include "SimulatedSerialPort.h"
#include "TxProgramTable.h"

namespace tx {

ProgrammerConnection::ProgrammerConnection(const TxProgramInfo& program, LinkOptions options,
                                           std::shared_ptr<Clock> clock, suite::PromptService& prompt,
                                           FormFeedback& feedback, suite::EventPump pump)
    : program_(program),
      options_(std::move(options)),
      clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      prompt_(prompt) {
  if (options_.simulate) {
    simulator_ = std::make_unique<sim::ProgrammerSimulator>(program.writeMode);
    simulatedPort_ = std::make_unique<sim::SimulatedSerialPort>(*simulator_, *clock_);
  }
  link_ = std::make_unique<ProgrammerLink>(port(), *clock_, prompt, feedback, std::move(pump),
                                           linkConfigFor(program));
}

ProgrammerConnection::~ProgrammerConnection() { close(); }

SerialPort& ProgrammerConnection::port() {
  if (simulatedPort_) return *simulatedPort_;
  return tty_;
}

void ProgrammerConnection::open(int comPort, const QString& savedDevice) {
  comPort_ = comPort;
  savedDevice_ = savedDevice;
  if (simulated()) return;
  // A saved stable link is opened as the node it points to now (the same
  // tty; the open message then names the node, as --port /dev/ttyUSB0 does).
  const QString device = options_.portDevice.isEmpty() ? suite::connection::serialNodeOf(savedDevice) : options_.portDevice;
  openProgrammerPort(tty_, comPort, device, prompt_);
}

void ProgrammerConnection::reopen(int comPort, const QString& savedDevice) {
  close();
  open(comPort, savedDevice);
}

QString ProgrammerConnection::portChoiceLockedReason() const {
  if (simulated())
    return QStringLiteral("Программа работает с имитатором программатора (--simulate): порт до конца работы не "
                          "выбирается");
  if (!options_.portDevice.isEmpty())
    return QStringLiteral("Порт %1 задан в командной строке (--port) и действует до конца работы программы")
        .arg(options_.portDevice);
  return {};
}

void ProgrammerConnection::close() { tty_.close(); }

QString ProgrammerConnection::portLabel() const {
  if (simulated()) return QStringLiteral("имитатор программатора");
  if (!options_.portDevice.isEmpty()) return options_.portDevice;
  if (!savedDevice_.isEmpty()) return savedDevice_;
  return QStringLiteral("COM%1").arg(comPort_);
}

}  // namespace tx
