#include "FormPrinter.h"

#include "core/PromptService.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace tx {

bool FormPrinter::paintPage(const QPixmap& image, QPagedPaintDevice& device) {
  // A wide window goes on a landscape page, so that it is printed larger.
  device.setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = painter.viewport();
  const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  const QRect target(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(), size.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, image);
  return painter.end();
}

FormPrinter::Result FormPrinter::print(QWidget* window, const QString& suggestedPdf) {
  const QPixmap image = window->grab();
  const bool havePrinter = printerAvailable ? printerAvailable() : !QPrinterInfo::defaultPrinter().isNull();
  if (havePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(window->windowTitle());
    if (paintPage(image, printer)) return Result::Printed;
    prompt_.error(QStringLiteral("Не удалось напечатать на принтере %1").arg(printer.printerName()));
    return Result::Failed;
  }

  if (prompt_.show(suite::MessageType::Confirmation,
                   QStringLiteral("Принтер не настроен. Сохранить страницу в файл PDF?"),
                   suite::Yes | suite::No) != suite::Yes)
    return Result::Cancelled;
  std::optional<QString> path;
  if (pdfFileDialog) {
    path = pdfFileDialog(window, suggestedPdf);
  } else {
    const QString chosen = QFileDialog::getSaveFileName(window, QStringLiteral("Сохранить страницу"), suggestedPdf,
                                                        QStringLiteral("Документ PDF (*.pdf)"));
    if (!chosen.isEmpty()) path = chosen;
  }
  if (!path) return Result::Cancelled;
  if (!path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) *path += QStringLiteral(".pdf");

  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(*path);
  pdf.setDocName(window->windowTitle());
  if (paintPage(image, pdf)) return Result::SavedAsPdf;
  prompt_.error(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(*path)));
  return Result::Failed;
}

}  // namespace tx
