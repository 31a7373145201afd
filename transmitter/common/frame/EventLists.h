#pragma once
// The drop-down lists of the 256 events on the forms: they share one model,
// are as wide as the longest event name, and open with about twenty rows
// and scroll, instead of covering the screen with all 256 as some styles
// would.
#include <QStringList>

class QAbstractItemModel;
class QComboBox;
class QFont;
class QWidget;

namespace tx {

inline constexpr int kEventListRows = 20;

// Wide enough for the longest event name, measured once for all lists.
int eventListWidth(const QStringList& names, const QFont& font);

// The lists inside container open as a short scrolling list under the box.
void keepEventListsShort(QWidget* container);

// One list on the shared model, listWidth wide, showing kEventListRows rows.
void setUpEventList(QComboBox* list, QAbstractItemModel* events, int listWidth);

}  // namespace tx
