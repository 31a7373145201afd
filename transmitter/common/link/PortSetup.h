#pragma once
// Opening the programmer port at form creation: which device, and the
// messages for the set-up steps that failed. Start-up goes on after them.
#include "PosixSerialPort.h"

#include <QString>
#include <QStringList>

namespace suite {
class PromptService;
}

namespace tx {

// "ComPort" n names the n-th serial port, /dev/ttyS(n-1).
QString comPortDevice(int comPort);

// Command-line options of a transmitter programmer that concern the link.
struct LinkOptions {
  QString portDevice;  // --port DEVICE: any tty, e.g. a USB adapter; overrides "ComPort"
  bool simulate = false;  // --simulate: the built-in programmer-box simulator
  QString error;  // Russian text for a malformed command line, else empty
};
LinkOptions parseLinkOptions(const QStringList& arguments);

// The message for a failed step. The open message names the port as the
// user set it: "COM" n, or the device given with --port.
QString portSetupMessage(PortSetupStep step, const QString& portLabel);

// Opens the port and shows one plain message per failed step; a failed open
// ends with the connection check's line for the port.
void openProgrammerPort(PosixSerialPort& port, int comPort, const QString& portDevice,
                        suite::PromptService& prompt);

}  // namespace tx
