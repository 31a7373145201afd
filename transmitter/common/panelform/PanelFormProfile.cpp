#include "PanelFormProfile.h"

#include "TxEventList.h"
#include "TxProgramTable.h"

#include <algorithm>

namespace tx {
namespace {

constexpr int kFirstObject = 1001;
constexpr int kLastObject = 32000;

int clamp(int value, int low, int high) { return std::clamp(value, low, high); }

// Fixed parts of the code layout: times, zone-use and flag bytes, start
// code, own number; the four power codes, the 255 class bytes and the 0x00.
constexpr int kCodeHead = 8;
constexpr int kCodeFixedTail = 4 + 255 + 1;
constexpr int kRecordBlock = 1270;

}  // namespace

int PanelFormProfile::blockLength() const {
  if (layout == PanelLayout::Record) return kRecordBlock;
  const int marks = 1 + zones + code.markZeros + code.partitionSlots;
  return kCodeHead + 2 * zones + code.zoneObjectGap + 2 * code.partitionSlots + 2 * zones + code.eventCodeGap +
         kCodeFixedTail + marks;
}

PanelParameters panelFormDefaults(const PanelFormProfile& profile) {
  PanelParameters p;
  p.zoneObjects.fill(p.objectNumber);
  for (int k = 1; k <= PanelParameters::kMaxPartitions; ++k)
    p.partitionObject(k) = profile.objects.ascendingDefaults ? kFirstObject + k - 1 : kFirstObject;
  p.partitionOn.fill(true);
  p.doubler = profile.doubler.designDefault;
  p.sms = profile.sms.designDefault;
  p.power = profile.power.designDefault;
  p.zoneRestore = profile.zoneRestore.designDefault;
  p.command1 = profile.command1.designDefault;
  return p;
}

void clampToPanelForm(PanelParameters& p, const PanelFormProfile& profile) {
  p.startCode = clamp(p.startCode, 1, 7);
  p.objectNumber = clamp(p.objectNumber, kFirstObject, kLastObject);
  p.autotestHours = clamp(p.autotestHours, 0, 255);
  p.autotestMinutes = clamp(p.autotestMinutes, 0, 59);
  p.debounceMs = clamp(p.debounceMs, 0, 5000);
  for (int& index : p.events)
    if (index < 0 || index >= TxEventList::kSize) index = 0;
  for (int& number : p.zoneObjects) number = clamp(number, kFirstObject, kLastObject);
  for (int& number : p.partitionObjects) number = clamp(number, kFirstObject, kLastObject);
  // What the form has no control for keeps its fresh value.
  if (!profile.objects.boxes) p.partitionOn.fill(true);
  if (!profile.transmissionMode) p.mode = {};
  p.twoFrequency = profile.transmissionMode && p.twoFrequency && p.mode.broadcast;
  if (!profile.doubler.present()) p.doubler = false;
  // The doubler takes zone 3's input: no event can be left on it, not even
  // from a file that says both.
  if (p.doubler) p.closing(PanelFormProfile::kDoublerZone) = p.opening(PanelFormProfile::kDoublerZone) = 0;
  if (!profile.sms.present()) p.sms = false;
  if (!profile.power.present()) p.power = false;
  if (!profile.zoneRestore.present()) p.zoneRestore = false;
  if (!profile.command1.present()) p.command1 = false;
  if (!profile.panelChoice) p.spectra = false;
  // The Spectra SP-5500 has two partitions: the others stay unchecked while
  // it is chosen, even when "Восст." reads them checked.
  if (p.spectra)
    for (int k = PanelFormProfile::kSpectraPartitions + 1; k <= PanelParameters::kMaxPartitions; ++k)
      p.partitionOn[static_cast<std::size_t>(k - 1)] = false;
}

QString panelReadyCaption(const TxProgramInfo& program, const PanelParameters& p) {
  const PanelFormProfile& profile = *program.panelForm();
  QString caption = QString::fromUtf16(p.spectra && profile.spectraCaption ? profile.spectraCaption : program.caption);
  if (p.minVody && program.readsMinVody && program.minVodySuffix) caption += QString::fromUtf16(program.minVodySuffix);
  const QString version = captionVersionText(program);
  if (!version.isEmpty()) caption += QStringLiteral("  V") + version;
  return caption;
}

}  // namespace tx
