/*
 * Implements the Lumeda field kinds and turns Items and Families into rows and rules. Each field
 * kind reads its bytes from a ROM image in show and stores a text in write. The free show and
 * write pass a Field variant to these members, except that the common encodings go to the shared
 * quellor functions. addRow builds a row whose value is decoded from the builder's ROM. ruleFor
 * builds a rule whose pattern parses a parameter name back into the numbers that select the field
 * to write.
 */
#include "LumedaFields.h"

#include "DeviceCharset.h"
#include "ItemLists.h"
#include "RefusalTexts.h"
#include "RowBuilder.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellor::lumeda {
namespace {

constexpr int kPanelsPerPort = 31;
constexpr int kPanels = 2 * kPanelsPerPort;
// The list is "Нет" plus two loops for each of the 62 panels, 125 items with indexes 0..124.
constexpr int kLoopItems = 2 * kPanels + 1;

// The field's bytes lie inside the image: a field that does not fit is a
// fault of the map (MapError), never a read or write past the image.
void checkField(const Bytes& bytes, const DisplayText& text) {
  (void)byteAt(bytes, text.address);
  (void)byteAt(bytes, static_cast<std::uint16_t>(text.address + text.length));
}

}  // namespace

// --- DeviceNumber ------------------------------------------------------------

QStringList DeviceNumber::items() const { return numberItems(1, last); }

QString DeviceNumber::show(const Bytes& bytes) const {
  const int value = byteAt(bytes, address) & mask;
  // With mask 0x1F and last 31, a byte of 0xE5 shows 5, and a byte of 0x00 shows 1.
  return QString::number(value >= 1 && value <= last ? value : 1);
}

SetResult DeviceNumber::write(Bytes& bytes, const QString& value) const {
  const QRegularExpression form(QStringLiteral("^\\s*\\d{1,%1}\\s*$").arg(digits));
  // With two digits allowed, " 7 " matches and gives 7. "abc" or "123" fails the form and becomes
  // 0, which the range check then refuses.
  const int number = form.match(value).hasMatch() ? value.trimmed().toInt() : 0;
  if (number < 1 || number > last) return SetResult::refused(refusal::wrongForm());
  byteAt(bytes, address) = static_cast<std::uint8_t>(number);
  return SetResult::ok();
}

// --- Subscriber --------------------------------------------------------------

QString Subscriber::show(const Bytes& bytes) const {
  const int kind = byteAt(bytes, address) & 0x3F;
  if (kind == 0) return items.value(0);
  return kind == code ? items.value(1) : QString();
}

SetResult Subscriber::write(Bytes& bytes, const QString& value) const {
  std::uint8_t& byte = byteAt(bytes, address);
  // With Lumeda A's code 1, choosing the subscriber on a byte of 0x80 stores 0x81.
  byte = value == items.value(0) ? byte & 0x80 : byte | code;
  return SetResult::ok();
}

// --- UpperSubscriber ---------------------------------------------------------

QString UpperSubscriber::show(const Bytes& bytes) const {
  const int kind = byteAt(bytes, address) & 0x3F;
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == kind) return items.value(static_cast<qsizetype>(i));
  return {};
}

SetResult UpperSubscriber::write(Bytes& bytes, const QString& value) const {
  const qsizetype i = items.indexOf(value);
  // With the two PT items, "Система отчетов" stores code 6. A text that matches no item, or an
  // item beyond the codes, stores otherCode.
  byteAt(bytes, address) = i >= 0 && static_cast<std::size_t>(i) < codes.size() ? codes[static_cast<std::size_t>(i)]
                                                                                  : otherCode;
  return SetResult::ok();
}

// --- LoopPlace ---------------------------------------------------------------

const QStringList& loopItems() {
  // Built once on first use. Each loop's index equals the byte a LoopPlace stores for it.
  static const QStringList items = [] {
    QStringList list;
    list.reserve(kLoopItems);
    list << QStringLiteral("Нет");
    for (int p = 1; p <= kPanels; ++p) {
      // Second-port panels carry their per-port number in brackets and a trailing blank, which the
      // write pattern below skips over.
      const QString panel = p <= kPanelsPerPort
                                ? QStringLiteral("RS485/1  ППКОП Орвино %1").arg(p)
                                : QStringLiteral("RS485/2  ППКОП Орвино %1 (%2) ").arg(p).arg(p - kPanelsPerPort);
      for (int loop = 1; loop <= 2; ++loop) list << panel + QStringLiteral(" шлейф %1").arg(loop);
    }
    return list;
  }();
  return items;
}

QString LoopPlace::show(const Bytes& bytes) const {
  const int byte = byteAt(bytes, address);
  // A byte of 80 shows panel 40, loop 2; bytes from 125 to 255 show nothing.
  return byte < kLoopItems ? loopItems()[byte] : QString();
}

SetResult LoopPlace::write(Bytes& bytes, const QString& value) const {
  // The first number after the panel words is taken as the panel and the bracketed per-port number
  // is passed over. So "RS485/2  ППКОП Орвино 40 (9)  шлейф 2" stores 2 · 40 - 2 + 2 = 80.
  static const QRegularExpression loop(QStringLiteral("^.*?(ППКОП Орвино ){1}(\\d{1,2}).*?( шлейф ){1}(\\d{1})\\z"));
  const QRegularExpressionMatch m = loop.match(value);
  byteAt(bytes, address) =
      m.hasMatch() ? static_cast<std::uint8_t>(2 * m.captured(2).toInt() - 2 + m.captured(4).toInt()) : 0;
  return SetResult::ok();
}

// --- DisplayText -------------------------------------------------------------

QString DisplayText::show(const Bytes& bytes) const {
  checkField(bytes, *this);
  return charset::decodeField(bytes.data() + address, length);
}

SetResult DisplayText::write(Bytes& bytes, const QString& value) const {
  checkField(bytes, *this);
  SetResult result;
  // When encodeField yields nothing, the result it filled in is returned and no byte changes.
  const std::optional<std::vector<std::uint8_t>> field = charset::encodeField(value, length, result);
  if (!field) return result;
  std::copy(field->begin(), field->end(), bytes.begin() + address);
  return result;
}

// --- Any field ---------------------------------------------------------------

QString show(const Field& f, const Bytes& bytes) {
  return std::visit(
      [&bytes](const auto& field) {
        // Common encodings go to the shared quellor functions, and each Lumeda kind uses its own
        // member.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, Encoding>)
          return quellor::show(field, bytes);
        else
          return field.show(bytes);
      },
      f);
}

SetResult write(const Field& f, Bytes& bytes, const QString& value) {
  return std::visit(
      [&](const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, Encoding>)
          return quellor::write(field, bytes, value);
        else
          return field.write(bytes, value);
      },
      f);
}

// --- Items and families ------------------------------------------------------

std::vector<int> Family::numbers() const {
  // A non-empty only list replaces the first..last range and keeps its own order.
  if (!only.empty()) return only;
  std::vector<int> ns;
  for (int n = first; n <= last; ++n) ns.push_back(n);
  return ns;
}

bool Family::has(int n, int m) const {
  if (n < first || n > last) return false;
  if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) return false;
  // m is ignored for families without seconds, so has(n) with the default 0 works for them.
  return seconds.empty() || std::find(seconds.begin(), seconds.end(), m) != seconds.end();
}

QString Family::name(int n, int m) const {
  QString text = prefix + QString::number(n);
  // For prefix MaskRel, n = 2 and m = 6 give "MaskRel2_6"; without seconds the name is just
  // "MaskRel2".
  if (!seconds.empty()) text += u'_' + QString::number(m);
  return text;
}

Item Family::at(int n, int m) const { return {name(n, m), caption(n, m), field(n, m)}; }

ParameterRow* addRow(RowBuilder& b, ParameterRow* parent, const Item& item) {
  const Bytes& rom = b.rom();
  if (const auto* e = std::get_if<Encoding>(&item.field)) return b.add(parent, item.name, item.caption, *e);
  if (const auto* text = std::get_if<DisplayText>(&item.field)) {
    RowFields fields;
    // Texts with suggestions become pick rows with a five-row drop-down, the others plain text
    // rows. Both kinds limit input to the field's length.
    fields.kind = text->suggestions.isEmpty() ? RowKind::Text : RowKind::Pick;
    fields.name = item.name;
    fields.caption = item.caption;
    fields.text = text->show(rom);
    fields.items = text->suggestions;
    fields.dropDownRows = text->suggestions.isEmpty() ? 0 : 5;
    fields.maxLength = text->length;
    return &b.tree().add(parent, std::move(fields));
  }
  const QStringList items = std::visit(
      [](const auto& field) -> QStringList {
        using T = std::decay_t<decltype(field)>;
        // The item list depends on the kind: the shared loop list, the device number list, the
        // kind's own items member (as in Subscriber and UpperSubscriber), or nothing.
        if constexpr (std::is_same_v<T, LoopPlace>)
          return loopItems();
        else if constexpr (std::is_same_v<T, DeviceNumber>)
          return field.items();
        else if constexpr (requires { field.items; })
          return field.items;
        else
          return {};
      },
      item.field);
  return b.pick(parent, item.name, item.caption, items, show(item.field, rom));
}

void addRows(RowBuilder& b, ParameterRow* parent, const Family& family) {
  for (int n : family.numbers()) {
    if (family.seconds.empty()) {
      addRow(b, parent, family.at(n));
      continue;
    }
    for (int m : family.seconds) addRow(b, parent, family.at(n, m));
  }
}

Rule ruleFor(const Item& item) {
  return {QStringLiteral("^%1$").arg(item.name),
          [field = item.field](const RuleCall& call) { return write(field, call.rom(), call.value); }};
}

Rule ruleFor(const Family& family) {
  const bool pair = !family.seconds.empty();
  // For MaskRel the pattern is "^(MaskRel){1}(\d{1})(_){1}(\d{1})$", and "MaskRel2_6" yields n = 2
  // from group 2 and m = 6 from group 4.
  QString pattern = QStringLiteral("^(%1){1}(%2)").arg(family.prefix, family.digits);
  if (pair) pattern += QStringLiteral("(_){1}(%1)").arg(family.secondDigits);
  pattern += u'$';
  return {pattern, [family, pair](const RuleCall& call) {
            const std::optional<int> n = call.group(2);
            // Families without seconds have no group 4, so they pass m = 0, which has ignores for
            // them.
            const std::optional<int> m = pair ? call.group(4) : std::optional<int>(0);
            // A name such as MaskRel3_6 matches the pattern but fails has, so the rule reports
            // success without writing.
            if (!n || !m || !family.has(*n, *m)) return SetResult::ok();
            return write(family.field(*n, *m), call.rom(), call.value);
          }};
}

}  // namespace quellor::lumeda
