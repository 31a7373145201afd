/*
 * Builds the Tarsel panel's description and turns any description into a parameter map.
 * panelDescription fills the loop, output, partition, architecture and sound rows, each with a
 * name, caption, count and an encoding from TarselParameters. panelMap copies the description into
 * five section builders and takes its ordered rule list from panelRules, so display and storage
 * come from the same rows. panelRules dereferences every optional row except the operating mode
 * and the segment role, so a description passed to panelMap must keep all the others. The refresh
 * rules are attached only when the description's tag equals kPanelRefreshTag.
 */
#include "TarselPanelMap.h"

#include "MapRules.h"
#include "TarselEventGroups.h"
#include "TarselParameters.h"
#include "TarselPartitions.h"
#include "TarselRefresh.h"
#include "TarselRules.h"
#include "TarselSpecialMode.h"

namespace quellor::tarsel {
namespace {

// Devices 1..3 are Tarsel panels, 4..7 are КРМ numbered from 1, and from 8 on they are Orvino
// devices numbered from 1. For example, n = 5 gives "КРМ №2" and n = 11 gives "Прибор \"Орвино\"
// №4".
QString channelDeviceCaption(int n) {
  return n <= 3   ? QStringLiteral("Тарсель №%1").arg(n)
         : n <= 7 ? QStringLiteral("КРМ №%1").arg(n - 3)
                  : QStringLiteral("Прибор \"Орвино\" №%1").arg(n - 7);
}

// The rules in the order their patterns are tried; a parameter the
// description leaves out has no rule.
std::vector<Rule> panelRules(const PanelDescription& d) {
  const LoopRows& l = d.loops;
  const OutputRows& o = d.outputs;
  const ArchitectureRows& a = d.architecture;
  const SoundRows& s = d.sound;
  std::vector<Rule> rules = {
      ruleFor(a.address, storeNetworkAddress),
      ruleFor(*o.initialState),
      ruleFor(*o.repeatedEvent),
      ruleFor(s.buzzer),
      ruleFor(s.sirenDuration),
      ruleFor(s.sirenMode),
      ruleFor(s.armingBeep),
      attentionGroupRule(o.attentionLoops),
      ruleFor(*l.powerOffTime),
      ruleFor(*l.purpose, armRefresh(d.refreshTag)),
      ruleFor(*l.detectorType),
  };
  // The event flag rules for the first eventOutputs outputs go after the detector type rule and
  // before the timing rules.
  for (Rule& rule : eventFlagRules(o.eventOutputs)) rules.push_back(std::move(rule));
  // The elements of an initializer list are const, so each Rule is copied into the loop variable
  // and that copy is moved into the vector.
  for (Rule rule : {ruleFor(*o.switchDelay), ruleFor(*o.switchDuration), ruleFor(*l.armingDelay),
                    ruleFor(*l.entryDelay), ruleFor(*o.pause), ruleFor(*l.readiness), partitionRule(d.partitions),
                    ruleFor(*a.devices), ruleFor(s.reactionTime), ruleFor(*o.disarmReaction), ruleFor(*o.disarmKind)})
    rules.push_back(std::move(rule));
  // Only the operating mode and the segment role are checked before use, because the Равена
  // description resets both and so gets neither rule; each of these rules also arms the refresh
  // tag.
  if (a.mode) rules.push_back(ruleFor(*a.mode, storeOperatingMode, armRefresh(d.refreshTag)));
  if (a.role) rules.push_back(ruleFor(*a.role, storeSegmentRole, armRefresh(d.refreshTag)));
  // The special-mode rule comes last and is given three other rows paired with texts: initial
  // state "Активен", disarm reaction "1" and disarm kind "Выключить".
  rules.push_back(specialModeRule(*o.specialMode, {{*o.initialState, activeText()},
                                                   {*o.disarmReaction, QStringLiteral("1")},
                                                   {*o.disarmKind, switchOffText()}}));
  return rules;
}

}  // namespace

PanelDescription panelDescription() {
  PanelDescription d;
  d.loops = {
      .purpose = Numbered{"Naz_sl", 1, kLoops, loopCaption, loopPurpose},
      .detectorType = Numbered{"Typ_iz", 1, kLoops, loopCaption, detectorType},
      .powerOffTime = Param{"T_viklsl", "Длительность выключения питания пожарных шлейфов (сек.)", powerOffTime()},
      .readiness = Numbered{"Zadvklsl", 1, kLoops, loopCaption, readiness},
      .armingDelay = Numbered{"Zadpost", 1, kLoops, loopCaption, armingDelay},
      .entryDelay = Numbered{"Zadvxod", 1, kLoops, loopCaption, entryDelay},
  };
  // The special mode covers only output К4, because its first and last index are both
  // kSpecialModeOutput.
  d.outputs = {
      .initialState = Numbered{"Nachrel", 1, kOutputs, outputCaption, initialState},
      // The rows of К1 and К2 are shown but cannot be edited.
      .repeatedEvent = Numbered{"Neodno", 1, kOutputs, outputCaption, repeatedEvent, lookOf(1, 2, Look::Disabled)},
      .disarmReaction = Numbered{"Snit_rel", 1, kOutputs, outputCaption, disarmReaction},
      .disarmKind = Numbered{"Snrel", 1, kOutputs, outputCaption, disarmKind},
      .specialModeCategory = {"Special_mode", "Специальный режим К4"},
      .specialMode = Numbered{"Sp_rely", kSpecialModeOutput, kSpecialModeOutput, sameCaption("Русский ПЦН"),
                              specialMode},
      .eventOutputs = kOutputs,
      .attentionLoops = kLoops,
      .switchDelay = Numbered{"Zad_rel", 1, kOutputs, sameCaption("Задержка включения (сек.)"), switchDelay},
      .switchDuration =
          Numbered{"Dl_rel", 1, kOutputs, sameCaption("Длительность включения (сек.)"), switchDuration},
      // The pauses of К3 and К4 are shown but cannot be edited.
      .pause = Numbered{"Dl_paus", 1, kOutputs, sameCaption("Длительность паузы (сек.)"), pause,
                        lookOf(3, 4, Look::ReadOnly)},
  };
  d.partitions = kPartitionCount;
  d.architecture = {
      .address = {"Ipaddr", "Адрес в сети", networkAddress()},
      .mode = Param{"ModeJob", "Режим работы", operatingMode()},
      .role = Param{"TypeSegment", "Тип прибора в сегменте", segmentRole()},
      .devices = Numbered{"Adr", 1, kChannelDevices, channelDeviceCaption, channelDevice, {}, "\\d{1,2}"},
  };
  // The siren duration list runs "Непрерывно" and then 1 to 225 minutes here, while the Равена
  // variant widens it to 255; the buzzer row is hidden.
  d.sound = {
      .caption = "Выход оповещения",
      .sirenDuration = {"Dlitsiren", "Длительность звучания сирены (мин.)", sirenDuration(225)},
      .buzzer = {"Zumer", "Зуммер", buzzer(), Look::Hidden},
      .sirenMode = {"Regum", "Режим работы сирены", sirenMode()},
      .armingBeep = {"Kpisk", "Режим работы сирены при постановке на охрану", armingBeep()},
      .reactionTime = {"Povtor", "Время реакции на повторное вторжение (мин.)", reactionTime()},
  };
  // Tag 2 is what makes panelMap attach panelRefreshRules; the variants that set 0 get no refresh
  // rules.
  d.refreshTag = kPanelRefreshTag;
  return d;
}

// Each section lambda captures the description by value, so the map does not depend on the
// caller's object. The sections are built in the order loops, outputs, partitions, architecture,
// sound.
ParameterMap panelMap(const PanelDescription& d) {
  return {
      .sections =
          {
              [d](RowBuilder& b) { loopSection(b, d.loops); },
              [d](RowBuilder& b) { outputSection(b, d.outputs); },
              [d](RowBuilder& b) { partitionSection(b, d.partitions); },
              [d](RowBuilder& b) { architectureSection(b, d.architecture); },
              [d](RowBuilder& b) { soundSection(b, d.sound); },
          },
      .rules = RuleList(panelRules(d)),
      .refreshTag = d.refreshTag,
      .refreshRules = d.refreshTag == kPanelRefreshTag ? &panelRefreshRules() : nullptr,
  };
}

// The function-local static is built once, on the first call, and the same map is returned
// afterwards.
const ParameterMap& panelMap() {
  static const ParameterMap map = panelMap(panelDescription());
  return map;
}

}  // namespace quellor::tarsel
