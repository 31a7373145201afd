#pragma once
// Everything a transmitter programmer's window takes from outside: which
// program it is, the port options of the command line, where its settings
// file and template are, the clock, and (for tests) the prompt service.
#include "PortSetup.h"
#include "SettingsLocation.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace suite {
class PromptService;
}

namespace tx {

class Clock;
struct TxProgramInfo;

struct TxFrameEnvironment {
  const TxProgramInfo* program = nullptr;
  LinkOptions link;
  SettingsPlace settings;
  QString workingDir;  // where a bare template name is found
  QString programDir;  // templates beside the program; the "В файл" default folder
  std::shared_ptr<Clock> clock;  // nullptr: the real clock
  suite::PromptService* prompt = nullptr;  // nullptr: message boxes
  bool simulatorPanel = true;  // with --simulate, show the simulator's own window

  // The environment of a real run: the program's folders and the command
  // line; the settings file's lock taken (read-only when another program
  // holds it).
  static TxFrameEnvironment forProgram(const TxProgramInfo& program, const QStringList& arguments);
};

}  // namespace tx
