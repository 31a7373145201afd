#pragma once
// Where a top-level window goes on a screen. A window never gets larger than
// the screen's free area, its frame (title bar and borders) included, and is
// moved so that the whole of it lies on that area: centred where it is meant
// to be centred as far as the area allows.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quellor {

// The largest size the inside of a window can have on `available` when the
// window manager adds `frame` around it.
QSize roomOnScreen(const QRect& available, const QMargins& frame);

// The inside geometry of a window that would like `wanted`, centred on
// `centre` and kept with its frame inside `available`.
QRect placeWindow(QSize wanted, QPoint centre, const QRect& available, const QMargins& frame);

}  // namespace quellor
