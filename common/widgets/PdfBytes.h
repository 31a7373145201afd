#pragma once
// A PDF document painted into memory, so that it can be written to its file
// in one atomic step (suite::writeFileAtomically) instead of straight into
// the target, where a failure would leave half a file.
#include <QByteArray>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace suite {

// Paints the pages (the callback calls newPage() between them) on an A4 PDF
// writer and returns the document; empty when painting failed.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;
QByteArray pdfBytes(const QString& title, const PaintPages& paint);

}  // namespace suite
