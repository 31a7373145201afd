#include "ItemLists.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <tuple>

namespace quellor {
namespace {

using ListKey = std::tuple<bool, QString, int, int>;  // has a lead, lead, first, last

// std::map keeps its nodes in place, so the references handed out stay valid.
const QStringList& cachedList(bool hasLead, const QString& lead, int first, int last) {
  static QMutex mutex;
  static std::map<ListKey, QStringList> lists;
  QMutexLocker lock(&mutex);
  auto [it, inserted] = lists.try_emplace(ListKey{hasLead, lead, first, last});
  if (inserted) {
    QStringList& items = it->second;
    items.reserve(last - first + 1 + (hasLead ? 1 : 0));
    if (hasLead) items << lead;
    for (int n = first; n <= last; ++n) items << QString::number(n);
  }
  return it->second;
}

}  // namespace

const QStringList& numberItems(int first, int last) { return cachedList(false, QString(), first, last); }

const QStringList& leadThenNumbers(const QString& lead, int last) { return cachedList(true, lead, 1, last); }

}  // namespace quellor
