#include "FormPrinter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tx {

FormPrinter::FormPrinter(suite::PromptService& prompt)
    : suite::PrinterOrPdf(prompt, QStringLiteral("Принтер не настроен. Сохранить страницу в файл PDF?"),
                          QStringLiteral("Сохранить страницу")) {}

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
  return suite::PrinterOrPdf::print(window, window->windowTitle(), suggestedPdf,
                                    [&image](QPagedPaintDevice& device) { return paintPage(image, device); });
}

}  // namespace tx
