/*
 * Builds the parameter maps of the two Lumeda controllers from one description. Helper builders
 * turn byte layouts into Families, whose caption and field lambdas compute each parameter's text
 * and address from its numbers. lumedaADescription fills a ControllerDescription with these
 * families, and lumedaPTDescription copies it and replaces the parts that differ. controllerMap
 * then turns a description into two things: section lambdas that lay rows out under categories in
 * a RowBuilder, and rules, one per item or family, that write values back through the same fields.
 * Each map is built once, on first request, and kept for the life of the program.
 */
#include "LumedaControllerMap.h"

#include "ItemLists.h"
#include "RowBuilder.h"

namespace quellor::lumeda {
namespace {

// Panels are numbered straight through both ports, so panel 40 is the ninth panel on the second
// port and panelNumber shows it as "40  (9)".
constexpr int kPortPanels = 31;         // panels 1..31 on RS485/1, 32..62 on RS485/2
constexpr int kPanels = 2 * kPortPanels;
// The upper-level subscriber takes the number right after the last panel, 63.
constexpr int kUpperSubscriber = kPanels + 1;
constexpr int kPartitions = 32;
constexpr int kPlaces = 8;
// There is one special place per loop, 2 × 62 = 124, which is why its rule pattern allows three
// digits.
constexpr int kSpecialPlaces = 2 * kPanels;
constexpr int kZones = 2 * kPanels;     // two loops per panel
constexpr int kRelays = 2;

constexpr std::uint16_t kRelayStates = 0x54;   // bit r-1: relay r switched on at start
constexpr std::uint16_t kAddress = 0x55;
// The offset r starts at 1, so relay 1's event mask is byte 0x56 and relay 2's is byte 0x57.
constexpr std::uint16_t kRelayEvents = 0x55;   // + r: events of relay r
constexpr std::uint16_t kRelayDelays = 0x57;   // + r: delay of relay r, seconds
constexpr std::uint16_t kBuzzerEvents = 0x5A;
constexpr std::uint16_t kLoops = 0x59;         // + 2P + L: loop L of panel P
// Partition 1, place 1 is at 0xCF + 8 + 1 = 0xD8, and partition 32, place 8 is at 0xCF + 256 + 8 =
// 0x1D7. Special place 1 therefore follows at 0x1D8.
constexpr std::uint16_t kPlaceBytes = 0xCF;    // + 8k + m: place m of partition k
constexpr std::uint16_t kSpecialPlaceBytes = 0x1D7;  // + N: place N of partition 90

// Narrows an int offset to the 16-bit address the fields take; all layout arithmetic is done in
// int and passed through here.
std::uint16_t at(int address) { return static_cast<std::uint16_t>(address); }

// The texts of the events, by bit number + 1.
QString eventText(int e) {
  // Event 2 has no text. The event lists below leave it out, and any unlisted number yields an
  // empty string.
  switch (e) {
    case 1: return QStringLiteral("Непросмотренное сообщение");
    case 3: return QStringLiteral("Нарушение связи");
    case 4: return QStringLiteral("Неисправность");
    case 5: return QStringLiteral("Тамперы");
    case 6: return QStringLiteral("Тревога");
    case 7: return QStringLiteral("Внимание");
    case 8: return QStringLiteral("Пожар");
  }
  return {};
}

// "n" on the first port, "n  (n - 31)" on the second.
QString panelNumber(int n, const QString& gap = QStringLiteral("  ")) {
  // For n = 40 this gives "40  (9)". The zone captions pass a single blank as the gap instead.
  if (n <= kPortPanels) return QString::number(n);
  return QStringLiteral("%1%2(%3)").arg(n).arg(gap).arg(n - kPortPanels);
}

QString port(int n) { return n <= kPortPanels ? QStringLiteral("RS485/1  ") : QStringLiteral("RS485/2  "); }

// A checkbox kept in one bit of one byte.
Field checkBit(int address, int bit) { return Encoding{BitCheck{at(address), bit}}; }

const QStringList& upperItems() {
  static const QStringList items = {QStringLiteral("Интегратор"), QStringLiteral("Система отчетов"),
                                    QStringLiteral("Оповещение о пожаре по \"кольцу\"")};
  return items;
}

// Subscribers 1..62 of the given kind and the upper-level subscriber at 63,
// from address + 1 on.
Family subscriberFamily(int address, const QString& panelKind, std::uint8_t code, int upperItemCount,
                        std::function<QString(int)> caption) {
  const QStringList kinds = {QStringLiteral("Нет"), panelKind};
  // Lumeda A offers all three upper-level items and Lumeda PT only the first two.
  const QStringList upper = upperItems().mid(0, upperItemCount);
  // The codes pair with upperItems by position and are cut below to the same length, so with two
  // items the codes are 4 and 6. The 6 passed as the last argument is what a text matching no item
  // stores.
  const std::vector<std::uint8_t> upperCodes = std::vector<std::uint8_t>{4, 6, 9};
  return Family{
      .prefix = QStringLiteral("Abon"),
      .first = 1,
      .last = kUpperSubscriber,
      .caption = [caption](int n, int) { return n == kUpperSubscriber ? QStringLiteral("Абонент верхнего уровня") : caption(n); },
      .field = [=](int n, int) -> Field {
        // Subscriber n sits at address + n. With 0x83C, subscriber 1 is at 0x83D and the
        // upper-level subscriber, 63, is at 0x87B.
        if (n == kUpperSubscriber)
          return UpperSubscriber{at(address + n), upper,
                                 std::vector<std::uint8_t>(upperCodes.begin(), upperCodes.begin() + upper.size()), 6};
        return Subscriber{at(address + n), kinds, code};
      },
      .digits = QStringLiteral("\\d{1,2}")};
}

// Builds the parameters MaskRel r_e. Relay r reacts to event e through bit e - 1 of byte 0x55 + r;
// for example, relay 2 with fire (8) is bit 7 of 0x57.
Family relayEvents(const std::vector<int>& events) {
  return Family{.prefix = QStringLiteral("MaskRel"),
                .first = 1,
                .last = kRelays,
                .seconds = events,
                .caption = [](int, int e) { return eventText(e); },
                .field = [](int r, int e) { return checkBit(kRelayEvents + r, e - 1); }};
}

// All events share one byte. The list's front and back bound the range that has checks and only
// limits it to the listed numbers, so the list is expected non-empty and in ascending order.
Family buzzerEvents(const std::vector<int>& events) {
  return Family{.prefix = QStringLiteral("Summer"),
                .first = events.front(),
                .last = events.back(),
                .only = events,
                .caption = [](int e, int) { return eventText(e); },
                .field = [](int e, int) { return checkBit(kBuzzerEvents, e - 1); }};
}

// Loop L of panel P: one of the family's bits of byte 59 + 2P + L.
Family loopFamily(const QString& prefix, std::function<QString(int)> caption, std::function<Field(int address)> field) {
  // Panel 1, loop 1 is byte 0x59 + 2 + 1 = 0x5C, and panel 62, loop 2 is byte 0x59 + 126 = 0xD7,
  // just before the first place byte at 0xD8.
  return Family{.prefix = prefix,
                .first = 1,
                .last = kPanels,
                .seconds = {1, 2},
                .caption = [caption](int, int loop) { return caption(loop); },
                .field = [field](int p, int loop) { return field(kLoops + 2 * p + loop); },
                .digits = QStringLiteral("\\d{1,2}")};
}

PartitionRows partitionRows() {
  // The three loop families share one byte per loop and differ only in the bit: 0 for the loop
  // type, 1 for blocking disarm and 2 for blocking arm.
  PartitionRows rows{
      .loopType = loopFamily(QStringLiteral("TypeSl"), [](int l) { return QStringLiteral("Тип шлейфа %1").arg(l); },
                             [](int a) -> Field {
                               return Encoding{BitChoice{at(a), 0, {QStringLiteral("Пожарный"), QStringLiteral("Охранный")}}};
                             }),
      .blockDisarm =
          loopFamily(QStringLiteral("BlockReGuard"),
                     [](int l) { return QStringLiteral("Блокировка снятия с охраны шлейфа №%1").arg(l); },
                     [](int a) { return checkBit(a, 1); }),
      .blockArm = loopFamily(QStringLiteral("BlockGuard"),
                             [](int l) { return QStringLiteral("Блокировка постановки на охрану шлейфа №%1").arg(l); },
                             [](int a) { return checkBit(a, 2); }),
      .places = Family{.prefix = QStringLiteral("Place"),
                       .first = 1,
                       .last = kPartitions,
                       .seconds = {1, 2, 3, 4, 5, 6, 7, 8},
                       .caption = [](int, int m) { return QStringLiteral("Место %1").arg(m); },
                       .field = [](int k, int m) -> Field { return LoopPlace{at(kPlaceBytes + kPlaces * k + m)}; },
                       .digits = QStringLiteral("\\d{1,2}")},
      .specialPlaces = Family{.prefix = QStringLiteral("Part90Place"),
                              .first = 1,
                              .last = kSpecialPlaces,
                              .caption =
                                  [](int n, int) {
                                    // The 124 special places are grouped by 31: n = 1..31 uses the
                                    // first group, 32..62 the second, 63..93 the third and 94..124
                                    // the fourth. For example, n = 40 gives "Разделы 90, 91, 94.
                                    // Место 40".
                                    static const char* const kGroups[] = {"91, 93", "91, 94", "92, 95", "92, 96"};
                                    return QStringLiteral("Разделы 90, %1. Место %2")
                                        .arg(QLatin1String(kGroups[(n - 1) / kPortPanels]))
                                        .arg(n);
                                  },
                              .field = [](int n, int) -> Field { return LoopPlace{at(kSpecialPlaceBytes + n)}; },
                              .digits = QStringLiteral("\\d{1,3}")}};
  return rows;
}

// Display texts n = first..last of length characters.
Family textFamily(const QString& prefix, int last, int length, std::function<QString(int)> caption,
                  std::function<int(int)> address, std::function<QStringList(int)> suggestions = {},
                  const QString& digits = QStringLiteral("\\d{1}")) {
  // address(n) gives the first byte of text n. An empty suggestions function yields an empty list,
  // which makes a plain text row.
  return Family{.prefix = prefix,
                .first = 1,
                .last = last,
                .caption = [caption](int n, int) { return caption(n); },
                .field = [=](int n, int) -> Field {
                  return DisplayText{at(address(n)), length, suggestions ? suggestions(n) : QStringList()};
                },
                .digits = digits};
}

// Returns the n-th text counting from 1, so n must lie in 1..texts.size().
QString pick(std::initializer_list<const char*> texts, int n) { return QString::fromUtf8(std::data(texts)[n - 1]); }

// --- Sections ------------------------------------------------------------------

void subscriberSection(RowBuilder& b, const Family& subscribers) {
  // Subscribers are grouped under one category per port: 1..31 on RS485/1, 32..62 on RS485/2, and
  // the upper-level subscriber alone on RS232.
  ParameterRow* top = b.category(nullptr, QStringLiteral("Abon"), QStringLiteral("Настройка архитектуры системы"));
  ParameterRow* portRow = nullptr;
  for (int n = subscribers.first; n <= subscribers.last; ++n) {
    if (n == 1 || n == kPortPanels + 1 || n == kUpperSubscriber) {
      // advance closes the previous port's group before a new one opens. The first group has
      // nothing to close, and the last one is closed after the loop.
      if (portRow) b.advance();
      const QString caption = n == 1 ? QStringLiteral("Порт RS485/1")
                              : n == kUpperSubscriber ? QStringLiteral("Порт RS232")
                                                      : QStringLiteral("Порт RS485/2");
      portRow = b.category(top, QStringLiteral("PortRS%1").arg(n), caption);
    }
    addRow(b, portRow, subscribers.at(n));
  }
  b.advance();
}

// Makes one category per panel with six rows: for loop 1 and then loop 2, the loop's type, its
// disarm blocking and its arm blocking.
void loopSection(RowBuilder& b, const PartitionRows& rows) {
  ParameterRow* top =
      b.category(nullptr, QStringLiteral("SlPar"), QStringLiteral("Параметры шлейфов ППКОП \"Орвино\""));
  for (int p = 1; p <= kPanels; ++p) {
    ParameterRow* panel = b.category(top, QStringLiteral("OrvinoSl%1").arg(p),
                                     port(p) + QStringLiteral("ППКОП \"Орвино\" №") + panelNumber(p));
    // The loop numbers come from loopType.seconds. The blocking families have the same seconds, so
    // all three take the same (panel, loop) pair.
    for (int loop : rows.loopType.seconds)
      for (const Family* f : {&rows.loopType, &rows.blockDisarm, &rows.blockArm}) addRow(b, panel, f->at(p, loop));
    b.advance();
  }
}

// Builds three groups in turn: the initial relay states, one subgroup per relay holding its event
// bits, and the relay delays. Each group is closed with advance.
void outputSection(RowBuilder& b, const ControllerDescription& d) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Outs"), QStringLiteral("Исполнительные выходы"));
  addRows(b, b.category(top, QStringLiteral("OutsRel"), QStringLiteral("Начальное состояние")), d.relayState);
  b.advance();
  ParameterRow* events = b.category(top, QStringLiteral("RelEvents"), QStringLiteral("Срабатывание по событиям"));
  const Family& relays = d.events.relays;
  for (int r = relays.first; r <= relays.last; ++r) {
    ParameterRow* relay = b.category(events, QStringLiteral("MaskRel%1").arg(r), QStringLiteral("Реле %1").arg(r));
    for (int e : relays.seconds) addRow(b, relay, relays.at(r, e));
    b.advance();
  }
  addRows(b, b.category(top, QStringLiteral("RelDelay"), QStringLiteral("Задержка включения (сек.)")), d.relayDelay);
  b.advance();
}

// Partitions 1..32 each list places 1..8, followed by partition 90 with its 124 places.
void partitionSection(RowBuilder& b, const PartitionRows& rows) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Partition"), QStringLiteral("Охранные разделы"));
  for (int k = rows.places.first; k <= rows.places.last; ++k) {
    ParameterRow* partition =
        b.category(top, QStringLiteral("Partition%1").arg(k), QStringLiteral("Раздел %1").arg(k));
    for (int m : rows.places.seconds) addRow(b, partition, rows.places.at(k, m));
    b.advance();
  }
  addRows(b, b.category(top, QStringLiteral("Partition90"), QStringLiteral("Раздел 90")), rows.specialPlaces);
  b.advance();
}

// The description supplies the category, so the two controllers can show different headings under
// the same name.
void buzzerSection(RowBuilder& b, const EventRows& events) {
  ParameterRow* top = b.category(nullptr, events.buzzerCategory);
  addRows(b, top, events.buzzers);
  b.advance();
}

void messageSection(RowBuilder& b, const ControllerDescription& d) {
  // The "c" of "cообщения" is a Latin letter.
  ParameterRow* top = b.category(nullptr, QStringLiteral("UserMessage"), QStringLiteral("Пользовательские cообщения"));
  addRows(b, b.category(top, QStringLiteral("AlarmMessage"), QStringLiteral("Экстренные")), d.alarmMessages);
  b.advance();
  addRows(b, b.category(top, d.zoneCategory), d.zoneNames);
  b.advance();
  addRows(b, b.category(top, QStringLiteral("UserMessageProg"), QStringLiteral("Программируемые сообщения")),
          d.programmedMessages);
  b.advance();
}

}  // namespace

ControllerDescription lumedaADescription() {
  // Event 2 is left out, so bit 1 gets no relay or buzzer row.
  const std::vector<int> events = {1, 3, 4, 5, 6, 7, 8};
  // The device number is the low five bits of 0x55, 1..31, typed with up to two digits. The four
  // alarm texts take 6-byte slots from 0x254, so the last one, at 0x266, ends just before the zone
  // names at 0x26C.
  return ControllerDescription{
      .address = {QStringLiteral("Addr"), QStringLiteral("Адрес прибора в системе"), DeviceNumber{kAddress, 0x1F, 31, 2}},
      .subscribers = subscriberFamily(0x83C, QStringLiteral("Орвино"), 1, 3,
                                      [](int n) { return QStringLiteral("Абонент ") + panelNumber(n); }),
      .partitions = partitionRows(),
      .relayState = Family{.prefix = QStringLiteral("OutsRelState"),
                           .first = 1,
                           .last = kRelays,
                           .caption = [](int r, int) { return QStringLiteral("Реле %1").arg(r); },
                           .field = [](int r, int) -> Field {
                             // Relay r's initial state is bit r - 1 of 0x54: bit 0 for relay 1 and
                             // bit 1 for relay 2.
                             return Encoding{BitChoice{kRelayStates, r - 1,
                                                       {QStringLiteral("Выключено"), QStringLiteral("Включено")}}};
                           }},
      .relayDelay = Family{.prefix = QStringLiteral("RelDelay"),
                           .first = 1,
                           .last = kRelays,
                           .caption = [](int r, int) { return QStringLiteral("Реле %1").arg(r); },
                           .field = [](int r, int) -> Field {
                             // Relay r's delay byte is 0x57 + r, which is 0x58 for relay 1 and
                             // 0x59 for relay 2.
                             return Encoding{NumberWithSpecial{at(kRelayDelays + r),
                                                               leadThenNumbers(QStringLiteral("Нет задержки"), 255), 0}};
                           }},
      .events = {.relays = relayEvents(events),
                 .buzzerCategory = {QStringLiteral("Partition"),
                                    QStringLiteral("Включение всех зуммеров (и сирен) ППКОП \"Орвино\" по событиям")},
                 .buzzers = buzzerEvents(events)},
      .alarmMessages = textFamily(
          QStringLiteral("AlarmMessage"), 4, 5, [](int n) { return pick({"Пожар", "Внимание", "Тревога", "Вмешательство"}, n); },
          [](int n) { return 0x254 + 6 * (n - 1); },
          [](int n) { return QStringList{pick({"Пожар", "Вним.", "Трев.", "Вмеш."}, n)}; }),
      .zoneCategory = {QStringLiteral("CaptionZone"), QStringLiteral("Названия зон охраны")},
      .zoneNames = textFamily(
          QStringLiteral("CaptionZone"), kZones, 11,
          [](int n) {
            // Zones come two per panel: zone n belongs to panel (n + 1) / 2 and loop 2 - n % 2. So
            // n = 3 is panel 2, loop 1, and n = 4 is panel 2, loop 2.
            const int p = (n + 1) / 2;
            // Panels on the second port get an extra blank after the number. Zone n's 11
            // characters start at 0x26C + 12(n - 1), so zone 124 starts at 0x830 and its slot ends
            // at 0x83B, below the subscriber bytes.
            return port(p) + QStringLiteral("Орвино №") + panelNumber(p, QStringLiteral(" ")) +
                   (p > kPortPanels ? QStringLiteral(" ") : QString()) + QStringLiteral(", шлейф №%1").arg(2 - n % 2);
          },
          [](int n) { return 0x26C + 12 * (n - 1); }, {}, QStringLiteral("\\d{1,3}")),
      .programmedMessages = textFamily(
          QStringLiteral("UserMessageProg"), 5, 16,
          [](int n) { return n <= 4 ? QStringLiteral("Сообщение %1").arg(n) : QStringLiteral("Сообщение главного экрана"); },
          [](int n) { return n == 5 ? 0x87C : 0x942 + 18 * (n - 1); }),
  };
}

ControllerDescription lumedaPTDescription() {
  const std::vector<int> events = {1, 3, 4, 5, 7, 8};  // no alarm
  // Lumeda PT starts from the whole Lumeda A description. Every part not reassigned below stays as
  // in Lumeda A, including the prefixes, the digit patterns, the relay states and the relay
  // delays.
  ControllerDescription d = lumedaADescription();
  // Tarsel subscribers use base 0x350 and code 9, and their upper-level subscriber offers only the
  // first two items.
  d.subscribers = subscriberFamily(0x350, QStringLiteral("Тарсель с МЗАСП"), 9, 2,
                                   [](int n) { return port(n) + QStringLiteral("Абонент ") + panelNumber(n); });
  // Without partitions, controllerMap leaves out both the loop and partition sections and their
  // rules.
  d.partitions.reset();
  d.events = {.relays = relayEvents(events),
              .buzzerCategory = {QStringLiteral("Partition"),
                                 QStringLiteral("Включение всех зуммеров ППКОП \"Тарсель\" по событиям")},
              .buzzers = buzzerEvents(events)};
  // Only fire and attention remain. The new field puts text n at 0x56 + 6n, which is 0x5C and
  // 0x62.
  d.alarmMessages.last = 2;
  d.alarmMessages.field = [](int n, int) -> Field {
    return DisplayText{at(0x56 + 6 * n), 5, {pick({"Пожар", "Вним."}, n)}};
  };
  d.zoneCategory.caption = QStringLiteral("Названия направлений пожаротушения");
  // There is now one name per panel instead of one per loop, at 0x5C + 12n. The prefix and the
  // three-digit pattern are kept from Lumeda A.
  d.zoneNames.last = kPanels;
  d.zoneNames.caption = [](int n, int) { return port(n) + QStringLiteral("Тарсель №") + panelNumber(n); };
  d.zoneNames.field = [](int n, int) -> Field { return DisplayText{at(0x5C + 12 * n), 11}; };
  d.programmedMessages.last = 1;
  d.programmedMessages.caption = [](int, int) { return QStringLiteral("Сообщение главного экрана"); };
  // The only remaining message sits at 0x390, whatever n is.
  d.programmedMessages.field = [](int, int) -> Field { return DisplayText{0x390, 16}; };
  return d;
}

ParameterMap controllerMap(const ControllerDescription& d) {
  std::vector<Section> sections;
  // Each section lambda holds its own copy of the data it needs, so the sections no longer refer
  // to d after controllerMap returns.
  sections.push_back([address = d.address](RowBuilder& b) {
    addRow(b, nullptr, address);
    b.advance();
  });
  sections.push_back([subscribers = d.subscribers](RowBuilder& b) { subscriberSection(b, subscribers); });
  // The loop section goes between subscribers and outputs, and the partition section after
  // outputs; both exist only with partitions.
  if (d.partitions) sections.push_back([rows = *d.partitions](RowBuilder& b) { loopSection(b, rows); });
  sections.push_back([d](RowBuilder& b) { outputSection(b, d); });
  if (d.partitions) sections.push_back([rows = *d.partitions](RowBuilder& b) { partitionSection(b, rows); });
  sections.push_back([events = d.events](RowBuilder& b) { buzzerSection(b, events); });
  sections.push_back([d](RowBuilder& b) { messageSection(b, d); });

  // Each family gets a single rule that covers all its numbers. The rules are added in the
  // header's order.
  std::vector<Rule> rules = {ruleFor(d.address), ruleFor(d.subscribers)};
  if (d.partitions) {
    for (const Family* f : {&d.partitions->loopType, &d.partitions->blockDisarm, &d.partitions->blockArm})
      rules.push_back(ruleFor(*f));
  }
  rules.push_back(ruleFor(d.relayState));
  rules.push_back(ruleFor(d.events.relays));
  rules.push_back(ruleFor(d.relayDelay));
  if (d.partitions) {
    rules.push_back(ruleFor(d.partitions->places));
    rules.push_back(ruleFor(d.partitions->specialPlaces));
  }
  for (const Family* f : {&d.events.buzzers, &d.alarmMessages, &d.zoneNames, &d.programmedMessages})
    rules.push_back(ruleFor(*f));
  return {.sections = std::move(sections), .rules = RuleList(std::move(rules))};
}

const ParameterMap& lumedaAMap() {
  // Built on the first call and kept afterwards; C++ initializes the static once even when callers
  // arrive concurrently.
  static const ParameterMap map = controllerMap(lumedaADescription());
  return map;
}

const ParameterMap& lumedaPTMap() {
  static const ParameterMap map = controllerMap(lumedaPTDescription());
  return map;
}

}  // namespace quellor::lumeda
