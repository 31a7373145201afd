#include "TarselRules.h"

#include "BitHelpers.h"
#include "Devices.h"
#include "InspectorHost.h"
#include "RefreshRules.h"
#include "RefusalTexts.h"
#include "TarselParameters.h"

namespace quellor::tarsel {
namespace {

// A rule whose name carries an index beyond the panel's rows names no
// parameter: like an unknown name, it is accepted and writes nothing.
SetResult noParameter() { return SetResult::ok(); }

// Rule 1: one or two digits, or "Автономный" in any letter case, blanks
// around allowed.
SetResult setNetworkAddress(const RuleCall& call) {
  static const QRegularExpression number(QStringLiteral("^[\\s]*[\\d]{1,2}[\\s]*\\z"));
  static const QRegularExpression standalone(QStringLiteral("^[\\s]*АВТОНОМНЫЙ[\\s]*\\z"));
  if (standalone.match(call.value.toUpper()).hasMatch()) {
    call.rom().at(kNetworkAddress) = 255;
    return SetResult::ok();
  }
  if (!number.match(call.value).hasMatch()) return SetResult::refused(refusal::wrongForm());
  call.rom().at(kNetworkAddress) = static_cast<std::uint8_t>(*decimalValue(call.value));
  return SetResult::ok();
}

// Rule 30: the stored byte is the reaction time plus the current siren
// duration. A sum beyond a byte cannot be stored and is refused.
SetResult setReactionTime(const RuleCall& call) {
  const std::optional<int> number = decimalValue(call.value);
  if (!number) return SetResult::refused(refusal::wrongForm());
  const int sum = *number + call.rom().at(kSirenDuration);
  if (sum < 0 || sum > 255) return SetResult::refused(refusal::wrongForm());
  call.rom().at(kReactionSum) = static_cast<std::uint8_t>(sum);
  return SetResult::ok();
}

// Rule 33: a standalone panel is always the master of its segment.
SetResult setOperatingMode(const RuleCall& call) {
  std::uint8_t& mode = call.rom().at(kNetworkMode);
  if (call.value == networkedText()) {
    mode = SetBit(mode, 1);
  } else {
    mode = SetBit(ClearBit(mode, 1), 0);
    call.rom().at(kRoleCode) = kRoleMaster;
  }
  call.host.armRefresh(kControlPanelRefresh);
  return SetResult::ok();
}

// Rule 34.
SetResult setSegmentRole(const RuleCall& call) {
  std::uint8_t& mode = call.rom().at(kNetworkMode);
  const bool master = call.value == masterText();
  mode = master ? SetBit(mode, 0) : ClearBit(mode, 0);
  call.rom().at(kRoleCode) = master ? kRoleMaster : kRoleSlave;
  call.host.armRefresh(kControlPanelRefresh);
  return SetResult::ok();
}

// Rule 35: output n works for "Русский ПЦН". Switching it on forces the
// output's initial state, its reaction to disarming and the kind of that
// reaction, each through its own rule, and locks the three rows; switching it
// off unlocks them. The lock is not stored: it lasts until the rows are
// built again.
SetResult setSpecialMode(const RuleCall& call) {
  const std::optional<int> n = call.group(2, kSpecialModeOutput, kSpecialModeOutput);
  if (!n) return noParameter();
  const std::optional<int> v = decimalValue(call.value);
  if (!v) return SetResult::refused(refusal::wrongForm());
  (void)specialMode(*n).write(call.rom(), QString::number(*v));

  // Looked up after every commit: the window decides what a commit does.
  auto row = [&](const char* prefix) {
    ParameterTree* inspector = call.host.inspector();
    return inspector ? inspector->find(QLatin1String(prefix) + QString::number(*n)) : nullptr;
  };
  if (*v == 0) {
    call.host.commitPendingEdit();
    for (const char* prefix : {"Nachrel", "Snit_rel", "Snrel"})
      if (ParameterRow* r = row(prefix)) r->setReadOnly(false);
  } else if (*v == 1) {
    struct Forced {
      const char* prefix;
      QString value;
      std::function<QString(const Bytes&)> shown;
    };
    const Forced forced[] = {
        {"Nachrel", activeText(), [n = *n](const Bytes& rom) { return initialState(n).show(rom); }},
        {"Snit_rel", QStringLiteral("1"), [n = *n](const Bytes& rom) { return disarmReaction(n).show(rom); }},
        {"Snrel", switchOffText(), [n = *n](const Bytes& rom) { return disarmKind(n).show(rom); }},
    };
    for (const Forced& f : forced) {
      call.host.commitPendingEdit();
      (void)panelRules().dispatch(QLatin1String(f.prefix) + QString::number(*n), f.value, call.device, call.host);
      if (ParameterRow* r = row(f.prefix)) {
        r->setText(f.shown(call.rom()));
        r->setReadOnly(true);
      }
    }
  }
  return SetResult::ok();
}

// Rules that write one encoding chosen by the index in group 2.
template <class Encoding>
std::function<SetResult(const RuleCall&)> indexed(Encoding (*encoding)(int), int last) {
  return [encoding, last](const RuleCall& call) {
    const std::optional<int> n = call.group(2, 1, last);
    return n ? encoding(*n).write(call.rom(), call.value) : noParameter();
  };
}

// Rule 10: the loop purpose decides which loop rows are editable.
SetResult setLoopPurpose(const RuleCall& call) {
  const std::optional<int> n = call.group(2, 1, kLoops);
  if (!n) return noParameter();
  (void)loopPurpose(*n).write(call.rom(), call.value);
  call.host.armRefresh(kControlPanelRefresh);
  return SetResult::ok();
}

// Rules 12 to 21: flag g of output c's event group of one kind.
Rule eventFlagRule(const char* kind) {
  return {QStringLiteral("^(Rel){1}(\\d{1})(_%1){1}(\\d{1})$").arg(QLatin1String(kind)), [kind](const RuleCall& call) {
            const std::optional<int> c = call.group(2, 1, kOutputs);
            const std::optional<int> g = call.group(4, 1, 8);
            const std::optional<std::uint16_t> address = c ? eventMaskAddress(*c, kind) : std::nullopt;
            if (!g || !address) return noParameter();
            return BitCheck{*address, *g - 1}.write(call.rom(), call.value);
          }};
}

std::vector<Rule> rules() {
  std::vector<Rule> list = {
      {QStringLiteral("^Ipaddr$"), setNetworkAddress},
      {QStringLiteral("^(Nachrel){1}(\\d{1})$"), indexed(initialState, kOutputs)},
      {QStringLiteral("^(Neodno){1}(\\d{1})$"), indexed(repeatedEvent, kOutputs)},
      {QStringLiteral("^Zumer$"), [](const RuleCall& c) { return buzzer().write(c.rom(), c.value); }},
      {QStringLiteral("^Dlitsiren$"), [](const RuleCall& c) { return sirenDuration().write(c.rom(), c.value); }},
      {QStringLiteral("^(Regum){1}$"), [](const RuleCall& c) { return sirenMode().write(c.rom(), c.value); }},
      {QStringLiteral("^(Kpisk){1}$"), [](const RuleCall& c) { return armingBeep().write(c.rom(), c.value); }},
      {QStringLiteral("^(Rel1_ili){1}(\\d+)(_sl){1}(\\d+)$"),
       [](const RuleCall& call) {
         const std::optional<int> k = call.group(2, 1, kAttentionGroupCount);
         const std::optional<int> g = call.group(4, 1, 8);
         return k && g ? attentionGroupLoop(*k, *g).write(call.rom(), call.value) : noParameter();
       }},
      {QStringLiteral("^T_viklsl$"), [](const RuleCall& c) { return powerOffTime().write(c.rom(), c.value); }},
      {QStringLiteral("^(Naz_sl){1}(\\d{1})$"), setLoopPurpose},
      {QStringLiteral("^(Typ_iz){1}(\\d{1})$"), indexed(detectorType, kLoops)},
  };
  for (const char* kind : {"vn", "p", "tr", "neis", "pogd", "trevd", "oxr", "prz", "neisd", "sos"})
    list.push_back(eventFlagRule(kind));
  std::vector<Rule> rest = {
      {QStringLiteral("^(Zad_rel){1}(\\d{1})$"), indexed(switchDelay, kOutputs)},
      {QStringLiteral("^(Dl_rel){1}(\\d{1})$"), indexed(switchDuration, kOutputs)},
      {QStringLiteral("^(Zadpost){1}(\\d{1})$"), indexed(armingDelay, kLoops)},
      {QStringLiteral("^(Zadvxod){1}(\\d{1})$"), indexed(entryDelay, kLoops)},
      {QStringLiteral("^(Dl_paus){1}(\\d{1})$"), indexed(pause, kOutputs)},
      {QStringLiteral("^(Zadvklsl){1}(\\d{1})$"), indexed(readiness, kLoops)},
      {QStringLiteral("^(Razd){1}(\\d{1,2})(_){1}(\\d{1})(_){1}(\\d{1})$"),
       [](const RuleCall& call) {
         const std::optional<int> s = call.group(2, 0, kPartitionCount - 1);
         const std::optional<int> h = call.group(4, 0, 1);
         const std::optional<int> g = call.group(6, 1, 8);
         return s && h && g ? partitionLoop(*s, *h, *g).write(call.rom(), call.value) : noParameter();
       }},
      {QStringLiteral("^(Adr){1}(\\d{1,2})$"), indexed(channelDevice, kChannelDevices)},
      {QStringLiteral("^Povtor$"), setReactionTime},
      {QStringLiteral("^(Snit_rel){1}(\\d{1})$"), indexed(disarmReaction, kOutputs)},
      {QStringLiteral("^(Snrel){1}(\\d{1})$"), indexed(disarmKind, kOutputs)},
      {QStringLiteral("^ModeJob$"), setOperatingMode},
      {QStringLiteral("^TypeSegment$"), setSegmentRole},
      {QStringLiteral("^(Sp_rely){1}(\\d{1})$"), setSpecialMode},
  };
  list.insert(list.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return list;
}

}  // namespace

const RuleList& panelRules() {
  static const RuleList kRules(rules());
  return kRules;
}

}  // namespace quellor::tarsel
