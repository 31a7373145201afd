#include "RowBuilder.h"

#include "Devices.h"

#include <algorithm>

namespace quellor {

RowBuilder::RowBuilder(ParameterTree& tree, TDevices& device, suite::ProgressSink& progress)
    : tree_(tree), device_(device), progress_(progress) {}

const Bytes& RowBuilder::rom() const { return device_.Image.rom; }

void RowBuilder::setPickStyle(bool listOnly, int dropDownRows) {
  listOnly_ = listOnly;
  dropDownRows_ = dropDownRows;
}

ParameterRow* RowBuilder::category(ParameterRow* parent, const QString& name, const QString& caption) {
  RowSpec spec;
  spec.kind = RowKind::Category;
  spec.name = name;
  spec.caption = caption;
  spec.readOnly = true;
  spec.categoryStyle = true;
  return &tree_.add(parent, std::move(spec));
}

ParameterRow* RowBuilder::pick(ParameterRow* parent, const QString& name, const QString& caption,
                               const QStringList& items, const QString& text) {
  RowSpec spec;
  spec.kind = RowKind::Pick;
  spec.name = name;
  spec.caption = caption;
  spec.text = text;
  spec.items = items;
  spec.listOnly = listOnly_;
  spec.dropDownRows = dropDownRows_;
  return &tree_.add(parent, std::move(spec));
}

ParameterRow* RowBuilder::check(ParameterRow* parent, const QString& name, const QString& caption,
                                const QString& text) {
  RowSpec spec;
  spec.kind = RowKind::Check;
  spec.name = name;
  spec.caption = caption;
  spec.text = text;
  return &tree_.add(parent, std::move(spec));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption, const BitChoice& e) {
  return pick(parent, name, caption, e.items, e.show(rom()));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption, const BitCheck& e) {
  return check(parent, name, caption, e.show(rom()));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption,
                              const IndexedChoice& e) {
  return pick(parent, name, caption, e.items, e.show(rom()));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption,
                              const NumberChoice& e) {
  return pick(parent, name, caption, e.items(), e.show(rom()));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption,
                              const NumberWithSpecial& e) {
  return pick(parent, name, caption, e.items, e.show(rom()));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption,
                              const PresenceCheck& e) {
  return check(parent, name, caption, e.show(rom()));
}

void RowBuilder::advance(int by) {
  position_ = std::clamp(position_ + by, 0, 100);
  progress_.setProgressPosition(position_);
}

}  // namespace quellor
