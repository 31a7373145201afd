#pragma once
// What one accepted edit changed: the bytes of the memory image (old and
// new), the model's fields beside the image, and the state of the rows it
// touched (shown text, read-only, disabled look, visibility), together with
// the dependent-row refresh it armed. The inspector host makes a record at
// its edit boundary and applies one backwards (undo) or forwards (redo).
//
// A record only holds differences; one whose edit ended where it began is
// empty. Two records of one row made one after the other merge into one.
#include "MemoryImage.h"
#include "ModelFields.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quellor {

class ParameterRow;
class ParameterTree;
class TDevices;

struct ByteChange {
  ImagePart part = ImagePart::Rom;
  int address = 0;
  std::uint8_t before = 0;
  std::uint8_t after = 0;
};

// What a row shows beyond its fixed place in the tree.
struct RowState {
  QString text;
  bool readOnly = false;
  bool categoryStyle = false;
  bool visible = true;
  friend bool operator==(const RowState&, const RowState&) = default;
};

struct RowStateChange {
  int index = 0;  // the row's creation index
  RowState before;
  RowState after;
};

struct FieldChange {
  QString name;
  std::int64_t before = 0;
  std::int64_t after = 0;
};

class EditRecord {
 public:
  QString rowName;  // the edited row, as the inspector names it
  QString caption;  // its caption, which names the step for the user
  std::vector<ByteChange> bytes;
  std::vector<FieldChange> fields;
  std::vector<RowStateChange> rows;
  int refreshTag = 0;  // the dependent-row refresh the edit armed; 0 for none
  int inspector = 0;   // which inspector of the host the rows belong to

  // Nothing changed: the edit ended where it began.
  bool empty() const { return bytes.empty() && fields.empty() && rows.empty(); }

  // Makes this record, taken right after earlier, span both edits: each
  // byte, field and row keeps its state before earlier and its state after
  // this one; what ends as it began is dropped.
  void mergeEarlier(const EditRecord& earlier);

  // Adds the row changes made after the edit in its name (the dependent-row
  // refresh it armed): a row already in the record keeps its old state.
  void addLaterRowChanges(const std::vector<RowStateChange>& later);
};

// --- Taking records --------------------------------------------------------

RowState rowState(const ParameterRow& row);
// Sets what differs; the row reports each change to its tree.
void setRowState(ParameterRow& row, const RowState& state);

// The state of every row of tree in creation order; empty without a tree.
std::vector<RowState> rowStates(const ParameterTree* tree);

// Everything an edit can change, taken before and after it.
struct EditSnapshot {
  MemoryImage image;
  ModelFieldValues fields;
  std::vector<RowState> rows;

  EditSnapshot(const TDevices& device, const ParameterTree* tree);
};

std::vector<ByteChange> byteChanges(const MemoryImage& before, const MemoryImage& after);
std::vector<FieldChange> fieldChanges(const ModelFieldValues& before, const ModelFieldValues& after);
// Rows added between the two states (none are, once a tree is shown) count
// as unchanged.
std::vector<RowStateChange> rowChanges(const std::vector<RowState>& before, const std::vector<RowState>& after);

// A record of the differences between two snapshots.
std::shared_ptr<EditRecord> recordBetween(const EditSnapshot& before, const EditSnapshot& after);

}  // namespace quellor
