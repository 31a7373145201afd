#pragma once
// Text dumps of the report's page model for golden files: every object of
// every page, or an outline (pages, their first and last lines, footers)
// for long reports. Lines are numbered from 1.
#include "ReportLayout.h"

#include <QString>

namespace quellor {

QString reportPageDump(const ReportDocument& doc);
QString reportOutlineDump(const ReportDocument& doc);

}  // namespace quellor
