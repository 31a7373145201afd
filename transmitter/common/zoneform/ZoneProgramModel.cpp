/*
 * Holds the values of a zone-input form and carries out every control change on them. Each setter
 * goes through edit(), which copies the values, applies the change, clamps the result to the
 * profile and then runs the one handler that matches what changed. Save and restore walk the same
 * settings rows. Restore reads every row first and then replays the rows through edit() in row
 * order, so the handlers run as they would for a user. compose() turns the values, the profile's
 * variant and the event list into the image. After the common settings are read, the profile's
 * atStartUp hook may run once.
 */
#include "ZoneProgramModel.h"

#include "ZoneImage.h"
#include "CommonSettings.h"
#include "TxProgramTable.h"
#include "ZoneChecks.h"
#include "ZoneFormProfile.h"

namespace tx {

// Members are initialised in declaration order. profile_ comes first, so fields_ and values_ can
// build from it. profile_ is a reference, so the profile behind program.zoneForm() must outlive
// the model.
ZoneProgramModel::ZoneProgramModel(const TxProgramInfo& program)
    : TxProgramModel(program),
      profile_(*program.zoneForm()),
      events_(TxEventList::withChanges(program.eventChanges.value())),
      fields_(zoneSettingFields(profile_)),
      values_(zoneFormDefaults(profile_)) {}

void ZoneProgramModel::commonSettingsRead(const CommonSettings& common) {
  // minVody is copied before the start-up hook runs, so the hook already sees the common value.
  values_.minVody = common.minVody;
  // atStartUp may be empty; zoneOneDelayRuleAtStartUp is one hook it can hold.
  if (profile_.atStartUp) profile_.atStartUp(*this);
}

std::optional<QString> ZoneProgramModel::writeCheck() const { return zoneWriteCheck(values_, profile_.zones()); }

void ZoneProgramModel::saveObject(TSimpleIniFile& ini) const { saveZoneSettings(ini, fields_, values_); }

void ZoneProgramModel::restoreObject(const TSimpleIniFile& ini) {
  // The section comes from the object number the model holds now, not from anything in the file.
  const QString section = transmitterSection(values_.objectNumber);
  // Everything is read before anything changes: a damaged file leaves the
  // values as they were.
  std::vector<int> read;
  read.reserve(fields_.size());
  // readZoneSetting can throw. In that case nothing below has run and values_ keeps its old
  // contents.
  for (const SettingField& field : fields_) read.push_back(readZoneSetting(ini, section, field));
  const QStringList keys = readZoneKeys(ini, section);
  // Then value by value, in the order of the rows, each with its handler.
  for (std::size_t i = 0; i < fields_.size(); ++i) edit([&](ZoneParameters& p) { fields_[i].set(p, read[i]); });
  // The keys are assigned directly, with no clamp or handler. mid() keeps the whole list when it
  // is shorter than kMaxKeys.
  values_.keys = keys.mid(0, kMaxKeys);
}

ComposeResult ZoneProgramModel::compose(const TransmitterTemplate& tpl) const {
  return composeZoneImage(tpl, profile_.variant, values_, events_);
}

void ZoneProgramModel::edit(const std::function<void(ZoneParameters&)>& change) {
  const ZoneParameters before = values_;
  change(values_);
  // Clamping comes before the handlers. A change that clamps back to the old value then looks
  // unchanged and triggers nothing.
  clampToForm(values_, profile_);
  runHandlers(before);
}

// The handler of the one control whose value changed.
void ZoneProgramModel::runHandlers(const ZoneParameters& before) {
  ZoneParameters& after = values_;
  // The chain is else-if, so one edit runs at most one handler. A change to NC1 or to a delay
  // takes precedence over the boxes below.
  if (before.normallyClosedZone(1) != after.normallyClosedZone(1) || before.armDelay != after.armDelay ||
      before.disarmDelay != after.disarmDelay) {
    runDelayRule();
  } else if (profile_.twoFrequencyZone != 0 && after.twoFrequency && !before.twoFrequency) {
    clearZoneEvents(after, profile_.twoFrequencyZone);
  } else if (profile_.doublerZone != 0 && after.doubler && !before.doubler) {
    clearZoneEvents(after, profile_.doublerZone);
  } else if (profile_.smsBox && after.sms && !before.sms) {
    // No autotest: the period that leaves the autotest record empty.
    after.autotestHours = 255;
    after.autotestMinutes = 59;
  }
}

// applyDelayChange edits values_ and also decides whether zone 1's siren controls are shown.
void ZoneProgramModel::runDelayRule() { zoneOneSirensShown_ = applyDelayChange(values_, profile_.delayRule); }

void ZoneProgramModel::setObjectNumber(int number) {
  edit([number](ZoneParameters& p) { p.objectNumber = number; });
}
void ZoneProgramModel::setStartCode(int code) {
  edit([code](ZoneParameters& p) { p.startCode = code; });
}
void ZoneProgramModel::setAutotestHours(int hours) {
  edit([hours](ZoneParameters& p) { p.autotestHours = hours; });
}
void ZoneProgramModel::setAutotestMinutes(int minutes) {
  edit([minutes](ZoneParameters& p) { p.autotestMinutes = minutes; });
}
void ZoneProgramModel::setDebounceMs(int ms) {
  edit([ms](ZoneParameters& p) { p.debounceMs = ms; });
}
void ZoneProgramModel::setIgnoreRepeat(bool on) {
  edit([on](ZoneParameters& p) { p.ignoreRepeat = on; });
}
void ZoneProgramModel::setRepeatCount(int count) {
  edit([count](ZoneParameters& p) { p.repeatCount = count; });
}
void ZoneProgramModel::setSirenSeconds(int seconds) {
  edit([seconds](ZoneParameters& p) { p.sirenSeconds = seconds; });
}
void ZoneProgramModel::setNormallyClosed(int zone, bool on) {
  edit([zone, on](ZoneParameters& p) { p.normallyClosedZone(zone) = on; });
}
void ZoneProgramModel::setAllDay(int zone, bool on) {
  edit([zone, on](ZoneParameters& p) { p.allDayZone(zone) = on; });
}
void ZoneProgramModel::setEvent(int slot, int index) {
  // Slot 1 is element 0. at() throws for slot 0 or a slot past the end, before anything is
  // assigned, so values_ stays unchanged.
  edit([slot, index](ZoneParameters& p) { p.slots.at(static_cast<std::size_t>(slot - 1)).event = index; });
}
void ZoneProgramModel::setSiren(int slot, bool on) {
  edit([slot, on](ZoneParameters& p) { p.slots.at(static_cast<std::size_t>(slot - 1)).siren = on; });
}
void ZoneProgramModel::setKeyContact(bool on) {
  edit([on](ZoneParameters& p) { p.keyContact = on; });
}
void ZoneProgramModel::setRedLedInArming(bool on) {
  edit([on](ZoneParameters& p) { p.redLedInArming = on; });
}
void ZoneProgramModel::setArmDelay(int seconds) {
  edit([seconds](ZoneParameters& p) { p.armDelay = seconds; });
}
void ZoneProgramModel::setDisarmDelay(int seconds) {
  edit([seconds](ZoneParameters& p) { p.disarmDelay = seconds; });
}
void ZoneProgramModel::setArmOnOpening(bool on) {
  edit([on](ZoneParameters& p) { p.armOnOpening = on; });
}
void ZoneProgramModel::setDisarmOnOpening(bool on) {
  edit([on](ZoneParameters& p) { p.disarmOnOpening = on; });
}
void ZoneProgramModel::setTwoFrequency(bool on) {
  // When the profile has no two-frequency zone, the call is ignored, so the flag cannot be set for
  // a form without the box.
  if (profile_.twoFrequencyZone != 0) edit([on](ZoneParameters& p) { p.twoFrequency = on; });
}
void ZoneProgramModel::setDoubler(bool on) {
  if (profile_.doublerZone != 0) edit([on](ZoneParameters& p) { p.doubler = on; });
}
void ZoneProgramModel::setSms(bool on) {
  if (profile_.smsBox) edit([on](ZoneParameters& p) { p.sms = on; });
}

ZoneOneListResult ZoneProgramModel::chooseZoneOneEvent(ZoneEdge edge, int index) {
  ZoneOneListResult result;
  // result is filled inside the lambda. Clamping and the handlers then still run on the changed
  // values.
  edit([&](ZoneParameters& p) { result = applyZoneOneListChange(p, edge, index, profile_.delayRule); });
  return result;
}

// Key list changes bypass edit(), so no clamping or handler applies to them.
KeyAddResult ZoneProgramModel::addKey(const QString& text) { return addKeyToList(values_.keys, text); }

void ZoneProgramModel::deleteKey(int index) {
  // An index outside the list is ignored rather than rejected.
  if (index >= 0 && index < values_.keys.size()) values_.keys.removeAt(index);
}

void ZoneProgramModel::clearKeys() { values_.keys.clear(); }

bool ZoneProgramModel::zoneShown(int zone) const {
  // A zone is hidden when it is the two-frequency zone with that flag on, or the doubler zone with
  // the doubler on. For example, with twoFrequencyZone 4 and twoFrequency set, zoneShown(4) is
  // false.
  return !(profile_.twoFrequencyZone == zone && values_.twoFrequency) &&
         !(profile_.doublerZone == zone && values_.doubler);
}

void zoneOneDelayRuleAtStartUp(ZoneProgramModel& model) { model.runDelayRule(); }

}  // namespace tx
