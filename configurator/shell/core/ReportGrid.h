#pragma once
// The character grid of the report's text and rich-text exports. A page's
// objects are placed by their report-pixel geometry on a grid of cells one
// average data character wide (6 pixels) and one data line high (18
// pixels); an export's scale stretches the grid: a horizontal scale of 1.3
// gives each field 1.3 times as many characters as the plain text has. A
// text longer than its field is cut to it.
#include <QString>

namespace quellor::report {

struct ExportScale {
  double x = 1.0;
  double y = 1.0;
};

inline constexpr ExportScale kTextExportScale{1.0, 1.0};
inline constexpr ExportScale kRtfExportScale{1.3, 1.0};

inline constexpr int kGridCellWidth = 6;
inline constexpr int kGridCellHeight = 18;

// The column of a left edge and the row of a top edge, counted from the
// form's first object (x = y = 20).
int gridColumn(int x, double scaleX);
int gridRow(int y, double scaleY);
// How many characters a field of this width holds.
int gridChars(int width, double scaleX);
// The text cut to a field's characters.
QString fitToField(const QString& text, int width, double scaleX);

}  // namespace quellor::report
