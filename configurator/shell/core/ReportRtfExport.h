#pragma once
// The report as rich text (RTF) for word processors: one section per page on
// A4 paper, opened by an empty paragraph one point high so that the page
// break holds before the page's first row; each row of objects a table row
// of exact height whose cells stand where the objects stand on the printed
// page, so that a text can neither push its neighbours aside nor spill into
// the next row. Each field keeps as many characters as the grid gives it at
// the rich-text scale (1.3 x 1); the font is the report's (Liberation Sans,
// metric-compatible with Arial), in Windows-1251 with Unicode escapes for
// anything else.
#include "ReportGrid.h"
#include "ReportLayout.h"

#include <QByteArray>

namespace quellor {

QByteArray reportRtfExport(const ReportDocument& doc, report::ExportScale scale = report::kRtfExportScale);

// A text as RTF: ASCII as it is, \, { and } escaped, Windows-1251 letters as
// \'hh, everything else as \uN with \'3f ("?") for readers without Unicode.
QByteArray rtfEscaped(const QString& text);

}  // namespace quellor
