/*
 * Builds the parameter map of the Lumeda N relay unit. relayUnit describes every item once: the
 * address and leading-panel bytes, the event bits of each output, and four timing families of six
 * groups each. relaySection lays these out as one category tree per output. relayUnitMap turns the
 * same description into two sections and one rule per item or family, so the rows and the stores
 * work on the same bytes. lumedaNMap builds the map on its first call and returns that one object
 * afterwards.
 */
#include "LumedaNMap.h"

#include "ItemLists.h"
#include "LumedaFields.h"
#include "RowBuilder.h"

namespace quellor::lumeda {
namespace {

constexpr int kOutputs = 2;
constexpr int kGroups = 3;                    // event groups per output; group n = 3(K - 1) + i
constexpr std::uint16_t kLeadingPanels = 0x3F8A;
constexpr std::uint16_t kAddress = 0x3F8B;
// Shares its byte with kAddress, so output 1's mask is at 0x3F8C and output 2's is at 0x3F8D.
constexpr std::uint16_t kEventMasks = 0x3F8B;  // + K: events of output K

// The events of output K by bit, and of its groups: fire, then alarm and
// tamper for output 1, loop and power faults for output 2.
QString eventText(int output, int bit) {
  // Bit 7 means fire for either output. Bit 6 and every other bit depend on the output, and any
  // output other than 1 gets output 2's texts.
  if (bit == 7) return QStringLiteral("Внимание, пожар");
  if (bit == 6) return output == 1 ? QStringLiteral("Тревога") : QStringLiteral("Обрыв, короткое замыкание");
  return output == 1 ? QStringLiteral("Тампер, принуждение") : QStringLiteral("Нет сети, нет батареи, плохая батарея");
}
// Maps a group back to its output and bit. For n = 5 the output is (4 / 3) + 1 = 2 and the bit is
// 7 - 4 % 3 = 6, which gives the loop-fault text.
QString groupText(int n) { return eventText((n - 1) / kGroups + 1, 7 - (n - 1) % kGroups); }

// Groups 1..6 of one timing, byte address + n - 1.
Family timing(const QString& prefix, std::uint16_t address, const QString& special) {
  return Family{.prefix = prefix,
                .first = 1,
                .last = kOutputs * kGroups,
                .caption = [](int n, int) { return groupText(n); },
                .field = [address, special](int n, int) -> Field {
                  // Each timing fills six consecutive bytes. Con starts at 0x3F8E and runs to
                  // 0x3F93, Copz starts at 0x3F94, and Cko ends at 0x3FA5.
                  const auto byte = static_cast<std::uint16_t>(address + n - 1);
                  // An empty special text gives a plain number from 0 to 255; otherwise the
                  // special text is passed to leadThenNumbers along with the numbers.
                  if (special.isEmpty()) return Encoding{NumberChoice{byte, 0, 255}};
                  return Encoding{NumberWithSpecial{byte, leadThenNumbers(special, 255), 0}};
                }};
}

struct Timing {
  const char* category;
  const char* caption;
  Family family;
};

struct RelayUnit {
  Item address;
  Item leadingPanels;
  Family events;
  std::vector<Timing> timings;
};

RelayUnit relayUnit() {
  return RelayUnit{
      .address = {QStringLiteral("Adpl"), QStringLiteral("Адрес прибора в системе"), DeviceNumber{kAddress, 0x3F, 63, 2}},
      .leadingPanels = {QStringLiteral("Knf"), QStringLiteral("Количество ведущих ППКОП \"Тарсель\""),
                        DeviceNumber{kLeadingPanels, 0xFF, 9, 1}},
      .events = Family{.prefix = QStringLiteral("Msk"),
                       .first = 1,
                       .last = kOutputs,
                       .seconds = {7, 6, 5},
                       .caption = [](int k, int bit) { return eventText(k, bit); },
                       .field = [](int k, int bit) -> Field {
                         return Encoding{BitCheck{static_cast<std::uint16_t>(kEventMasks + k), bit}};
                       }},
      .timings = {{"RelayCon", "Длительность включения (сек.)", timing(QStringLiteral("Con"), 0x3F8E, {})},
                  {"RelayCopz", "Длительность паузы (сек.)",
                   timing(QStringLiteral("Copz"), 0x3F94, QStringLiteral("Однократное включение"))},
                  {"RelayCozd", "Задержка включения (сек.)", timing(QStringLiteral("Cozd"), 0x3F9A, {})},
                  {"RelayCko", "Длительность действия режима (сек.)",
                   timing(QStringLiteral("Cko"), 0x3FA0, QStringLiteral("Постоянно"))}},
  };
}

void relaySection(RowBuilder& b, const RelayUnit& unit) {
  // The "K" of the output captions is a Latin letter.
  ParameterRow* top = b.category(nullptr, QStringLiteral("Relay"), QStringLiteral("Настройка исполнительных выходов"));
  for (int k = 1; k <= kOutputs; ++k) {
    ParameterRow* events = b.category(top, QStringLiteral("RelayMsk%1").arg(k),
                                      QStringLiteral("Настройка включения выхода K%1 по событию").arg(k));
    // Rows follow the order of seconds, bits 7, 6 and 5, so the fire row comes first.
    for (int bit : unit.events.seconds) addRow(b, events, unit.events.at(k, bit));
    b.advance();
    ParameterRow* times = b.category(top, QStringLiteral("RelayTime%1").arg(k),
                                     QStringLiteral("Временные параметры для выхода K%1").arg(k));
    for (const Timing& t : unit.timings) {
      ParameterRow* group = b.category(times, QString::fromLatin1(t.category) + QString::number(k),
                                       QString::fromUtf8(t.caption));
      // Output k takes groups 3(k - 1) + 1 through 3k, so output 2's rows are groups 4 to 6 and
      // carry output 2's event captions.
      for (int i = 1; i <= kGroups; ++i) addRow(b, group, t.family.at(kGroups * (k - 1) + i));
    }
    b.advance();
  }
}

ParameterMap relayUnitMap(const RelayUnit& unit) {
  std::vector<Section> sections = {
      [unit](RowBuilder& b) {
        addRow(b, nullptr, unit.address);
        addRow(b, nullptr, unit.leadingPanels);
        b.advance();
      },
      [unit](RowBuilder& b) { relaySection(b, unit); },
  };
  // There is one rule per item or family: three here plus one per timing, seven in all.
  std::vector<Rule> rules = {ruleFor(unit.address), ruleFor(unit.leadingPanels), ruleFor(unit.events)};
  for (const Timing& t : unit.timings) rules.push_back(ruleFor(t.family));
  return {.sections = std::move(sections), .rules = RuleList(std::move(rules))};
}

}  // namespace

const ParameterMap& lumedaNMap() {
  static const ParameterMap map = relayUnitMap(relayUnit());
  return map;
}

}  // namespace quellor::lumeda
