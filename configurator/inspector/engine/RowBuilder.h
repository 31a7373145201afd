#pragma once
// Creates the rows of one inspector while LoadParameters builds it: each row
// hangs as the last child of its parent category and shows the value its
// encoding decodes from the memory image. It also advances the status-bar
// progress bar after each group of rows.
#include "Encodings.h"
#include "MapParameters.h"
#include "ParameterTree.h"

#include "core/ProgressSink.h"

namespace quellor {

class TDevices;

class RowBuilder {
 public:
  RowBuilder(ParameterTree& tree, TDevices& device, suite::ProgressSink& progress);

  ParameterTree& tree() { return tree_; }
  TDevices& device() { return device_; }
  const Bytes& rom() const;

  // Pick rows are list-only with five visible items unless set otherwise.
  void setPickStyle(bool listOnly, int dropDownRows);

  // A category: read-only, in category style.
  ParameterRow* category(ParameterRow* parent, const QString& name, const QString& caption);
  ParameterRow* pick(ParameterRow* parent, const QString& name, const QString& caption, const QStringList& items,
                     const QString& text);
  // A check row shows "1" (checked) or "0" (unchecked).
  ParameterRow* check(ParameterRow* parent, const QString& name, const QString& caption, const QString& text);

  ParameterRow* category(ParameterRow* parent, const Category& c) { return category(parent, c.name, c.caption); }

  // A row decoded through an encoding of the ROM image: a check row for the
  // check encodings, a pick row with the encoding's items for the others.
  ParameterRow* add(ParameterRow* parent, const QString& name, const QString& caption, const Encoding& e);
  // The row of a parameter, with its look.
  ParameterRow* row(ParameterRow* parent, const Param& p);
  // The rows of a family, in number order.
  void rows(ParameterRow* parent, const Numbered& family);

  // Advances the progress bar (kept within 0..100).
  void advance(int by = 1);
  int position() const { return position_; }

 private:
  ParameterTree& tree_;
  TDevices& device_;
  suite::ProgressSink& progress_;
  bool listOnly_ = true;
  int dropDownRows_ = 5;
  int position_ = 0;
};

}  // namespace quellor
