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
  RowFields fields;
  fields.kind = RowKind::Category;
  fields.name = name;
  fields.caption = caption;
  fields.readOnly = true;
  fields.categoryStyle = true;
  return &tree_.add(parent, std::move(fields));
}

ParameterRow* RowBuilder::pick(ParameterRow* parent, const QString& name, const QString& caption,
                               const QStringList& items, const QString& text) {
  RowFields fields;
  fields.kind = RowKind::Pick;
  fields.name = name;
  fields.caption = caption;
  fields.text = text;
  fields.items = items;
  fields.listOnly = listOnly_;
  fields.dropDownRows = dropDownRows_;
  return &tree_.add(parent, std::move(fields));
}

ParameterRow* RowBuilder::check(ParameterRow* parent, const QString& name, const QString& caption,
                                const QString& text) {
  RowFields fields;
  fields.kind = RowKind::Check;
  fields.name = name;
  fields.caption = caption;
  fields.text = text;
  return &tree_.add(parent, std::move(fields));
}

ParameterRow* RowBuilder::add(ParameterRow* parent, const QString& name, const QString& caption, const Encoding& e) {
  if (isCheck(e)) return check(parent, name, caption, show(e, rom()));
  return pick(parent, name, caption, itemsOf(e), show(e, rom()));
}

ParameterRow* RowBuilder::row(ParameterRow* parent, const Param& p) {
  ParameterRow* r = add(parent, p.name, p.caption, p.encoding);
  switch (p.look) {
    case Look::Normal: break;
    case Look::Hidden: r->setVisible(false); break;
    case Look::ReadOnly: r->setReadOnly(true); break;
    case Look::Disabled: r->setCategoryStyle(true); break;
  }
  return r;
}

void RowBuilder::rows(ParameterRow* parent, const Numbered& family) {
  for (int n = family.first; n <= family.last; ++n) row(parent, family.at(n));
}

void RowBuilder::advance(int by) {
  position_ = std::clamp(position_ + by, 0, 100);
  progress_.setProgressPosition(position_);
}

}  // namespace quellor
