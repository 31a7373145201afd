#pragma once
// Where a program's window and the simulator's window beside it go on the
// screen's free area, so that both lie on it whatever its size and scale.
// Sizes and rectangles are outer ones (window frame included); the form
// passes what it wants, its least size and the simulator's size.
#include <QRect>
#include <QSize>

namespace tx {

struct WindowPlaces {
  QRect form;
  QRect panel;  // empty without a panel
};

// The gap between the form and the panel beside it.
constexpr int kPanelGap = 12;

// The form gets the size it wants as far as the area allows. A panel goes
// beside it when both fit; else below it when both fit one above the other;
// else beside it with the form narrowed for it (never below its least
// width); else the form keeps its place and the panel sits in the area's
// top right corner, over the form, where it can be moved away. Everything
// lies on the area; the pair is centred on it.
WindowPlaces placeWindows(const QRect& available, QSize formWanted, QSize formLeast, QSize panel = {});

}  // namespace tx
