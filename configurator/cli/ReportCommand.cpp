#include "ReportCommand.h"

#include "CommandFiles.h"
#include "OpenedConfiguration.h"
#include "QuellorCli.h"
#include "StreamPrompt.h"

#include "core/AtomicFile.h"
#include "core/ReportLayout.h"
#include "core/ReportRtfExport.h"
#include "core/ReportTextExport.h"
#include "widgets/ReportPainter.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace quellor {

namespace {

enum class Format { Pdf, Text, Rtf };

std::optional<Format> formatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("pdf")) return Format::Pdf;
  if (suffix == QLatin1String("txt")) return Format::Text;
  if (suffix == QLatin1String("rtf")) return Format::Rtf;
  return std::nullopt;
}

int usage(QTextStream& err, const QString& message) {
  err << message << Qt::endl << QStringLiteral("Справка: quellor-cli report --help") << Qt::endl;
  return kCliUsage;
}

}  // namespace

int runReportCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& err,
                     const QDateTime& printedAt) {
  QString file, output;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size())
      output = args[++i];
    else if (file.isEmpty() && !args[i].startsWith(u'-'))
      file = args[i];
    else
      return usage(err, QStringLiteral("Лишний параметр: %1").arg(args[i]));
  }
  if (file.isEmpty() || output.isEmpty()) return usage(err, QStringLiteral("Нужны файл конфигурации и -o ФАЙЛ."));
  if (const QString shared = sharedFileMessage({{QStringLiteral("ФАЙЛ.tlc"), file}}, {{QStringLiteral("-o"), output}});
      !shared.isEmpty())
    return usage(err, shared);
  const std::optional<Format> format = formatOf(output);
  if (!format)
    return usage(err, QStringLiteral("Формат отчета определяется расширением файла: .pdf, .txt или .rtf (%1)")
                          .arg(output));
  // Painting a PDF needs the application's font database.
  if (*format == Format::Pdf && !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    err << QStringLiteral("Отчет в формате PDF в этой программе недоступен.") << Qt::endl;
    return kCliFailed;
  }

  StreamPrompt prompt(err, false);
  OpenedConfiguration config(DeviceContext{&prompt, &images, nullptr});
  if (!config.open(file)) {
    err << config.error() << Qt::endl;
    return kCliFailed;
  }
  const ReportDocument doc = layoutReport({fillReportTable(config.tree()), config.device().Caption, printedAt});
  QByteArray bytes;
  switch (*format) {
    case Format::Pdf: bytes = reportPdf(doc); break;
    case Format::Text: bytes = reportTextExport(doc); break;
    case Format::Rtf: bytes = reportRtfExport(doc); break;
  }
  if (bytes.isEmpty()) {
    err << QStringLiteral("Не удалось подготовить отчет.") << Qt::endl;
    return kCliFailed;
  }
  if (const suite::WriteResult written = suite::writeFileAtomically(output, bytes); !written.ok()) {
    err << written.message() << Qt::endl;
    return kCliFailed;
  }
  return kCliOk;
}

}  // namespace quellor
