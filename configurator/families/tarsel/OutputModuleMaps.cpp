#include "OutputModuleMaps.h"

#include "MapError.h"
#include "MapRules.h"
#include "TarselPanelMap.h"
#include "TarselRules.h"

namespace quellor::tarsel {
namespace {

using Part = OutputModuleDescription::Part;

constexpr int kModuleDevices = 31;             // devices 1 to 31 on channel 2
constexpr int kValves = 4;
constexpr std::uint16_t kValveTimes = 0x2E80;  // + n-1: switching time of valve n, seconds

// What the five share with the panel: the initial state and the timing of
// the executive outputs, and the network address.
OutputModuleDescription common(const PanelDescription& panel) {
  OutputModuleDescription d;
  d.outputs = {.initialState = panel.outputs.initialState,
               .switchDelay = panel.outputs.switchDelay,
               .switchDuration = panel.outputs.switchDuration,
               .pause = panel.outputs.pause};
  d.architecture = {.address = panel.architecture.address};
  return d;
}

// A modification: the outputs, then the architecture with the panel's
// device rows (presence check, code n) for devices 1 to 31, captioned
// deviceCaption + n.
OutputModuleDescription module(const QString& deviceCaption) {
  const PanelDescription panel = panelDescription();
  OutputModuleDescription d = common(panel);
  d.parts = {Part::Outputs, Part::Architecture};
  d.architecture.devices = panel.architecture.devices;
  d.architecture.devices->last = kModuleDevices;
  d.architecture.devices->caption = numberedCaption(deviceCaption);
  return d;
}

// The valve unit: the architecture (the address alone), its valves, then the outputs.
OutputModuleDescription valveUnit() {
  OutputModuleDescription d = common(panelDescription());
  d.parts = {Part::Architecture, Part::Valves, Part::Outputs};
  d.valveCategory = {"Klapan", "Клапаны"};
  // The "c" of " (c.)" is a Latin letter.
  d.valves = Numbered{"Klapan", 1, kValves,
                      [](int n) { return QStringLiteral("Время переключения клапана %1 (c.)").arg(n); },
                      [](int n) -> Encoding { return NumberChoice{static_cast<std::uint16_t>(kValveTimes + n - 1), 0, 255}; }};
  return d;
}

Section sectionOf(const OutputModuleDescription& d, Part part) {
  switch (part) {
    case Part::Outputs: return [rows = d.outputs](RowBuilder& b) { outputSection(b, rows); };
    case Part::Architecture: return [rows = d.architecture](RowBuilder& b) { architectureSection(b, rows); };
    case Part::Valves:
      return [category = d.valveCategory, valves = d.valves.value()](RowBuilder& b) {
        b.rows(b.category(nullptr, category), valves);
        b.advance();
      };
  }
  return {};
}

}  // namespace

OutputModuleDescription outputModuleDescription(ModelId id) {
  switch (id) {
    case ModelId::Tarsel8A:
    case ModelId::Tarsel8B:
    case ModelId::Tarsel8C: return module(QStringLiteral("Орвино №"));
    case ModelId::Tarsel9: return module(QStringLiteral("Тарсель №"));
    case ModelId::BUKTarsel: return valveUnit();
    default: break;
  }
  // Only the rows of the five models above name these maps.
  throw MapError(QStringLiteral("У модели %1 нет карты модуля выходов.").arg(static_cast<int>(id)));
}

ParameterMap outputModuleMap(const OutputModuleDescription& d) {
  std::vector<Section> sections;
  for (Part part : d.parts) sections.push_back(sectionOf(d, part));
  const OutputRows& o = d.outputs;
  std::vector<Rule> rules = {ruleFor(d.architecture.address, storeNetworkAddress), ruleFor(*o.initialState),
                             ruleFor(*o.switchDelay), ruleFor(*o.switchDuration), ruleFor(*o.pause)};
  if (d.architecture.devices) rules.push_back(ruleFor(*d.architecture.devices));
  if (d.valves) rules.push_back(ruleFor(*d.valves));
  return {.sections = std::move(sections), .rules = RuleList(std::move(rules))};
}

}  // namespace quellor::tarsel
