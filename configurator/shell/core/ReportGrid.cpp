#include "ReportGrid.h"

#include <cmath>

namespace quellor::report {

namespace {
constexpr int kOrigin = 20;
}

int gridColumn(int x, double scaleX) {
  return static_cast<int>(std::lround((x - kOrigin) * scaleX / kGridCellWidth));
}

int gridRow(int y, double scaleY) {
  return static_cast<int>(std::lround((y - kOrigin) * scaleY / kGridCellHeight));
}

int gridChars(int width, double scaleX) {
  // A small tolerance keeps an exact fit (e.g. 348 x 1.3 / 6) from losing a
  // character to rounding.
  return static_cast<int>(std::floor(width * scaleX / kGridCellWidth + 1e-9));
}

QString fitToField(const QString& text, int width, double scaleX) { return text.left(gridChars(width, scaleX)); }

}  // namespace quellor::report
