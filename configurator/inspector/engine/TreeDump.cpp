#include "TreeDump.h"

#include "ParameterTree.h"

#include <QStringList>

#include <algorithm>

namespace quellor {
namespace {

// The text between double quotes, one line whatever it holds.
QString quoted(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'"': out += QLatin1String("\\\""); break;
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
          out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += u'"';
  return out;
}

// Names are identifiers; one that is empty or holds a space or a quote is
// quoted so that the line still splits at the right place.
QString nameField(const QString& name) {
  const bool plain = !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) {
    return c.isSpace() || c == u'"' || c == u'\\' || c.unicode() < 0x20;
  });
  return plain ? name : quoted(name);
}

}  // namespace

QString treeDumpLine(const ParameterRow& row, int depth) {
  QStringList fields;
  fields << nameField(row.name()) << rowKindName(row.kind()) << quoted(row.caption());
  if (row.isCategory()) {
    if (!row.text().isEmpty()) fields << QStringLiteral("=") << quoted(row.text());
    if (!row.readOnly()) fields << QStringLiteral("editable");
    if (!row.categoryStyle()) fields << QStringLiteral("plain");
  } else {
    fields << QStringLiteral("=") << quoted(row.text());
  }
  if (row.kind() == RowKind::Pick || !row.items().isEmpty()) {
    QString items = QStringLiteral("items=%1").arg(row.items().size());
    if (!row.items().isEmpty()) items += u' ' + quoted(row.items().first()) + QLatin1String("..") + quoted(row.items().last());
    fields << items;
  }
  if (row.listOnly()) fields << QStringLiteral("list-only");
  if (row.dropDownRows() != 0) fields << QStringLiteral("drop-down=%1").arg(row.dropDownRows());
  if (!row.editMask().isEmpty()) fields << QStringLiteral("mask=") + quoted(row.editMask());
  if (row.maxLength() != 0) fields << QStringLiteral("max-length=%1").arg(row.maxLength());
  if (!row.isCategory() && row.readOnly()) fields << QStringLiteral("read-only");
  if (!row.visible()) fields << QStringLiteral("hidden");
  if (row.disabledLook()) fields << QStringLiteral("disabled");
  return QString(2 * depth, u' ') + fields.join(u' ');
}

QString treeDump(const ParameterTree& tree) {
  QString out;
  tree.forEachInDisplayOrder([&out](const ParameterRow& row, int depth) {
    out += treeDumpLine(row, depth);
    out += u'\n';
  });
  return out;
}

}  // namespace quellor
