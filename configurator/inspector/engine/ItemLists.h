#pragma once
// Pick lists that many rows offer ("1" to "255", a none text followed by
// numbers). Each list is made once and handed out by reference; rows copy
// the QStringList handle, which shares the one list instead of copying it.
#include <QString>
#include <QStringList>

namespace quellor {

// "first", ..., "last" as decimal texts.
const QStringList& numberItems(int first, int last);

// lead followed by "1", ..., "last".
const QStringList& leadThenNumbers(const QString& lead, int last);

}  // namespace quellor
