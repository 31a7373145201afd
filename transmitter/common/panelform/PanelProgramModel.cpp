/*
 * Holds a panel form's values and routes every change through edit. The change is made on values_,
 * clampToPanelForm brings it back within what the controls allow, and runHandlers compares the
 * result with the earlier copy to run the handler of the control that changed. The setters and
 * restoreObject change values_ this way; commonSettingsRead sets "МинВоды" directly. Saving, the
 * checks, the image and the caption read values_ together with the profile and event list fixed at
 * construction. restoreObject depends on readPanelSettings failing before any value is applied.
 */
#include "PanelProgramModel.h"

#include "PanelChecks.h"
#include "PanelFormProfile.h"
#include "PanelImage.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "TxProgramTable.h"

namespace tx {

// profile_ refers to the program's profile object, which must outlive the model. values_ is built
// after profile_ because members are initialized in declaration order, so panelFormDefaults
// already sees the bound profile.
PanelProgramModel::PanelProgramModel(const TxProgramInfo& program)
    : TxProgramModel(program),
      profile_(*program.panelForm()),
      events_(TxEventList::withChanges(program.eventChanges.value())),
      fields_(panelSettingFields(profile_)),
      values_(panelFormDefaults(profile_)) {}

void PanelProgramModel::commonSettingsRead(const CommonSettings& common) {
  // The switch counts only for programs that read it. No clamping or handlers run for this change.
  values_.minVody = program().readsMinVody && common.minVody;
}

std::optional<QString> PanelProgramModel::writeCheck() const { return panelWriteCheck(values_, profile_); }

void PanelProgramModel::saveObject(TSimpleIniFile& ini) const { savePanelSettings(ini, fields_, values_); }

void PanelProgramModel::restoreObject(const TSimpleIniFile& ini) {
  // Everything is read before anything changes: a damaged file leaves the
  // values as they were. Then value by value, in the order of the keys,
  // each with its control's handler.
  const std::vector<int> read = readPanelSettings(ini, fields_, values_.objectNumber);
  // Each key gets its own edit, so handlers fire as they would for the user. The SMS key follows
  // TimeTestHour and TimeTestMin, so a file that turns SMS on from off ends with a 255:59 period
  // whatever times it holds.
  for (std::size_t i = 0; i < fields_.size(); ++i) edit([&](PanelParameters& p) { fields_[i].set(p, read[i]); });
}

ComposeResult PanelProgramModel::compose(const TransmitterTemplate& tpl) const {
  return composePanelImage(tpl, profile_, values_, events_);
}

void PanelProgramModel::edit(const std::function<void(PanelParameters&)>& change) {
  // The copy lets runHandlers tell which control changed. Clamping runs first, so handlers see
  // values already in range, with zone 3 emptied by the doubler.
  const PanelParameters before = values_;
  change(values_);
  clampToPanelForm(values_, profile_);
  runHandlers(before);
}

// The handler of the one control whose value changed. (What the doubler
// does to zone 3 and the Spectra choice to partitions 3-8 holds always and
// is kept by clampToPanelForm.)
void PanelProgramModel::runHandlers(const PanelParameters& before) {
  PanelParameters& after = values_;
  // The own-number handler takes precedence over the SMS one. Changing 1001 to 1005 sets all eight
  // zone numbers to 1005, zones the form hides included. Restoring never reaches this branch,
  // since no settings key holds the own number.
  if (after.objectNumber != before.objectNumber) {
    after.zoneObjects.fill(after.objectNumber);
  } else if (after.sms && !before.sms) {
    // No autotest: the period the transmitter takes for none.
    after.autotestHours = 255;
    // Runs only when SMS goes from off to on; turning SMS off leaves the period as it is.
    after.autotestMinutes = 59;
  }
}

bool PanelProgramModel::zoneShown(int zone) const {
  // Zones past zonesShown are hidden, and zone 3 is hidden while a profile's doubler box is
  // checked.
  if (zone > profile_.zonesShown) return false;
  return !(zone == PanelFormProfile::kDoublerZone && profile_.doubler.present() && values_.doubler);
}

bool PanelProgramModel::partitionShown(int partition) const {
  // Does not compare against the profile's partition count.
  return !(values_.spectra && partition > PanelFormProfile::kSpectraPartitions);
}

QString PanelProgramModel::readyCaption() const { return panelReadyCaption(program(), values_); }

void PanelProgramModel::setObjectNumber(int number) {
  edit([number](PanelParameters& p) { p.objectNumber = number; });
}
void PanelProgramModel::setStartCode(int code) {
  edit([code](PanelParameters& p) { p.startCode = code; });
}
void PanelProgramModel::setAutotestHours(int hours) {
  edit([hours](PanelParameters& p) { p.autotestHours = hours; });
}
void PanelProgramModel::setAutotestMinutes(int minutes) {
  edit([minutes](PanelParameters& p) { p.autotestMinutes = minutes; });
}
void PanelProgramModel::setDebounceMs(int ms) {
  edit([ms](PanelParameters& p) { p.debounceMs = ms; });
}
void PanelProgramModel::setIgnoreRepeat(bool on) {
  edit([on](PanelParameters& p) { p.ignoreRepeat = on; });
}
void PanelProgramModel::setEvent(int slot, int index) {
  // A slot outside 1..2Z is ignored, with no change and no handler.
  if (slot < 1 || slot > 2 * profile_.zones) return;
  edit([slot, index](PanelParameters& p) { p.events[std::size_t(slot - 1)] = index; });
}
void PanelProgramModel::setZoneObject(int zone, int number) {
  if (zone < 1 || zone > profile_.zones) return;
  edit([zone, number](PanelParameters& p) { p.zoneObject(zone) = number; });
}
void PanelProgramModel::setPartitionObject(int partition, int number) {
  if (partition < 1 || partition > profile_.partitions()) return;
  edit([partition, number](PanelParameters& p) { p.partitionObject(partition) = number; });
}
void PanelProgramModel::setPartitionOn(int partition, bool on) {
  if (partition < 1 || partition > profile_.partitions()) return;
  edit([partition, on](PanelParameters& p) { p.partitionOn[std::size_t(partition - 1)] = on; });
}
void PanelProgramModel::setBroadcast() {
  // Each mode button sets all three values, so exactly one is chosen. Only a restored file can
  // leave none chosen.
  edit([](PanelParameters& p) { p.mode = {.broadcast = true, .alone = false, .gsm = false}; });
}
void PanelProgramModel::setAlone() {
  edit([](PanelParameters& p) { p.mode = {.broadcast = false, .alone = true, .gsm = false}; });
}
void PanelProgramModel::setGsm() {
  edit([](PanelParameters& p) { p.mode = {.broadcast = false, .alone = false, .gsm = true}; });
}
void PanelProgramModel::setTwoFrequency(bool on) {
  edit([on](PanelParameters& p) { p.twoFrequency = on; });
}
void PanelProgramModel::setDoubler(bool on) {
  edit([on](PanelParameters& p) { p.doubler = on; });
}
void PanelProgramModel::setSms(bool on) {
  edit([on](PanelParameters& p) { p.sms = on; });
}
void PanelProgramModel::setPower(bool on) {
  edit([on](PanelParameters& p) { p.power = on; });
}
void PanelProgramModel::setZoneRestore(bool on) {
  edit([on](PanelParameters& p) { p.zoneRestore = on; });
}
void PanelProgramModel::setCommand1(bool on) {
  edit([on](PanelParameters& p) { p.command1 = on; });
}
void PanelProgramModel::setSpectra(bool on) {
  edit([on](PanelParameters& p) { p.spectra = on; });
}

}  // namespace tx
