#include "CommandFiles.h"

#include "Devices.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"
#include "core/SameFile.h"

#include <QFileInfo>

#include <cerrno>

namespace quellor {

bool nameTaken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

int saveNewConfiguration(const TDevices& device, const QString& output, QTextStream& err) {
  const suite::WriteResult written = suite::createFileAtomically(output, device.newConfigurationBytes());
  if (written.ok()) return 0;
  if (written.error == EEXIST)
    err << QStringLiteral("Файл %1 появился, пока создавалась конфигурация, и не перезаписан.").arg(output) << Qt::endl;
  else
    err << suite::withLineBreaks(configurationWriteMessage(output, written.reason)) << Qt::endl;
  return 1;
}

QString sharedFileMessage(const std::vector<CommandFile>& inputs, const std::vector<CommandFile>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const CommandFile& out = outputs[i];
    if (out.path.isEmpty()) continue;
    for (const CommandFile& in : inputs)
      if (suite::sameFile(out.path, in.path))
        return QStringLiteral("%1 %2 указывает на входной файл %3; он не перезаписывается.")
            .arg(out.option, out.path, in.path);
    for (std::size_t j = i + 1; j < outputs.size(); ++j)
      if (suite::sameFile(out.path, outputs[j].path))
        return QStringLiteral("%1 и %2 указывают на один и тот же файл.").arg(out.option, outputs[j].option);
  }
  return {};
}

}  // namespace quellor
