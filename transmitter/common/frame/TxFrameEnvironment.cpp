#include "TxFrameEnvironment.h"

#include "TxProgramTable.h"

#include <QCoreApplication>
#include <QDir>

namespace tx {

TxFrameEnvironment TxFrameEnvironment::forProgram(const TxProgramInfo& program, const QStringList& arguments) {
  TxFrameEnvironment env;
  env.program = &program;
  env.link = parseLinkOptions(arguments);
  env.settings = settingsPlaceFor(QLatin1String(program.id), QLatin1String(program.settingsFile));
  // One copy writes the settings file; a second one only reads it.
  takeSettingsLock(env.settings, QLatin1String(program.id));
  env.workingDir = QDir::currentPath();
  env.programDir = QCoreApplication::applicationDirPath();
  return env;
}

}  // namespace tx
