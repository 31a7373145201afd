#include "WindowPlacement.h"

#include <algorithm>

namespace tx {
namespace {

// The offset that centres `length` on `room` starting at `start`, never
// before `start`.
int centred(int start, int room, int length) { return start + std::max(0, (room - length) / 2); }

}  // namespace

WindowPlaces placeWindows(const QRect& available, QSize formWanted, QSize formLeast, QSize panel) {
  const QSize area = available.size();
  QSize form = formWanted.expandedTo(formLeast).boundedTo(area);
  WindowPlaces places;
  const bool withPanel = panel.isValid() && !panel.isEmpty();
  if (withPanel) panel = panel.boundedTo(area);

  // Below the form, when the form fits there whole but not beside the panel:
  // nothing of the form scrolls and nothing covers it.
  const bool fitsBeside = form.width() + kPanelGap + panel.width() <= area.width();
  if (withPanel && !fitsBeside && form.height() + kPanelGap + panel.height() <= area.height()) {
    const int left = centred(available.left(), area.width(), std::max(form.width(), panel.width()));
    const int top = centred(available.top(), area.height(), form.height() + kPanelGap + panel.height());
    places.form = QRect(QPoint(left, top), form);
    places.panel = QRect(QPoint(left, places.form.bottom() + 1 + kPanelGap), panel);
    return places;
  }

  if (withPanel && !fitsBeside) {
    const int room = area.width() - kPanelGap - panel.width();
    if (room >= formLeast.width()) form.setWidth(room);
  }
  const bool sideBySide = withPanel && form.width() + kPanelGap + panel.width() <= area.width();
  const int pairWidth = sideBySide ? form.width() + kPanelGap + panel.width() : form.width();
  const int left = centred(available.left(), area.width(), pairWidth);
  const int top = centred(available.top(), area.height(), form.height());
  places.form = QRect(QPoint(left, top), form);
  if (!withPanel) return places;
  if (sideBySide) {
    places.panel = QRect(QPoint(places.form.right() + 1 + kPanelGap, top), panel);
  } else {
    places.panel = QRect(QPoint(available.right() + 1 - panel.width(), available.top()), panel);
  }
  // Never below the area's bottom edge.
  if (places.panel.bottom() > available.bottom()) places.panel.moveBottom(available.bottom());
  return places;
}

}  // namespace tx
