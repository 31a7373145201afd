#include "PrinterOrPdf.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace suite {

PrinterOrPdf::PrinterOrPdf(PromptService& prompt, QString pdfQuestion, QString pdfDialogTitle)
    : prompt_(prompt), pdfQuestion_(std::move(pdfQuestion)), pdfDialogTitle_(std::move(pdfDialogTitle)) {}

PrinterOrPdf::Result PrinterOrPdf::print(QWidget* parent, const QString& title, const QString& suggestedPdf,
                                         const PaintPages& paint) {
  const bool havePrinter = printerAvailable ? printerAvailable() : !QPrinterInfo::defaultPrinter().isNull();
  if (havePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (printerSetup && !printerSetup(printer, parent)) return Result::Cancelled;
    if (paint(printer)) return Result::Printed;
    prompt_.error(QStringLiteral("Не удалось напечатать на принтере %1").arg(printer.printerName()));
    return Result::Failed;
  }
  if (prompt_.show(MessageType::Confirmation, pdfQuestion_, Yes | No) != Yes) return Result::Cancelled;
  return saveAsPdf(parent, title, suggestedPdf, paint);
}

PrinterOrPdf::Result PrinterOrPdf::saveAsPdf(QWidget* parent, const QString& title, const QString& suggestedPdf,
                                             const PaintPages& paint) {
  std::optional<QString> path;
  if (pdfFileDialog) {
    path = pdfFileDialog(parent, suggestedPdf);
  } else {
    const QString chosen =
        QFileDialog::getSaveFileName(parent, pdfDialogTitle_, suggestedPdf, QStringLiteral("Документ PDF (*.pdf)"));
    if (!chosen.isEmpty()) path = chosen;
  }
  if (!path || path->isEmpty()) return Result::Cancelled;
  if (!path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) *path += QStringLiteral(".pdf");
  return writePdf(*path, title, paint);
}

PrinterOrPdf::Result PrinterOrPdf::writePdf(const QString& path, const QString& title, const PaintPages& paint) {
  const QByteArray pdf = pdfBytes(title, paint);
  if (pdf.isEmpty()) {
    prompt_.error(QStringLiteral("Не удалось подготовить файл PDF %1").arg(QDir::toNativeSeparators(path)));
    return Result::Failed;
  }
  if (const WriteResult written = writeFileAtomically(path, pdf); !written.ok()) {
    prompt_.error(written.message());
    return Result::Failed;
  }
  savedPdf_ = path;
  return Result::SavedAsPdf;
}

}  // namespace suite
