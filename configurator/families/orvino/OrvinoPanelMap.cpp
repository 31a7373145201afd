// The full Orvino panel (TOrvino): two loops of eight types, four outputs,
// the siren, the lock, the reader, and the Apollo-detector option.
#include "OrvinoMaps.h"

#include "Devices.h"
#include "ItemLists.h"
#include "MapError.h"
#include "OrvinoParameters.h"
#include "OrvinoRefresh.h"
#include "RowBuilder.h"

namespace quellor::orvino {
namespace {

// Each type's pattern uses only bits 0, 2, 4 and 6, the bits a loop owns in the shared loop-type
// byte. loopType also receives 0x00, the guard type's pattern, next to the list.
const std::vector<LoopTypeItem> kLoopTypes = {
    {"Охранный", 0x00},
    {"Пожарный активный", 0x01},
    {"Охранно-пожарный пассивный", 0x04},
    {"Охранно-пожарный активный", 0x05},
    {"Комбинированный пожарный", 0x11},
    {"Тревожный (аварийный)", 0x40},
    {"Тревожно-пожарный пассивный", 0x44},
    {"Тревожно-пожарный активный", 0x45},
};

// The check row's name; the rule for it matches exactly this name.
const QString kApollo = QStringLiteral("DetectorsApollo");

TOrvino& panelOf(TDevices& device) {
  if (auto* panel = dynamic_cast<TOrvino*>(&device)) return *panel;
  // Any other model that reaches this map fails with a MapError naming its class.
  throw MapError(QStringLiteral("Карта Орвино применена к модели %1.").arg(device.ClassName()));
}

// The option on: the Apollo detector timing; off: the factory timing back.
void setApollo(TOrvino& panel, bool on) {
  panel.DetectorsApollo = on ? 1 : 0;
  // kApolloTiming and FactoryWords are indexed like kDetectorTiming. Switching the option off
  // writes back the bytes that keepFactoryTiming saved.
  for (std::size_t i = 0; i < kDetectorTiming.size(); ++i)
    byteAt(panel.Image.rom, kDetectorTiming[i]) = on ? kApolloTiming[i] : panel.FactoryWords[i];
}

SetResult storeApollo(const RuleCall& call) {
  // Only 1 and 0 change the option; any other value is still answered ok and leaves the panel as
  // it was.
  if (call.value == QLatin1String("1") || call.value == QLatin1String("0"))
    setApollo(panelOf(call.device), call.value == QLatin1String("1"));
  return SetResult::ok();
}

// Every row and rule of the panel comes from these members, so a section and the rule for its
// names share one description.
struct Panel {
  Param address = deviceAddress();
  Numbered loopType = orvino::loopType(kLoopTypes, 0x00);
  Numbered requery = fireRequery();
  Numbered tamper = tamperSensor();
  Numbered entry = entryDelay();
  Numbered arming = armingDelay();
  Numbered ready = readiness();
  Param reset = resetTime();
  Numbered purpose{"Naznout", 1, 2, outputCaption(), [](int n) -> Encoding {
                     // Output 1 chooses between events and the siren, and output 2 between events
                     // and the lock. Each choice is bit 0 of its own byte, and the second item
                     // sets the bit.
                     return n == 1 ? BitChoice{kOutput1Purpose, 0,
                                               {QStringLiteral("Программируется на события"),
                                                QStringLiteral("Внешняя сирена")},
                                               BitChoice::Store::SecondSets}
                                   : BitChoice{kOutput2Purpose, 0,
                                               {QStringLiteral("Программируется на события"),
                                                QStringLiteral("Электромагнитный замок или задвижка")},
                                               BitChoice::Store::SecondSets};
                   }};
  Param notification{"Out1Notif", "Вкл. вых.1 по сигналу общее оповещение", BitCheck{kNotification, 0}};
  Numbered state = initialState();
  Numbered delay = switchDelay();
  Numbered duration = switchDuration(QStringLiteral("Включение до операции взятия/снятия"));
  Numbered pulses = pause();
  OutputLoops alarm = alarmActivation();
  Numbered tamperEvent = tamperActivation();
  OutputLoops fault = faultActivation();
  OutputLoops fire = fireActivation();
  OutputLoops armed = armedActivation();
  Param sirenDuration{"Sirenasound", "Длительность звучания (сек.)",
                      NumberWithSpecial{0x7A, leadThenNumbers(QStringLiteral("Без выключения"), 255), 0}};
  // A stored 0 shows as 1. Values are taken through byteValue, without the strict form.
  Param sirenCount{"Sirenacount", "Количество включений при повторных тревогах", MaskedNumber{0x7C, 1, 255}};
  // The whole byte holds the lock's mode.
  Param lockMode{"Upravout2", "Режим работы замка",
                 BitChoice{0x7E,
                           0,
                           {QStringLiteral("Электромагнитный замок"), QStringLiteral("Электромагнитная задвижка")},
                           BitChoice::Store::SecondSets, true}};
  // As with the siren count, a stored 0 shows as 1.
  Param lockTime{"Dlitzam", "Длительность отпирания замка (сек.)", MaskedNumber{0x80, 1, 255}};
  // Uses bit 1 of the byte whose bit 0 holds output 2's purpose.
  Param lockOnFire{"OpenLockFire", "Открыть замок при пожаре", BitCheck{kOutput2Purpose, 1}};
  Param reader{"Typereader", "Тип считывателя",
               BitChoice{0x84, 0, {QStringLiteral("Кнопка"), QStringLiteral("Touch Memory")},
                         BitChoice::Store::SecondSets}};
  Param guardMode{"ModeGuard", "Выбор режима охранной сигнализации",
                  BitChoice{0x94, 0, {QStringLiteral("Обычный"), QStringLiteral("Режим День/Ночь")},
                            BitChoice::Store::SecondSets}};
  Param porter{"Porter", "Функция \"Привратник\"",
               BitChoice{0x96, 0, {QStringLiteral("Запрещена"), QStringLiteral("Разрешена")},
                         BitChoice::Store::SecondSets}};
};

// Lays the loop rows out in one category: the Apollo check, the loop types, the per-loop families,
// then the reset time.
void loopSection(RowBuilder& b, const Panel& p) {
  ParameterRow* loops = b.category(nullptr, QStringLiteral("Parsl"), QStringLiteral("Параметры шлейфов"));
  b.advance(10);
  // A nonzero option from the file counts as on and brings its timing.
  TOrvino& panel = panelOf(b.device());
  // When the loaded option is nonzero, building the rows writes the Apollo timing into the ROM
  // before the check row shows the option.
  if (panel.DetectorsApollo != 0) setApollo(panel, true);
  b.check(loops, kApollo, QStringLiteral("Используются извещатели Apollo S65"),
          panel.DetectorsApollo ? QStringLiteral("1") : QStringLiteral("0"));
  loopTypeSection(b, loops, p.loopType);
  b.advance(10);
  familySection(b, loops,
                {QStringLiteral("Replay_sl"),
                 QStringLiteral("Перезапрос состояния пожарного извещателя (\"Нет\" для Apollo)")},
                p.requery);
  familySection(b, loops,
                {QStringLiteral("Tamper_sensor"),
                 QStringLiteral("\"Вмешательство\" (тамперный контакт охранного извещателя)")},
                p.tamper);
  b.advance(10);
  familySection(b, loops,
                {QStringLiteral("Zadvh_sl"),
                 QStringLiteral("Задержка на вход охранного/ Время реакции тревожного шлейфов (сек.)")},
                p.entry);
  familySection(b, loops, {QStringLiteral("Zadpos_sl"), QStringLiteral("Задержка постановки на охрану (сек.)")},
                p.arming);
  familySection(b, loops,
                {QStringLiteral("TimeReadyFire_sl"), QStringLiteral("Время готовности пожарных извещателей (сек.)")},
                p.ready);
  // The reset time is a single row under the loops category, not a per-loop family.
  b.row(loops, p.reset);
}

void outputSection(RowBuilder& b, const Panel& p) {
  // The four outputs for which each loop-dependent activation family is laid out.
  const std::vector<int> outputs = {1, 2, 3, 4};
  ParameterRow* c = b.category(nullptr, QStringLiteral("Parsl"), QStringLiteral("Параметры исполнительных выходов"));
  familySection(b, c, {QStringLiteral("Naznout"), QStringLiteral("Назначение исполнительных выходов")}, p.purpose);
  b.row(c, p.notification);
  familySection(b, c, {QStringLiteral("Nachsost"), QStringLiteral("Начальное состояние исполнительных выходов")},
                p.state);
  familySection(b, c, {QStringLiteral("Zadvkl"), QStringLiteral("Задержка включения выхода (сек.)")}, p.delay);
  familySection(b, c, {QStringLiteral("Dlitvkl"), QStringLiteral("Длительность включения выхода (сек.)")}, p.duration);
  familySection(b, c, {QStringLiteral("Dlpause"), QStringLiteral("Длительность паузы при импульсном включении (сек.)")},
                p.pulses);
  outputLoopSection(b, c, {QStringLiteral("Acttrv"), QStringLiteral("Активация выхода по событию тревога")}, p.alarm,
                    outputs);
  familySection(b, c, {QStringLiteral("Acttamper"), QStringLiteral("Активация выхода по событию тампер")},
                p.tamperEvent);
  outputLoopSection(b, c, {QStringLiteral("Actneis"), QStringLiteral("Активация выхода по событию неисправность")},
                    p.fault, outputs);
  outputLoopSection(b, c, {QStringLiteral("Actposh"), QStringLiteral("Активация выхода по событию пожар")}, p.fire,
                    outputs);
  outputLoopSection(b, c,
                    {QStringLiteral("Actohr"), QStringLiteral("Активация выхода по событию \"шлейф под охраной\"")},
                    p.armed, outputs);
}

void deviceSections(RowBuilder& b, const Panel& p) {
  ParameterRow* siren = b.category(nullptr, QStringLiteral("Sirena"), QStringLiteral("Сирена"));
  b.row(siren, p.sirenDuration);
  b.row(siren, p.sirenCount);
  ParameterRow* lock = b.category(nullptr, QStringLiteral("Lock"), QStringLiteral("Замок или задвижка"));
  b.row(lock, p.lockMode);
  b.row(lock, p.lockTime);
  b.row(lock, p.lockOnFire);
  ParameterRow* reader = b.category(nullptr, QStringLiteral("Reader"), QStringLiteral("Считыватель"));
  b.row(reader, p.reader);
  // The guard mode and porter rows sit at the top level, outside the reader category.
  b.row(nullptr, p.guardMode);
  b.row(nullptr, p.porter);
}

// The four sections lay out the rows, and the rules store edits by name. DetectorsApollo goes
// through storeApollo rather than a row encoding, because it changes the timing bytes as well as
// the option field.
ParameterMap makePanelMap() {
  const Panel p;
  // One refresh is attached to the loop type, the output purpose and the lock-on-fire rule; the
  // map's refreshTag and refreshRules name the same tag.
  const AfterStore refresh = armRefresh(kRefreshTag);
  // Each section lambda holds its own copy of p.
  std::vector<Section> sections = {
      [p](RowBuilder& b) { b.row(nullptr, p.address); },
      [p](RowBuilder& b) { loopSection(b, p); },
      [p](RowBuilder& b) { outputSection(b, p); },
      [p](RowBuilder& b) { deviceSections(b, p); },
  };
  // In the order the patterns are tried.
  std::vector<Rule> rules = {
      ruleFor(p.address),
      Rule{QStringLiteral("^DetectorsApollo$"), storeApollo},
      ruleFor(p.loopType, refresh),
      ruleFor(p.tamper),
      ruleFor(p.entry),
      ruleFor(p.arming),
      ruleFor(p.state),
      ruleFor(p.notification),
      ruleFor(p.delay),
      ruleFor(p.duration),
      ruleFor(p.pulses),
      outputLoopRule(p.alarm),
      ruleFor(p.tamperEvent),
      outputLoopRule(p.fire),
      outputLoopRule(p.fault),
      outputLoopRule(p.armed),
      ruleFor(p.purpose, refresh),
      ruleFor(p.lockOnFire, {}, refresh),
      ruleFor(p.sirenDuration),
      ruleFor(p.sirenCount),
      ruleFor(p.lockMode),
      ruleFor(p.lockTime),
      ruleFor(p.requery),
      ruleFor(p.reader),
      ruleFor(p.ready),
      ruleFor(p.reset),
      ruleFor(p.guardMode),
      ruleFor(p.porter),
  };
  return {.sections = std::move(sections),
          .rules = RuleList(std::move(rules)),
          .refreshTag = kRefreshTag,
          .refreshRules = &refreshRules()};
}

}  // namespace

// Runs after the factory image: it clears the option and saves the image's timing bytes into
// FactoryWords. setApollo puts these bytes back when the option is switched off.
void keepFactoryTiming(TDevices& device) {
  TOrvino& panel = panelOf(device);
  panel.DetectorsApollo = 0;
  for (std::size_t i = 0; i < kDetectorTiming.size(); ++i)
    panel.FactoryWords[i] = byteAt(panel.Image.rom, kDetectorTiming[i]);
}

const ParameterMap& panelMap() {
  // Built on the first call; later calls return the same map.
  static const ParameterMap map = makePanelMap();
  return map;
}

}  // namespace quellor::orvino
