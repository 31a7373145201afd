#include "ReportPainter.h"

#include "core/ReportTexts.h"
#include "widgets/PdfBytes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace quellor {

using namespace report;

QFont reportFont(int pointSize, const QPaintDevice& device) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // The painter scales report pixels (96 per inch) up to the device's
  // resolution, so the size is given as if the device had 96.
  font.setPointSizeF(pointSize * 96.0 / device.logicalDpiY());
  return font;
}

QString cutToWidth(const QString& text, const QFont& font, const QPaintDevice& device, qreal width) {
  const QFontMetricsF metrics(font, &device);
  if (metrics.horizontalAdvance(text) <= width) return text;
  qsizetype low = 0, high = text.size();  // the longest prefix that fits lies in [low, high)
  while (low + 1 < high) {
    const qsizetype mid = (low + high) / 2;
    if (metrics.horizontalAdvance(text.left(mid)) <= width)
      low = mid;
    else
      high = mid;
  }
  return text.left(low);
}

void paintReportPage(QPainter& painter, const ReportPage& page, int highlightLine) {
  const QPaintDevice& device = *painter.device();
  painter.setPen(Qt::black);
  if (highlightLine >= 0) {
    for (const ReportItem& item : page.items)
      if (item.line == highlightLine && item.rect.x() == kCaptionLeft) {
        painter.fillRect(QRect(kCaptionLeft, item.rect.y(), kValueLeft + kValueWidth - kCaptionLeft, item.rect.height()),
                         QColor(255, 236, 139));
        break;
      }
  }
  int fontSize = -1;
  QFont font;
  for (const ReportItem& item : page.items) {
    if (item.text.isEmpty()) continue;
    if (item.pointSize != fontSize) {
      fontSize = item.pointSize;
      font = reportFont(fontSize, device);
      painter.setFont(font);
    }
    const QString text = cutToWidth(item.text, font, device, item.rect.width());
    painter.save();
    painter.setClipRect(item.rect);
    painter.drawText(item.rect, Qt::TextSingleLine | Qt::AlignVCenter | (item.alignRight ? Qt::AlignRight : Qt::AlignLeft),
                     text);
    painter.restore();
  }
}

bool paintReport(const ReportDocument& doc, QPagedPaintDevice& device, int highlightLine) {
  // The paper's corner is the origin: the form's own margins place it (a
  // printer must be in full-page mode for that; its owner sets it).
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::TextAntialiasing);
  const qreal sx = device.logicalDpiX() / 96.0;
  const qreal sy = device.logicalDpiY() / 96.0;
  for (const ReportPage& page : doc.pages) {
    if (page.number > 1 && !device.newPage()) return false;
    painter.resetTransform();
    painter.scale(sx, sy);
    painter.translate(kMargin, kMargin);
    paintReportPage(painter, page, highlightLine);
  }
  return painter.end();
}

QByteArray reportPdf(const ReportDocument& doc) {
  return suite::pdfBytes(kWindowTitle, [&doc](QPagedPaintDevice& device) { return paintReport(doc, device); });
}

}  // namespace quellor
