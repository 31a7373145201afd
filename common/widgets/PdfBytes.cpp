#include "PdfBytes.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace suite {

QByteArray pdfBytes(const QString& title, const PaintPages& paint) {
  QBuffer buffer;
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quellor"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    if (!paint(writer)) return {};
  }  // the writer finishes the document when it goes
  return buffer.data();
}

}  // namespace suite
