/*
 * Implements show and write for each shared encoding and the variant dispatch over them. Every
 * byte access goes through byteAt, so an address past the image throws MapError rather than
 * reading or writing out of bounds. Writes parse text with decimalValue or byteValue and return a
 * refusal instead of writing when the text is rejected. The four free functions at the end forward
 * an Encoding to its alternative with std::visit; a FamilyEncoding answers through its own
 * interface.
 */
#include "Encodings.h"

#include "BitHelpers.h"
#include "ItemLists.h"
#include "MapError.h"
#include "RefusalTexts.h"

#include <utility>

namespace quellor {
namespace {

// These are the same texts that BitCheck and PresenceCheck accept in write.
QString checkText(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

std::uint8_t byteAt(const Bytes& bytes, std::uint16_t address) {
  if (address >= bytes.size())
    throw MapError(QStringLiteral("Адрес 0x%1 вне образа памяти устройства.")
                       .arg(QString::number(address, 16).toUpper()));
  return bytes[address];
}

std::uint8_t& byteAt(Bytes& bytes, std::uint16_t address) {
  (void)byteAt(std::as_const(bytes), address);  // throws outside the image
  return bytes[address];
}

std::optional<int> decimalValue(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  qsizetype i = 0;
  // At most one leading sign is allowed, followed only by ASCII digits. So "+" alone, "1.5",
  // "0x1F" and "1 2" all yield nothing.
  if (trimmed[0] == u'+' || trimmed[0] == u'-') ++i;
  if (i == trimmed.size()) return std::nullopt;
  for (qsizetype k = i; k < trimmed.size(); ++k)
    if (trimmed[k] < u'0' || trimmed[k] > u'9') return std::nullopt;
  bool ok = false;
  // Digits beyond the range of int make toInt fail, so "99999999999" yields nothing rather than a
  // clipped number.
  const int number = trimmed.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<std::uint8_t> byteValue(const QString& value, SetResult& result) {
  const std::optional<int> number = decimalValue(value);
  // For example, "256" or "-1" is refused. result is set only on refusal, so on success the
  // caller's own value stands.
  if (!number || *number < 0 || *number > 255) {
    result = SetResult::refused(refusal::wrongForm());
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*number);
}

// --- BitChoice ---------------------------------------------------------------

QString BitChoice::show(const Bytes& bytes) const {
  return items.value(BitIsSet(byteAt(bytes, address), wholeByte ? 0 : bit) ? 1 : 0);
}

bool BitChoice::storedBit(const QString& value) const {
  // FirstClears clears the bit only for the exact first item, and SecondSets sets it only for the
  // exact second item; any other text takes the opposite side.
  return store == Store::FirstClears ? value != items.value(0) : value == items.value(1);
}

SetResult BitChoice::write(Bytes& bytes, const QString& value) const {
  std::uint8_t& byte = byteAt(bytes, address);
  const bool set = storedBit(value);
  // With wholeByte the other bits of the byte are overwritten, not kept.
  if (wholeByte)
    byte = set ? 1 : 0;
  else
    byte = set ? SetBit(byte, bit) : ClearBit(byte, bit);
  return SetResult::ok();
}

// --- BitCheck ----------------------------------------------------------------

QString BitCheck::show(const Bytes& bytes) const { return checkText(BitIsSet(byteAt(bytes, address), bit)); }

SetResult BitCheck::write(Bytes& bytes, const QString& value) const {
  std::uint8_t& byte = byteAt(bytes, address);
  // Any other text is accepted but leaves the byte as it was.
  if (value == QLatin1String("1"))
    byte = SetBit(byte, bit);
  else if (value == QLatin1String("0"))
    byte = ClearBit(byte, bit);
  return SetResult::ok();
}

// --- IndexedChoice -----------------------------------------------------------

QString IndexedChoice::show(const Bytes& bytes) const {
  const int byte = byteAt(bytes, address);
  // A byte past the list shows as its number; for example, byte 7 with five items shows "7".
  return byte < items.size() ? items[byte] : QString::number(byte);
}

SetResult IndexedChoice::write(Bytes& bytes, const QString& value) const {
  // Only the none item is matched by name. Every other text is parsed as a number, so items after
  // item 0 must be their own number text.
  if (value == items.value(0)) {
    byteAt(bytes, address) = 0;
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) byteAt(bytes, address) = *number;
  return result;
}

// --- NumberChoice ------------------------------------------------------------

QStringList NumberChoice::items() const { return numberItems(lo, hi); }

QString NumberChoice::show(const Bytes& bytes) const {
  const int byte = byteAt(bytes, address);
  // For example, with lo 1 and hi 30, byte 0 shows blank when blankOutside is set and "0" when it
  // is not.
  return blankOutside && (byte < lo || byte > hi) ? QString() : QString::number(byte);
}

SetResult NumberChoice::write(Bytes& bytes, const QString& value) const {
  // Without rangeChecked, any value 0..255 is stored, even one outside lo..hi.
  if (rangeChecked) {
    const std::optional<int> number = decimalValue(value);
    if (!number) return SetResult::refused(refusal::wrongForm());
    if (*number < lo || *number > hi) return SetResult::refused(refusal::outOfRange(lo, hi));
    byteAt(bytes, address) = static_cast<std::uint8_t>(*number);
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) byteAt(bytes, address) = *number;
  return result;
}

// --- NumberWithSpecial -------------------------------------------------------

QString NumberWithSpecial::show(const Bytes& bytes) const {
  const int byte = byteAt(bytes, address);
  // Byte 0 and bytes past N both read back as the special item, even if a number was stored there.
  return byte >= 1 && byte <= last() ? QString::number(byte) : items.value(0);
}

SetResult NumberWithSpecial::write(Bytes& bytes, const QString& value) const {
  if (value == items.value(0)) {
    byteAt(bytes, address) = specialCode;
    return SetResult::ok();
  }
  SetResult result;
  if (const auto number = byteValue(value, result)) byteAt(bytes, address) = *number;
  return result;
}

// --- PresenceCheck -----------------------------------------------------------

QString PresenceCheck::show(const Bytes& bytes) const { return checkText(byteAt(bytes, address) != 0); }

SetResult PresenceCheck::write(Bytes& bytes, const QString& value) const {
  if (value == QLatin1String("1")) {
    // Any non-zero byte then shows as checked.
    byteAt(bytes, address) = code;
  } else if (value == QLatin1String("0")) {
    byteAt(bytes, address) = 0;
  } else {
    return SetResult::refused(refusal::wrongForm());
  }
  return SetResult::ok();
}

// --- SumChoice ---------------------------------------------------------------

QStringList SumChoice::items() const { return numberItems(lo, hi); }

QString SumChoice::show(const Bytes& bytes) const {
  // The result is negative if the addend grew after choosing; for example, bytes 10 and 12 show
  // "-2".
  return QString::number(int{byteAt(bytes, address)} - int{byteAt(bytes, addend)});
}

SetResult SumChoice::write(Bytes& bytes, const QString& value) const {
  const std::optional<int> number = decimalValue(value);
  if (!number) return SetResult::refused(refusal::wrongForm());
  // lo..hi is not checked here. For example, with addend 250, choosing 5 stores 255 and choosing 6
  // is refused.
  const int sum = *number + byteAt(bytes, addend);
  if (sum < 0 || sum > 255) return SetResult::refused(refusal::wrongForm());
  byteAt(bytes, address) = static_cast<std::uint8_t>(sum);
  return SetResult::ok();
}

// --- Any encoding --------------------------------------------------------------

bool isCheck(const Encoding& e) {
  // A family encoding reports for itself whether it is a check row.
  if (const auto* own = std::get_if<FamilyEncoding>(&e)) return own->isCheck();
  return std::holds_alternative<BitCheck>(e) || std::holds_alternative<PresenceCheck>(e);
}

QStringList itemsOf(const Encoding& e) {
  return std::visit([](const auto& encoding) { return itemsOfEncoding(encoding); }, e);
}

QString show(const Encoding& e, const Bytes& bytes) {
  return std::visit([&bytes](const auto& encoding) { return encoding.show(bytes); }, e);
}

SetResult write(const Encoding& e, Bytes& bytes, const QString& value) {
  return std::visit([&](const auto& encoding) { return encoding.write(bytes, value); }, e);
}

}  // namespace quellor
