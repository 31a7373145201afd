#pragma once
// Paints the report's page model (core/ReportLayout.h) on a printer, a PDF
// writer or the print preview, in report pixels mapped onto A4 paper. Each
// text stays inside its object: what does not fit its width is cut off, so
// the PDF holds exactly what is seen. The fonts are the report's sizes in
// Liberation Sans (metric-compatible with Arial), else DejaVu Sans.
#include "core/ReportLayout.h"

#include <QByteArray>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace quellor {

// The report's font in pointSize points for painting in report pixels on
// device (whose painter is scaled from report pixels to device pixels).
QFont reportFont(int pointSize, const QPaintDevice& device);

// Paints every page (newPage() between them) on an A4 portrait device with
// the paper's corner as origin (a QPrinter must be set to full page); highlightLine (a report line index) is
// marked, e.g. a line found in the preview. False when painting failed.
bool paintReport(const ReportDocument& doc, QPagedPaintDevice& device, int highlightLine = -1);

// One page; the painter's coordinates are report pixels from the form's
// top left corner.
void paintReportPage(QPainter& painter, const ReportPage& page, int highlightLine = -1);

// The text that fits a width in a font, cut at the last character that fits.
QString cutToWidth(const QString& text, const QFont& font, const QPaintDevice& device, qreal width);

// The whole report as a PDF document; empty on failure.
QByteArray reportPdf(const ReportDocument& doc);

}  // namespace quellor
