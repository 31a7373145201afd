#include "DiffCommand.h"

#include "OpenedConfiguration.h"
#include "StreamPrompt.h"

#include "Devices.h"
#include "ParameterTree.h"
#include "RuleFootprint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace quellor {

namespace {

int usage(QTextStream& err, const QString& message) {
  err << message << Qt::endl << QStringLiteral("Справка: quellor-cli diff --help") << Qt::endl;
  return kDiffError;
}

QStringList pathOf(const ParameterRow& row) {
  QStringList path;
  for (const ParameterRow* r = &row; r; r = r->parent()) path.prepend(r->caption());
  return path;
}

// The row of second that stands for the row of first: the one at the same
// place when the two trees were built alike, else the first of its name.
const ParameterRow* counterpart(const ParameterRow& row, const ParameterTree& second) {
  if (row.index() < second.rowCount()) {
    const ParameterRow& same = second.row(row.index());
    if (same.name() == row.name()) return &same;
  }
  return second.find(row.name());
}

}  // namespace

std::vector<RowDifference> rowDifferences(const ParameterTree& first, const ParameterTree& second) {
  std::vector<RowDifference> differences;
  first.forEachInDisplayOrder([&](const ParameterRow& row, int) {
    if (row.isCategory()) return;
    const ParameterRow* other = counterpart(row, second);
    const QString otherText = other ? other->text() : QString();
    if (row.text() != otherText) differences.push_back({&row, pathOf(row), row.text(), otherText});
  });
  return differences;
}

std::vector<ByteDifference> hiddenByteDifferences(ModelId id, const MemoryImage& first, const MemoryImage& second,
                                                  const std::vector<RowDifference>& rows) {
  // The bits the differing rows account for.
  ParameterArea shown{std::vector<std::uint8_t>(first.rom.size(), 0), std::vector<std::uint8_t>(first.eep.size(), 0)};
  const RuleFootprint& footprint = ruleFootprint(id);
  for (const RowDifference& d : rows)
    for (const WrittenBits& bits : footprint.rowBits(d.row->name())) {
      std::vector<std::uint8_t>& part = shown.part(bits.part);
      if (static_cast<std::size_t>(bits.address) < part.size()) part[static_cast<std::size_t>(bits.address)] |= bits.mask;
    }
  std::vector<ByteDifference> differences;
  for (const ImagePart p : {ImagePart::Rom, ImagePart::Eep}) {
    const std::vector<std::uint8_t>& a = first.part(p);
    const std::vector<std::uint8_t>& b = second.part(p);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (((a[i] ^ b[i]) & ~shown.part(p)[i] & 0xFF) != 0) differences.push_back({p, static_cast<int>(i), a[i], b[i]});
  }
  return differences;
}

int runDiffCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& out, QTextStream& err) {
  QStringList files;
  bool json = false, factory = false;
  for (const QString& a : args) {
    if (a == QLatin1String("--json"))
      json = true;
    else if (a == QLatin1String("--factory"))
      factory = true;
    else if (!a.startsWith(u'-') && files.size() < 2)
      files << a;
    else
      return usage(err, QStringLiteral("Лишний параметр: %1").arg(a));
  }
  if (files.size() != (factory ? 1 : 2))
    return usage(err, QStringLiteral("Нужны два файла конфигурации или один файл и --factory."));

  StreamPrompt prompt(err, false);
  const DeviceContext context{&prompt, &images, nullptr};
  OpenedConfiguration first(context);
  if (!first.open(files[0])) {
    err << first.error() << Qt::endl;
    return kDiffError;
  }
  OpenedConfiguration second(context);
  if (!(factory ? second.create(first.index()) : second.open(files[1]))) {
    err << second.error() << Qt::endl;
    return kDiffError;
  }
  if (second.index() != first.index()) {
    err << QStringLiteral("Конфигурации разных моделей: %1 - \"%2\", %3 - \"%4\". Сравнение невозможно.")
               .arg(files[0], first.device().Caption, files[1], second.device().Caption)
        << Qt::endl;
    return kDiffError;
  }

  const std::vector<RowDifference> differences = rowDifferences(first.tree(), second.tree());
  const std::vector<ByteDifference> bytes =
      hiddenByteDifferences(first.device().id(), first.device().Image, second.device().Image, differences);
  auto hex = [](int value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper(); };
  if (json) {
    QJsonArray rows;
    for (const RowDifference& d : differences) {
      QJsonObject o;
      o[QStringLiteral("name")] = d.row->name();
      o[QStringLiteral("path")] = QJsonArray::fromStringList(d.path);
      o[QStringLiteral("a")] = d.first;
      o[QStringLiteral("b")] = d.second;
      rows.append(o);
    }
    QJsonObject doc;
    doc[QStringLiteral("model")] = first.device().ClassName();
    doc[QStringLiteral("a")] = files[0];
    doc[QStringLiteral("b")] = factory ? QJsonValue() : QJsonValue(files[1]);
    doc[QStringLiteral("factory")] = factory;
    doc[QStringLiteral("differences")] = rows;
    QJsonArray byteRows;
    for (const ByteDifference& d : bytes) {
      QJsonObject o;
      o[QStringLiteral("memory")] = d.part == ImagePart::Rom ? QStringLiteral("rom") : QStringLiteral("eep");
      o[QStringLiteral("address")] = d.address;
      o[QStringLiteral("a")] = d.first;
      o[QStringLiteral("b")] = d.second;
      byteRows.append(o);
    }
    doc[QStringLiteral("bytes")] = byteRows;
    out << QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
  } else {
    for (const RowDifference& d : differences)
      out << d.path.join(QStringLiteral(" / ")) << QStringLiteral(": ") << d.first << QStringLiteral(" → ") << d.second
          << '\n';
    for (const ByteDifference& d : bytes)
      out << QStringLiteral("байт ") << (d.part == ImagePart::Eep ? QStringLiteral("EEPROM ") : QString())
          << QStringLiteral("0x") << hex(d.address, 4) << QStringLiteral(": ") << hex(d.first, 2) << QStringLiteral(" → ")
          << hex(d.second, 2) << '\n';
  }
  out.flush();
  return differences.empty() && bytes.empty() ? kDiffSame : kDiffDiffers;
}

}  // namespace quellor
