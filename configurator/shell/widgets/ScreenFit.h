#pragma once
// Puts the program's windows on the screen: sized no larger than the screen's
// free area and placed wholly on it, whatever the screen size and scale.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace quellor {

// The frame the window manager puts around a window: the real one once the
// window is shown, else room for a title bar and thin borders.
QMargins windowFrame(const QWidget& window);

// The free area of the screen at `point` (the primary screen when none).
QRect availableArea(std::optional<QPoint> point = std::nullopt);

// Resizes `window` to `wanted`, or less where the screen is smaller, and
// moves it so that its middle is at `centre` (the middle of its parent's
// window, else of the screen) as far as the screen allows.
void placeOnScreen(QWidget& window, QSize wanted, std::optional<QPoint> centre = std::nullopt);

}  // namespace quellor
