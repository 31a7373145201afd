/*
 * Expands a numbered parameter family into single parameters and supplies the small caption and
 * look functions such families are described with.
 */
#include "MapParameters.h"

namespace quellor {

Param Numbered::at(int n) const { return {name(n), caption(n), encoding(n), look ? look(n) : Look::Normal}; }

std::function<Look(int)> lookOf(int from, int to, Look look) {
  // Both ends are inclusive: lookOf(3, 5, Look::Hidden) hides rows 3, 4 and 5 and leaves the
  // others Normal.
  return [from, to, look](int n) { return n >= from && n <= to ? look : Look::Normal; };
}

std::function<QString(int)> sameCaption(const QString& caption) {
  return [caption](int) { return caption; };
}

std::function<QString(int)> numberedCaption(const QString& caption, int offset) {
  return [caption, offset](int n) { return caption + QString::number(n + offset); };
}

}  // namespace quellor
