#include "FormPrinter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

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

QPixmap FormPrinter::windowPicture(QWidget* window) {
  const auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("ParameterScroll"));
  QWidget* inner = scroll ? scroll->widget() : nullptr;
  if (!inner) return window->grab();
  const QSize shown = scroll->viewport()->size();
  const QSize extra(std::max(0, inner->width() - shown.width()), std::max(0, inner->height() - shown.height()));
  if (extra.isNull()) return window->grab();
  const QRect area(scroll->mapTo(window, QPoint(0, 0)), scroll->size());
  const qreal ratio = window->devicePixelRatioF();
  QPixmap whole((window->size() + extra) * ratio);
  whole.setDevicePixelRatio(ratio);
  whole.fill(window->palette().color(QPalette::Window));
  QPainter painter(&whole);
  painter.drawPixmap(area.topLeft(), inner->grab());
  const QRect below(0, area.bottom() + 1, window->width(), window->height() - area.bottom() - 1);
  painter.drawPixmap(QPoint(0, area.top() + inner->height()), window->grab(below));
  painter.end();
  return whole;
}

FormPrinter::Result FormPrinter::print(QWidget* window, const QString& suggestedPdf) {
  const QPixmap image = windowPicture(window);
  return suite::PrinterOrPdf::print(window, window->windowTitle(), suggestedPdf,
                                    [&image](QPagedPaintDevice& device) { return paintPage(image, device); });
}

}  // namespace tx
