#include "Encodings.h"

#include "BitHelpers.h"
#include "ItemLists.h"
#include "RefusalTexts.h"

namespace quellor {
namespace {

QString checkText(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

std::optional<int> decimalValue(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  qsizetype i = 0;
  if (trimmed[0] == u'+' || trimmed[0] == u'-') ++i;
  if (i == trimmed.size()) return std::nullopt;
  for (qsizetype k = i; k < trimmed.size(); ++k)
    if (trimmed[k] < u'0' || trimmed[k] > u'9') return std::nullopt;
  bool ok = false;
  const int number = trimmed.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<std::uint8_t> byteValue(const QString& value, SetResult& result) {
  const std::optional<int> number = decimalValue(value);
  if (!number || *number < 0 || *number > 255) {
    result = SetResult::refused(refusal::wrongForm());
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*number);
}

// --- BitChoice ---------------------------------------------------------------

QString BitChoice::show(const Bytes& bytes) const {
  return items.value(BitIsSet(bytes.at(address), wholeByte ? 0 : bit) ? 1 : 0);
}

bool BitChoice::storedBit(const QString& value) const {
  return store == Store::FirstClears ? value != items.value(0) : value == items.value(1);
}

SetResult BitChoice::write(Bytes& bytes, const QString& value) const {
  std::uint8_t& byte = bytes.at(address);
  const bool set = storedBit(value);
  if (wholeByte)
    byte = set ? 1 : 0;
  else
    byte = set ? SetBit(byte, bit) : ClearBit(byte, bit);
  return SetResult::ok();
}

// --- BitCheck ----------------------------------------------------------------

QString BitCheck::show(const Bytes& bytes) const { return checkText(BitIsSet(bytes.at(address), bit)); }

SetResult BitCheck::write(Bytes& bytes, const QString& value) const {
  std::uint8_t& byte = bytes.at(address);
  if (value == QLatin1String("1"))
    byte = SetBit(byte, bit);
  else if (value == QLatin1String("0"))
    byte = ClearBit(byte, bit);
  return SetResult::ok();
}

// --- IndexedChoice -----------------------------------------------------------

QString IndexedChoice::show(const Bytes& bytes) const {
  const int byte = bytes.at(address);
  return byte < items.size() ? items[byte] : QString::number(byte);
}

SetResult IndexedChoice::write(Bytes& bytes, const QString& value) const {
  if (value == items.value(0)) {
    bytes.at(address) = 0;
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) bytes.at(address) = *number;
  return result;
}

// --- NumberChoice ------------------------------------------------------------

QStringList NumberChoice::items() const { return numberItems(lo, hi); }

QString NumberChoice::show(const Bytes& bytes) const { return QString::number(bytes.at(address)); }

SetResult NumberChoice::write(Bytes& bytes, const QString& value) const {
  if (rangeChecked) {
    const std::optional<int> number = decimalValue(value);
    if (!number) return SetResult::refused(refusal::wrongForm());
    if (*number < lo || *number > hi) return SetResult::refused(refusal::outOfRange(lo, hi));
    bytes.at(address) = static_cast<std::uint8_t>(*number);
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) bytes.at(address) = *number;
  return result;
}

// --- NumberWithSpecial -------------------------------------------------------

QString NumberWithSpecial::show(const Bytes& bytes) const {
  const int byte = bytes.at(address);
  return byte >= 1 && byte <= last() ? QString::number(byte) : items.value(0);
}

SetResult NumberWithSpecial::write(Bytes& bytes, const QString& value) const {
  if (value == items.value(0)) {
    bytes.at(address) = specialCode;
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) bytes.at(address) = *number;
  return result;
}

// --- PresenceCheck -----------------------------------------------------------

QString PresenceCheck::show(const Bytes& bytes) const { return checkText(bytes.at(address) != 0); }

SetResult PresenceCheck::write(Bytes& bytes, const QString& value) const {
  if (value == QLatin1String("1")) {
    bytes.at(address) = code;
  } else if (value == QLatin1String("0")) {
    bytes.at(address) = 0;
  } else {
    return SetResult::refused(refusal::wrongForm());
  }
  return SetResult::ok();
}

}  // namespace quellor
