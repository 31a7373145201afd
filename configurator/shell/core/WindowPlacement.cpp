#include "WindowPlacement.h"

#include <algorithm>

namespace quellor {

QSize roomOnScreen(const QRect& available, const QMargins& frame) {
  return available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
}

QRect placeWindow(QSize wanted, QPoint centre, const QRect& available, const QMargins& frame) {
  const QSize size = wanted.boundedTo(roomOnScreen(available, frame)).expandedTo(QSize(1, 1));
  const QSize outer = size.grownBy(frame);
  // The frame's top-left corner: centred, then pulled back onto the area,
  // the top-left corner last so that the title bar stays reachable.
  int left = centre.x() - outer.width() / 2;
  int top = centre.y() - outer.height() / 2;
  left = std::max(std::min(left, available.right() + 1 - outer.width()), available.left());
  top = std::max(std::min(top, available.bottom() + 1 - outer.height()), available.top());
  return {QPoint(left + frame.left(), top + frame.top()), size};
}

}  // namespace quellor
