#include "KeyList.h"

namespace tx {

KeyAddResult addKeyToList(QStringList& keys, const QString& key) {
  const qsizetype existing = keys.indexOf(key);
  if (existing >= 0) return {QStringLiteral("Этот ключ есть в списке"), static_cast<int>(existing)};
  KeyAddResult result{QStringLiteral("Ключи"), -1};
  if (keys.size() >= kMaxKeys) {
    keys.removeFirst();
    result.title = QStringLiteral("Первый ключ удален");
  }
  keys.append(key);
  return result;
}

}  // namespace tx
