#pragma once
// The report as plain text: each page's objects on the character grid
// (scale 1 x 1; a text that would touch the next field leaves one cell
// blank), lines ended by CR LF, trailing blanks dropped, a form feed
// before every page after the first; written in Windows-1251 like every
// other text file of the suite.
#include "ReportGrid.h"
#include "ReportLayout.h"

#include <QByteArray>
#include <QString>

namespace quellor {

// The text before encoding.
QString reportPlainText(const ReportDocument& doc, report::ExportScale scale = report::kTextExportScale);
QByteArray reportTextExport(const ReportDocument& doc);

}  // namespace quellor
