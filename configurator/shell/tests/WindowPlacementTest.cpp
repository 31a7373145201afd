// Where a window goes on a given screen area: never larger than the area
// with its frame, wholly on it, centred where the area allows.
#include "core/WindowPlacement.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct PlacementCase {
  const char* name;
  QSize wanted;
  QPoint centre;
  QRect available;
  QMargins frame;
  QRect placed;  // the inside of the window
};

TEST(WindowPlacement, WindowsLieWhollyOnTheScreenArea) {
  const QMargins frame(4, 32, 4, 4);
  const PlacementCase cases[] = {
      {"fits: centred on the screen", {680, 499}, {511, 383}, {0, 0, 1024, 768}, frame, {171, 148, 680, 499}},
      {"scale 2 on 1280×1024: narrowed and lowered to the room", {680, 499}, {319, 255}, {0, 0, 640, 512}, frame,
       {4, 32, 632, 476}},
      {"a dialog centred near the right edge is pulled back", {708, 211}, {900, 300}, {0, 0, 1024, 768}, frame,
       {312, 209, 708, 211}},
      {"near the top-left corner the title bar stays on the screen", {400, 300}, {10, 10}, {0, 0, 1024, 768}, frame,
       {4, 32, 400, 300}},
      {"a screen right of another, below a panel", {708, 211}, {1300, 700}, {1280, 28, 1024, 740}, frame,
       {1284, 553, 708, 211}},
      {"no frame (a splash)", {442, 190}, {319, 255}, {0, 0, 640, 512}, QMargins(), {98, 160, 442, 190}},
      {"larger than the screen both ways", {2000, 2000}, {0, 0}, {0, 0, 640, 512}, frame, {4, 32, 632, 476}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect placed = placeWindow(c.wanted, c.centre, c.available, c.frame);
    EXPECT_EQ(placed, c.placed) << placed.x() << "," << placed.y() << " " << placed.width() << "×" << placed.height();
    EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame)));
  }
}

TEST(WindowPlacement, RoomIsTheAreaLessTheFrame) {
  EXPECT_EQ(roomOnScreen({0, 0, 640, 512}, QMargins(4, 32, 4, 4)), QSize(632, 476));
  EXPECT_EQ(roomOnScreen({0, 0, 1024, 768}, QMargins()), QSize(1024, 768));
  EXPECT_EQ(roomOnScreen({0, 0, 6, 6}, QMargins(4, 32, 4, 4)), QSize(1, 1));
}

}  // namespace
}  // namespace quellor
