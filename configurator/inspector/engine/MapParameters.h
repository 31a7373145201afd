#pragma once
// Parameters as data. A parameter is written once: the name, caption and look
// of its row and the encoding that ties it to the memory image. Its row shows
// what the encoding decodes and its rule stores what the encoding encodes, so
// the two cannot drift apart. A family of numbered parameters ("Naz_sl"1 to
// 8) is one description with its range.
#include "Encodings.h"

#include <QString>

#include <functional>

namespace quellor {

// How a row is shown beyond its value.
enum class Look {
  Normal,
  Hidden,    // not shown, keeps its value
  ReadOnly,  // shown, no editor opens
  Disabled,  // the disabled look (category style)
};

struct Param {
  QString name;
  QString caption;
  Encoding encoding;
  Look look = Look::Normal;
};

// Parameters first..last: parameter n has the row name prefix + n.
struct Numbered {
  QString prefix;
  int first = 1;
  int last = 1;
  std::function<QString(int n)> caption;
  std::function<Encoding(int n)> encoding;
  std::function<Look(int n)> look = {};  // empty: every row Normal
  // How the rule's pattern reads the number after the prefix.
  QString digits = QStringLiteral("\\d{1}");

  QString name(int n) const { return prefix + QString::number(n); }
  Param at(int n) const;
};

// A category row: its name and caption.
struct Category {
  QString name;
  QString caption;
};

// The look for rows from..to, Normal for the others.
std::function<Look(int)> lookOf(int from, int to, Look look);
// One caption for every row of a family.
std::function<QString(int)> sameCaption(const QString& caption);
// caption followed by n + offset ("Шлейф №"(n+8)).
std::function<QString(int)> numberedCaption(const QString& caption, int offset = 0);

}  // namespace quellor
