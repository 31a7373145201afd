#pragma once
// Where a program takes its template from: the file where the Windows
// program opened it (by bare name in the working folder, or beside the
// program). On the programmer-box simulator a missing file is replaced by the
// generated placeholder, so that the whole road can be tried without the
// maker's templates; a file that is there is always the one used.
#include "TemplateFile.h"

#include <QString>

#include <optional>

namespace tx {

struct TxProgramInfo;

struct TemplateSource {
  QString path;
  bool placeholderWhenMissing = false;
};

// Where a program opens its template: the working folder (bare name) or the
// program's folder, as the program table says. When the file is not there but
// in the templates installed with the program (<prefix>/share/quellor/templates
// for a program in <prefix>/bin), that one; otherwise the table's place.
QString templatePath(const TxProgramInfo& program, const QString& workingDir, const QString& programDir);

TemplateSource templateSourceFor(const TxProgramInfo& program, const QString& workingDir, const QString& programDir,
                                 bool simulated);

// The checked template, or nothing (missing, unreadable, wrong length or
// version) — the caller shows the version message then.
std::optional<TransmitterTemplate> loadTemplate(const TxProgramInfo& program, const TemplateSource& source);

}  // namespace tx
