#pragma once
// The key list of a zone-input form: at most 16 keys, one 16-digit text each.
// A key read from the programmer or entered as a keyboard code is added by
// these rules; the group box above the list shows the title they give.
#include <QString>
#include <QStringList>

namespace tx {

inline constexpr int kMaxKeys = 16;

struct KeyAddResult {
  QString title;      // the key group's new title
  int selected = -1;  // the entry to select, or -1
};

// Already there: title "Этот ключ есть в списке" and that entry selected.
// Otherwise appended; a full list first loses its first key ("Первый ключ
// удален"), else the title is "Ключи".
KeyAddResult addKeyToList(QStringList& keys, const QString& key);

}  // namespace tx
