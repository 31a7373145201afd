// The two Orvino variants: mod. 3 and 4 for smoke extraction (TOrvino34,
// fire loops only, four outputs on events) and mod. 5 for process equipment
// (TOrvinoTech, one fire loop and a technological one, output 1 the control
// signal and output 3 the "automation off" board). Neither has the Apollo
// option or the dependent-row refresh.
#include "OrvinoMaps.h"

#include "OrvinoParameters.h"
#include "RowBuilder.h"

namespace quellor::orvino {
namespace {

// Purpose and duration texts shared by both variants.
const QString kOnEvents = QStringLiteral("Программируется на события");
const QString kUntilReset = QStringLiteral("Включение до сброса");

const Category kLoops{"Parsl", "Параметры шлейфов"};
const Category kOutputsCategory{"Parsl", "Параметры исполнительных выходов"};
const Category kPurposes{"Naznout", "Назначение исполнительных выходов"};
const Category kStates{"Nachsost", "Начальное состояние исполнительных выходов"};
const Category kDelays{"Zadvkl", "Задержка включения выхода (сек.)"};
const Category kDurations{"Dlitvkl", "Длительность включения выхода (сек.)"};
const Category kPauses{"Dlpause", "Длительность паузы при импульсном включении (сек.)"};
const Category kReadiness{"TimeReadyFire_sl", "Время готовности пожарных извещателей (сек.)"};
const Category kTamperEvents{"Acttamper", "Активация выхода по событию тампер"};
const Category kFaultEvents{"Actneis", "Активация выхода по событию неисправность"};
const Category kFireEvents{"Actposh", "Активация выхода по событию пожар"};

// --- Mod. 3 and 4 ---------------------------------------------------------------

struct SmokeExtraction {
  // Each member is built from the shared factories, so the rows and the rules of one map read the
  // same families.
  Param address = deviceAddress();
  // Any text but the passive one is taken as an active fire loop.
  Numbered loopType = orvino::loopType({{"Пожарный пассивный", 0x00}, {"Пожарный активный", 0x01}}, 0x01);
  Numbered requery = fireRequery();
  Numbered ready = readiness();
  Param reset = resetTime();
  // Both notification rows share kNotification: bit 2 switches outputs 1 and 2, bit 0 outputs 3
  // and 4.
  Param notification12{"Out2Notif", "Включить выходы 1 и 2 по сигналу общее оповещение", BitCheck{kNotification, 2}};
  Param notification34{"Out1Notif", "Включить выходы 3 и 4 по сигналу общее оповещение", BitCheck{kNotification, 0}};
  Numbered state = initialState();
  Numbered delay = switchDelay();
  Numbered duration = switchDuration(kUntilReset);
  Numbered pulses = pause();
  OutputLoops fault = faultActivation();
  OutputLoops fire = fireActivation();
};

void smokeLoops(RowBuilder& b, const SmokeExtraction& p) {
  // A null parent puts the category at the top level.
  ParameterRow* loops = b.category(nullptr, kLoops);
  b.advance(10);
  loopTypeSection(b, loops, p.loopType);
  b.advance(10);
  familySection(b, loops, {"Replay_sl", "Перезапрос состояния пожарного извещателя"}, p.requery);
  familySection(b, loops, kReadiness, p.ready);
  b.advance(10);
  b.row(loops, p.reset);
}

void smokeOutputs(RowBuilder& b, const SmokeExtraction& p) {
  const std::vector<int> outputs = {1, 2, 3, 4};
  ParameterRow* c = b.category(nullptr, kOutputsCategory);
  ParameterRow* purposes = b.category(c, kPurposes);
  // These rows only show "Программируется на события"; no rule in this map names
  // Naznout1..Naznout4.
  for (int n : outputs) fixedRow(b, purposes, QStringLiteral("Naznout%1").arg(n), outputCaption()(n), kOnEvents);
  b.advance(10);
  b.row(c, p.notification12);
  b.row(c, p.notification34);
  familySection(b, c, kStates, p.state);
  b.advance(10);
  familySection(b, c, kDelays, p.delay);
  familySection(b, c, kDurations, p.duration);
  b.advance(10);
  familySection(b, c, kPauses, p.pulses);
  b.advance(10);
  outputLoopSection(b, c, kFaultEvents, p.fault, outputs);
  b.advance(10);
  outputLoopSection(b, c, kFireEvents, p.fire, outputs);
}

ParameterMap makeSmokeExtractionMap() {
  // p is copied into each section lambda, so the sections keep their own families after this
  // function returns. The rules are built from the same p.
  const SmokeExtraction p;
  std::vector<Section> sections = {
      [p](RowBuilder& b) { b.row(nullptr, p.address); },
      [p](RowBuilder& b) { smokeLoops(b, p); },
      [p](RowBuilder& b) { smokeOutputs(b, p); },
  };
  std::vector<Rule> rules = {
      ruleFor(p.address),        ruleFor(p.loopType),       ruleFor(p.state),          ruleFor(p.notification34),
      ruleFor(p.notification12), ruleFor(p.delay),          ruleFor(p.duration),       ruleFor(p.pulses),
      outputLoopRule(p.fire),    outputLoopRule(p.fault),   ruleFor(p.requery),        ruleFor(p.ready),
      ruleFor(p.reset),
  };
  return {.sections = std::move(sections), .rules = RuleList(std::move(rules))};
}

// --- Mod. 5 -----------------------------------------------------------------------

// Outputs 1, 2 and 4 have rows; output 3 drives the board and has none.
const std::vector<int> kEditedOutputs = {1, 2, 4};

struct ProcessEquipment {
  Param address = deviceAddress();
  // Loop 1 only: loop 2 is the technological loop.
  Numbered loopType = orvino::loopType(
      {{"Пожарный активный", 0x01}, {"Пожарный пассивный", 0x04}, {"Комбинированный пожарный", 0x11}}, 0x01, 1);
  Numbered requery = fireRequery();
  // Only loop 1 gets a readiness row; loop 2 is the technological loop.
  Numbered ready = readiness(1);
  Param reset = resetTime();
  Numbered state = initialState();
  Numbered delay = switchDelay();
  Numbered duration = switchDuration(kUntilReset);
  Numbered pulses = pause();
  // first = 2 starts these families at output 2, matching the {2, 4} lists given to their
  // sections.
  Numbered tamperEvent = tamperActivation(2);
  OutputLoops fault = faultActivation(2);
  OutputLoops fire = fireActivation();
};

// Outputs 2 and 4, and any other number, fall back to kOnEvents.
QString fixedPurpose(int n) {
  switch (n) {
    case 1: return QStringLiteral("Сигнал управления");
    case 3: return QStringLiteral("Световое табло \"Автоматика отключена\"");
    default: return kOnEvents;
  }
}

void processLoops(RowBuilder& b, const ProcessEquipment& p) {
  ParameterRow* loops = b.category(nullptr, kLoops);
  b.advance(10);
  ParameterRow* types = loopTypeSection(b, loops, p.loopType);
  // Loop 2 is always the technological loop; its row looks like loop 1's.
  b.setPickStyle(true, 8);
  fixedRow(b, types, QStringLiteral("Type_sl2"), loopCaption()(2), QStringLiteral("Технологический"))
      ->setReadOnly(true);
  b.setPickStyle(true, 5);
  b.advance(10);
  familySection(b, loops,
                {"Replay_sl", "Перезапрос состояния пожарного извещателя (\"Нет\" для Apollo)"}, p.requery, {1});
  familySection(b, loops, kReadiness, p.ready);
  b.advance(10);
  b.row(loops, p.reset);
}

void processOutputs(RowBuilder& b, const ProcessEquipment& p) {
  ParameterRow* c = b.category(nullptr, kOutputsCategory);
  ParameterRow* purposes = b.category(c, kPurposes);
  for (int n = 1; n <= kOutputs; ++n)
    fixedRow(b, purposes, QStringLiteral("Naznout%1").arg(n), outputCaption()(n), fixedPurpose(n));
  // Output 1 carries the control signal: its initial state is fixed.
  familySection(b, c, kStates, p.state, kEditedOutputs);
  // Must follow the familySection call above, because find looks up the Nachsost1 row that call
  // adds.
  b.tree().find(p.state.name(1))->setReadOnly(true);
  familySection(b, c, kDelays, p.delay, kEditedOutputs);
  familySection(b, c, kDurations, p.duration, kEditedOutputs);
  familySection(b, c, kPauses, p.pulses, kEditedOutputs);
  familySection(b, c, kTamperEvents, p.tamperEvent, {2, 4});
  outputLoopSection(b, c, kFaultEvents, p.fault, {2, 4});
  // loops = 1 gives each of outputs 1, 2 and 4 only its _sl1 fire row.
  outputLoopSection(b, c, kFireEvents, p.fire, kEditedOutputs, 1);
}

ParameterMap makeProcessEquipmentMap() {
  const ProcessEquipment p;
  std::vector<Section> sections = {
      [p](RowBuilder& b) { b.row(nullptr, p.address); },
      [p](RowBuilder& b) { processLoops(b, p); },
      [p](RowBuilder& b) { processOutputs(b, p); },
  };
  std::vector<Rule> rules = {
      ruleFor(p.address),     ruleFor(p.loopType),     ruleFor(p.state),        ruleFor(p.delay),
      ruleFor(p.duration),    ruleFor(p.pulses),       ruleFor(p.tamperEvent),  outputLoopRule(p.fire),
      outputLoopRule(p.fault), ruleFor(p.requery),     ruleFor(p.ready),        ruleFor(p.reset),
  };
  return {.sections = std::move(sections), .rules = RuleList(std::move(rules))};
}

}  // namespace

const ParameterMap& smokeExtractionMap() {
  // Built on the first call and kept for the life of the program.
  static const ParameterMap map = makeSmokeExtractionMap();
  return map;
}

const ParameterMap& processEquipmentMap() {
  // Built on the first call and kept for the life of the program.
  static const ParameterMap map = makeProcessEquipmentMap();
  return map;
}

}  // namespace quellor::orvino
