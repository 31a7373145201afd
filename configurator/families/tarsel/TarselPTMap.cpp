#include "TarselPTMap.h"

#include "Devices.h"
#include "MapRules.h"
#include "TarselParameters.h"
#include "TarselRules.h"

namespace quellor::tarsel {
namespace {

const std::uint16_t kLaunchFire = *eventMaskAddress(1, "p");
const std::uint16_t kStationFire = *eventMaskAddress(2, "p");

// Loop g's fire flag, written alike into the launch output's byte and its
// copy; the output number in the name is not read.
Rule fireFlagRule(const Numbered& fire) {
  return {QStringLiteral("^(Rel){1}(\\d{1})(_p){1}(\\d{1})$"), [fire](const RuleCall& call) {
            const std::optional<int> g = call.group(4, fire.first, fire.last);
            if (!g) return SetResult::ok();
            const SetResult result = write(fire.encoding(*g), call.rom(), call.value);
            // A bit check takes any text (other than "1" and "0" it changes nothing).
            if (result.accepted) (void)BitCheck{kStationFire, *g - 1}.write(call.rom(), call.value);
            return result;
          }};
}

// Loop g of attention group k; only output 1 has these groups.
Rule attentionRule(int loops) {
  return {QStringLiteral("^(Rel){1}(\\d+)(_ili){1}(\\d+)(_sl){1}(\\d+)$"), [loops](const RuleCall& call) {
            const std::optional<int> c = call.group(2, 1, 1);
            const std::optional<int> k = call.group(4, 1, kAttentionGroupCount);
            const std::optional<int> g = call.group(6, 1, loops);
            return c && k && g ? attentionGroupLoop(*k, *g).write(call.rom(), call.value) : SetResult::ok();
          }};
}

std::function<QString(int)> captions(const char* first, const char* second) {
  return [first, second](int n) { return QString::fromUtf8(n == 1 ? first : second); };
}

}  // namespace

void mirrorFireFlags(Bytes& rom) { byteAt(rom, kStationFire) = byteAt(rom, kLaunchFire); }

FireSuppressionDescription fireSuppressionDescription() {
  PanelDescription d = panelDescription();
  // Three fire loops: no purpose and no security delays.
  d.loops.purpose.reset();
  d.loops.armingDelay.reset();
  d.loops.entryDelay.reset();
  d.loops.detectorType->last = kFireSuppressionLoops;
  d.loops.readiness->last = kFireSuppressionLoops;

  // One category of the launch output's events (fire and the attention
  // groups), then the timing of the launch signal and of the monitoring
  // station output; no other output rows.
  OutputRows& o = d.outputs;
  o.initialState.reset();
  o.repeatedEvent.reset();
  o.disarmReaction.reset();
  o.disarmKind.reset();
  o.specialMode.reset();
  o.pause.reset();
  o.eventOutputs = 0;
  o.attentionLoops = kFireSuppressionLoops;
  o.launchEvents = LaunchEvents{
      {"Adjusting1_on_event", "Запуск пожаротушения по событию"},
      {"K1_Fire", "Пожар"},
      Numbered{"Rel1_p", 1, kFireSuppressionLoops, loopCaption, [](int g) { return BitCheck{kLaunchFire, g - 1}; }},
  };
  o.switchDelay->last = kFireSuppressionOutputs;
  o.switchDelay->caption = captions("Задержка сигнала \"Запуск ПТ\" (сек.)", "Задержка включения (сек.)");
  o.switchDuration->last = kFireSuppressionOutputs;
  o.switchDuration->caption = captions("Длительность сигнала \"Запуск ПТ\" (сек.)", "Длительность включения (сек.)");
  o.timingCaption = captions("Временные параметры сигнала \"Запуск ПТ\"",
                             "Временные параметры ПЦН \"Пожар\", \"ХХХ! Уходи\"");

  // The network address stands alone ahead of every category; the panel's
  // partitions, architecture and sound are not part of this map, and no row
  // depends on another.
  d.refreshTag = 0;
  return {
      .panel = d,
      .automationCategory = {"AutomationManagement", "Управление автоматикой и световыми табло в системе"},
      .automation = {"OnOffAutom", "Включение/выключение автоматики от данного прибора", BitCheck{kAutomationFlags, 1}},
      .lightBoards = {"IncludeLight", "Включить световые табло от данного прибора", BitCheck{kAutomationFlags, 0}},
  };
}

ParameterMap fireSuppressionMap(const FireSuppressionDescription& f) {
  const LoopRows& l = f.panel.loops;
  const OutputRows& o = f.panel.outputs;
  const Param& address = f.panel.architecture.address;
  return {
      .sections =
          {
              [address](RowBuilder& b) {
                b.row(nullptr, address);
                b.advance();
              },
              [l](RowBuilder& b) { loopSection(b, l); },
              [o](RowBuilder& b) {
                mirrorFireFlags(b.device().Image.rom);
                outputSection(b, o);
              },
              [f](RowBuilder& b) { categorySection(b, f.automationCategory, {f.automation, f.lightBoards}); },
          },
      .rules = RuleList({
          ruleFor(address, storeNetworkAddress),
          ruleFor(*l.detectorType),
          ruleFor(*l.powerOffTime),
          ruleFor(*l.readiness),
          fireFlagRule(o.launchEvents->fire),
          attentionRule(o.attentionLoops),
          ruleFor(*o.switchDelay),
          ruleFor(*o.switchDuration),
          ruleFor(f.automation),
          ruleFor(f.lightBoards),
      }),
      .refreshTag = f.panel.refreshTag,
  };
}

const ParameterMap& fireSuppressionMap() {
  static const ParameterMap map = fireSuppressionMap(fireSuppressionDescription());
  return map;
}

}  // namespace quellor::tarsel
