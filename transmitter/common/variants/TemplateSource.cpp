/*
 * Finds the template file a program reads and loads it, checked against the table's size and
 * version. templatePath prefers the table's folder, then the installed templates;
 * templateSourceFor pairs that path with the simulator flag, which loadTemplate uses to pick the
 * placeholder or the file.
 */
#include "TemplateSource.h"

#include "core/InstalledData.h"
#include "TxProgramTable.h"

#include <QDir>
#include <QFileInfo>

namespace tx {

QString templatePath(const TxProgramInfo& program, const QString& workingDir, const QString& programDir) {
  const QString name = QLatin1String(program.templateFile);
  const QString dir = program.templatePlace == TemplatePlace::ProgramFolder ? programDir : workingDir;
  const QString placed = QDir(dir).filePath(name);
  if (QFileInfo::exists(placed)) return placed;
  // An installed program: the templates installed with it, when there.
  const QString installed = QDir(suite::installedDataFolder(programDir, QStringLiteral("templates"))).filePath(name);
  // When neither file exists, the table's own place is returned, so the path still names where the
  // program looks first.
  return QFileInfo::exists(installed) ? installed : placed;
}

TemplateSource templateSourceFor(const TxProgramInfo& program, const QString& workingDir, const QString& programDir,
                                 bool simulated) {
  return {templatePath(program, workingDir, programDir), simulated};
}

std::optional<TransmitterTemplate> loadTemplate(const TxProgramInfo& program, const TemplateSource& source) {
  // The placeholder is used only on the simulator and only when the file is absent, and it still
  // passes checkTemplate with the table's size and version.
  if (source.placeholderWhenMissing && !QFileInfo::exists(source.path))
    return checkTemplate(placeholderTemplate(QLatin1String(program.templateFile)), program.templateSize,
                         program.version);
  return readTemplate(source.path, program.templateSize, program.version);
}

}  // namespace tx
