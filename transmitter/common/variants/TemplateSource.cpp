#include "variants/TemplateSource.h"

#include "variants/TxProgramTable.h"

#include <QFileInfo>

namespace tx {

TemplateSource templateSourceFor(const TxProgramInfo& program, const QString& workingDir, const QString& programDir,
                                 bool simulated) {
  return {templatePath(program, workingDir, programDir), simulated};
}

std::optional<TransmitterTemplate> loadTemplate(const TxProgramInfo& program, const TemplateSource& source) {
  if (source.placeholderWhenMissing && !QFileInfo::exists(source.path))
    return checkTemplate(placeholderTemplate(QLatin1String(program.templateFile)), program.templateSize,
                         program.version);
  return readTemplate(source.path, program.templateSize, program.version);
}

}  // namespace tx
