#include "RuleFootprint.h"

#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "Devices.h"
#include "FactoryImageStore.h"
#include "InspectorHost.h"
#include "InspectorWindow.h"
#include "ModelCatalogue.h"
#include "ParameterTree.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace quellor {
namespace {

// The values a row is tried with.
QStringList probes(const ParameterRow& row) {
  switch (row.kind()) {
    case RowKind::Pick: return row.items();
    case RowKind::Check: return {QStringLiteral("1"), QStringLiteral("0")};
    case RowKind::Text:
    case RowKind::Mask: return {row.text(), QStringLiteral("1"), QStringLiteral("0")};
    case RowKind::Category: break;
  }
  return {};
}

using Changes = std::map<std::pair<ImagePart, int>, std::uint8_t>;

// Adds the bits in which now differs from before to changed (one entry per
// byte). An edit changes a few bytes of many thousand: blocks are compared
// whole and only a differing block byte by byte.
void collectChanges(ImagePart part, const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now,
                    Changes& changed) {
  constexpr std::size_t kBlock = 256;
  if (before.size() != now.size()) return;
  for (std::size_t start = 0; start < now.size(); start += kBlock) {
    const std::size_t end = std::min(now.size(), start + kBlock);
    if (std::memcmp(before.data() + start, now.data() + start, end - start) == 0) continue;
    for (std::size_t a = start; a < end; ++a)
      if (const std::uint8_t diff = before[a] ^ now[a]; diff != 0) changed[{part, static_cast<int>(a)}] |= diff;
  }
}

// target := the complement of source (same sizes).
void complementOf(const std::vector<std::uint8_t>& source, std::vector<std::uint8_t>& target) {
  target.resize(source.size());
  std::size_t a = 0;
  for (; a + sizeof(std::uint64_t) <= source.size(); a += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, source.data() + a, sizeof word);
    word = ~word;
    std::memcpy(target.data() + a, &word, sizeof word);
  }
  for (; a < source.size(); ++a) target[a] = static_cast<std::uint8_t>(~source[a]);
}

// A new configuration of a model built on factory images given here.
struct Scratch {
  InMemoryImageStore images;
  HeadlessInspectorWindow window;
  InspectorHost host{window};
  std::unique_ptr<TDevices> device;
  std::unique_ptr<TInsDevices> builder;

  // Loads the model; false when its map cannot be built.
  bool load(ModelId id, const QByteArray& rom, const QByteArray& eep) {
    const ModelInfo& model = modelInfo(id);
    images.put(QString::fromLatin1(model.romImage), rom);
    if (model.eepImage) images.put(QString::fromLatin1(model.eepImage), eep);
    device = createDevice(id, DeviceContext{nullptr, &images, nullptr});
    builder = createBuilder(id);
    try {
      return device && builder && builder->LoadParameters(host, *device) >= 0 && host.inspector();
    } catch (...) {
      return false;
    }
  }
  ~Scratch() { host.closeInspector(); }
};

// Factory images in which byte a is 0xFF when bit k of a is set, else 0x00
// (k < 0: every byte 0xFF). Across k = -1 .. 15 any two bytes differ in every
// bit in some image, and every byte is 0x00 in one and 0xFF in another, so a
// load step that copies one byte into another or sets a byte shows in one of
// them.
QByteArray addressPattern(std::size_t size, int k) {
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  for (std::size_t a = 0; a < size; ++a)
    if (k < 0 || (a >> k) & 1U) bytes[static_cast<qsizetype>(a)] = '\xFF';
  return bytes;
}

}  // namespace

RuleFootprint::RuleFootprint(ModelId id) {
  const FamilyInfo& family = familyInfo(modelInfo(id).family);
  area_.rom.assign(family.romSize, 0);
  area_.eep.assign(family.eepSize, 0);

  // What the load steps write (a byte kept equal to another): the model is
  // loaded from each pattern and every bit that differs from it counts.
  for (int k = -1; (std::size_t{1} << std::max(k, 0)) < std::max(family.romSize, family.eepSize); ++k) {
    Scratch patterned;
    const QByteArray rom = addressPattern(family.romSize, k), eep = addressPattern(family.eepSize, k);
    if (!patterned.load(id, rom, eep)) continue;  // a map that cannot be built on it writes nothing
    Changes loaded;
    collectChanges(ImagePart::Rom, std::vector<std::uint8_t>(rom.begin(), rom.end()), patterned.device->Image.rom, loaded);
    collectChanges(ImagePart::Eep, std::vector<std::uint8_t>(eep.begin(), eep.end()), patterned.device->Image.eep, loaded);
    for (const auto& [at, mask] : loaded) area_.part(at.first).at(static_cast<std::size_t>(at.second)) |= mask;
  }

  // The rows' edits, on blank factory images: what the rules write does not
  // depend on the firmware, and a model whose images are missing still has
  // its map.
  Scratch blank;
  if (!blank.load(id, QByteArray(static_cast<qsizetype>(family.romSize), '\0'),
                  QByteArray(static_cast<qsizetype>(family.eepSize), '\0')))
    return;
  TDevices* const device = blank.device.get();
  TInsDevices* const builder = blank.builder.get();
  InspectorHost& host = blank.host;
  const ParameterTree& tree = *host.inspector();
  // Scratch copies of the image, kept across values so that copying reuses
  // their storage.
  MemoryImage before = device->Image;
  MemoryImage kept = device->Image;
  for (int i = 0; i < tree.rowCount(); ++i) {
    const ParameterRow& row = tree.row(i);
    // A later row of the same name is never reached by an edit.
    const QString key = row.name().toLower();
    if (row.isCategory() || rows_.contains(key)) continue;
    Changes changed;
    // The values are stored into the image as the edits so far left it,
    // then once more into its complement, so that a bit a value writes
    // shows as a change whatever it held before (a forced bit that already
    // had its forced value). The complement is undone.
    auto store = [&](const QString& value) {
      before = device->Image;
      try {
        (void)builder->SetParameter(row.name(), value, *device, host);
      } catch (...) {
        // A value the map cannot take writes nothing that counts; the
        // comparison sees whatever it did write.
      }
      collectChanges(ImagePart::Rom, before.rom, device->Image.rom, changed);
      collectChanges(ImagePart::Eep, before.eep, device->Image.eep, changed);
    };
    const QStringList values = probes(row);
    for (const QString& value : values) store(value);
    std::swap(kept, device->Image);
    complementOf(kept.rom, device->Image.rom);
    complementOf(kept.eep, device->Image.eep);
    for (const QString& value : values) store(value);
    std::swap(kept, device->Image);
    std::vector<WrittenBits>& bits = rows_[key];
    for (const auto& [at, mask] : changed) {
      bits.push_back({at.first, at.second, mask});
      area_.part(at.first).at(static_cast<std::size_t>(at.second)) |= mask;
    }
  }
}

std::vector<WrittenBits> RuleFootprint::rowBits(const QString& rowName) const {
  return rows_.value(rowName.toLower());
}

const RuleFootprint& ruleFootprint(ModelId id) {
  static std::array<std::once_flag, kModelCount> once;
  static std::array<std::unique_ptr<RuleFootprint>, kModelCount> footprints;
  const auto i = static_cast<std::size_t>(id);
  std::call_once(once.at(i), [&] { footprints[i] = std::make_unique<RuleFootprint>(id); });
  return *footprints[i];
}

}  // namespace quellor
