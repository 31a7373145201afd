#include "EventLists.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace tx {

int eventListWidth(const QStringList& names, const QFont& font) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& name : names) widest = std::max(widest, metrics.horizontalAdvance(name.trimmed()));
  return widest + 34;
}

void keepEventListsShort(QWidget* container) {
  // Styles that pop the list up over the current item ignore the row count.
  container->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void setUpEventList(QComboBox* list, QAbstractItemModel* events, int listWidth) {
  list->setModel(events);
  list->setMaxVisibleItems(kEventListRows);
  // Sized once for all lists, not by measuring 256 items each.
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list->setMinimumContentsLength(1);
  list->setMinimumWidth(listWidth);
}

}  // namespace tx
