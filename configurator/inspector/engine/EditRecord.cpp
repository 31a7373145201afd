#include "EditRecord.h"

#include "Devices.h"
#include "ParameterTree.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace quellor {

namespace {

// Lays later changes over earlier ones: a key in both keeps the earlier
// before and takes the later after; changes that end as they began go.
template <class Change, class Key, class Same>
std::vector<Change> laidOver(const std::vector<Change>& earlier, const std::vector<Change>& later, Key key,
                             Same same) {
  std::map<decltype(key(earlier.front())), Change> merged;
  for (const Change& c : earlier) merged.emplace(key(c), c);
  for (const Change& c : later) {
    auto [at, inserted] = merged.emplace(key(c), c);
    if (!inserted) at->second.after = c.after;
  }
  std::vector<Change> result;
  for (auto& [k, c] : merged)
    if (!same(c.before, c.after)) result.push_back(std::move(c));
  return result;
}

auto byteKey(const ByteChange& c) { return std::make_pair(static_cast<int>(c.part), c.address); }
auto fieldKey(const FieldChange& c) { return c.name; }
auto rowKey(const RowStateChange& c) { return c.index; }
const auto equal = [](const auto& a, const auto& b) { return a == b; };

}  // namespace

void EditRecord::mergeEarlier(const EditRecord& earlier) {
  bytes = laidOver(earlier.bytes, bytes, byteKey, equal);
  fields = laidOver(earlier.fields, fields, fieldKey, equal);
  rows = laidOver(earlier.rows, rows, rowKey, equal);
  if (refreshTag == 0) refreshTag = earlier.refreshTag;
}

void EditRecord::addLaterRowChanges(const std::vector<RowStateChange>& later) {
  rows = laidOver(rows, later, rowKey, equal);
}

RowState rowState(const ParameterRow& row) {
  return {row.text(), row.readOnly(), row.categoryStyle(), row.visible()};
}

void setRowState(ParameterRow& row, const RowState& state) {
  row.setText(state.text);
  row.setReadOnly(state.readOnly);
  row.setCategoryStyle(state.categoryStyle);
  row.setVisible(state.visible);
}

std::vector<RowState> rowStates(const ParameterTree* tree) {
  std::vector<RowState> states;
  if (!tree) return states;
  states.reserve(static_cast<std::size_t>(tree->rowCount()));
  for (int i = 0; i < tree->rowCount(); ++i) states.push_back(rowState(tree->row(i)));
  return states;
}

EditSnapshot::EditSnapshot(const TDevices& device, const ParameterTree* tree)
    : image(device.Image), fields(readModelFields(device)), rows(rowStates(tree)) {}

std::vector<ByteChange> byteChanges(const MemoryImage& before, const MemoryImage& after) {
  std::vector<ByteChange> changes;
  for (const ImagePart part : {ImagePart::Rom, ImagePart::Eep}) {
    const auto& a = before.part(part);
    const auto& b = after.part(part);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) changes.push_back({part, static_cast<int>(i), a[i], b[i]});
  }
  return changes;
}

std::vector<FieldChange> fieldChanges(const ModelFieldValues& before, const ModelFieldValues& after) {
  std::vector<FieldChange> changes;
  for (const ModelFieldValue& b : after) {
    const auto a = std::find_if(before.begin(), before.end(), [&](const ModelFieldValue& v) { return v.name == b.name; });
    if (a != before.end() && a->value != b.value) changes.push_back({b.name, a->value, b.value});
  }
  return changes;
}

std::vector<RowStateChange> rowChanges(const std::vector<RowState>& before, const std::vector<RowState>& after) {
  std::vector<RowStateChange> changes;
  const std::size_t n = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < n; ++i)
    if (!(before[i] == after[i])) changes.push_back({static_cast<int>(i), before[i], after[i]});
  return changes;
}

std::shared_ptr<EditRecord> recordBetween(const EditSnapshot& before, const EditSnapshot& after) {
  auto record = std::make_shared<EditRecord>();
  record->bytes = byteChanges(before.image, after.image);
  record->fields = fieldChanges(before.fields, after.fields);
  record->rows = rowChanges(before.rows, after.rows);
  return record;
}

}  // namespace quellor
