#include "AllowedValues.h"

#include "ParameterRow.h"
#include "RefusalTexts.h"

#include <algorithm>
#include <optional>

namespace quellor {
namespace {

// More parts than this are not named one by one; the list itself shows them.
constexpr int kMostNamed = 10;
// Consecutive numbers from this many on are written as a range.
constexpr int kShortestRange = 3;

// The item as a number when it is written as one ("7", not "07" or "7 ").
std::optional<int> itemNumber(const QString& item) {
  bool ok = false;
  const int n = item.toInt(&ok, 10);
  if (!ok || QString::number(n) != item) return std::nullopt;
  return n;
}

struct Parts {
  QStringList texts;  // in the order of the items
  bool oneRange = false;  // the items are exactly one range of numbers
};

// The items as parts to name: texts quoted, runs of consecutive numbers as
// "first-last", other numbers as they are.
Parts partsOf(const QStringList& items) {
  Parts parts;
  int ranges = 0;
  for (qsizetype i = 0; i < items.size();) {
    const std::optional<int> first = itemNumber(items[i]);
    if (!first) {
      parts.texts << QStringLiteral("«%1»").arg(items[i]);
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < items.size() && itemNumber(items[end]) == *first + (end - i)) ++end;
    if (end - i >= kShortestRange) {
      parts.texts << QStringLiteral("%1-%2").arg(*first).arg(*first + (end - i) - 1);
      ++ranges;
      i = end;
    } else {
      parts.texts << items[i];
      ++i;
    }
  }
  parts.oneRange = ranges == 1 && parts.texts.size() == 1;
  return parts;
}

QString namedItems(const QStringList& items) {
  if (items.isEmpty()) return {};
  const Parts parts = partsOf(items);
  if (parts.oneRange) {
    const std::optional<int> lo = itemNumber(items.first());
    const std::optional<int> hi = itemNumber(items.last());
    return refusal::inRange(*lo, *hi);
  }
  if (parts.texts.size() > kMostNamed) return refusal::chooseFromList();
  return refusal::oneOf(parts.texts);
}

}  // namespace

QString allowedValues(const ParameterRow& row) {
  switch (row.kind()) {
    case RowKind::Category: return {};
    case RowKind::Check: return namedItems({row.uncheckedText(), row.checkedText()});
    case RowKind::Pick:
      // The items of a list with free typing are suggestions, not limits.
      if (row.listOnly()) return namedItems(row.items());
      break;
    case RowKind::Mask:
      if (const int digits = row.codeDigits()) return refusal::digitCount(digits);
      break;
    case RowKind::Text: break;
  }
  return row.maxLength() > 0 ? refusal::lengthAtMost(row.maxLength()) : QString();
}

bool rowTakes(const ParameterRow& row, const QString& value) {
  switch (row.kind()) {
    case RowKind::Category: return true;
    case RowKind::Check: return value == row.checkedText() || value == row.uncheckedText();
    case RowKind::Pick:
      if (row.listOnly()) return row.items().contains(value);
      break;
    case RowKind::Mask:
      if (const int digits = row.codeDigits()) {
        const QString code = value.trimmed();
        return !code.isEmpty() && code.size() <= digits &&
               std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
      }
      break;
    case RowKind::Text: break;
  }
  return row.maxLength() <= 0 || value.size() <= row.maxLength();
}

QString withAllowedValues(const QString& refusal, const ParameterRow& row, const QString& value) {
  if (refusal != refusal::wrongForm() || rowTakes(row, value)) return refusal;
  const QString allowed = allowedValues(row);
  return allowed.isEmpty() ? refusal : refusal::twoLines(refusal, allowed);
}

}  // namespace quellor
