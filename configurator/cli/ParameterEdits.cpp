#include "ParameterEdits.h"

#include "OpenedConfiguration.h"
#include "RowEdit.h"

#include "EditRecord.h"
#include "FileRoundTrip.h"

#include <QRegularExpression>

namespace quellor {

std::optional<Assignment> parseAssignment(const QString& argument) {
  const qsizetype eq = argument.indexOf(u'=');
  if (eq <= 0) return std::nullopt;
  return Assignment{argument.left(eq), argument.mid(eq + 1)};
}

bool applyAssignments(OpenedConfiguration& config, std::vector<Assignment>& assignments, QTextStream& err) {
  for (Assignment& a : assignments) {
    suite::Result<std::shared_ptr<EditRecord>> edited = applyRowEdit(config, a.name, a.value);
    if (!edited) {
      err << edited.message() << Qt::endl;
      return false;
    }
    a.record = std::move(*edited);
  }
  return true;
}

QStringList notKeptByFile(OpenedConfiguration& config, const std::vector<Assignment>& assignments) {
  const FileRoundTrip trip = reopenSaved(config.device(), &config.tree());
  QStringList names;
  for (const Assignment& a : assignments) {
    bool lost = trip.lostRows.contains(a.name, Qt::CaseInsensitive);
    if (a.record)
      for (const ByteChange& c : a.record->bytes)
        lost = lost || ((c.before ^ c.after) & trip.lostBits.bits(c.part, static_cast<std::size_t>(c.address))) != 0;
    if (lost && !names.contains(a.name, Qt::CaseInsensitive)) names << a.name;
  }
  return names;
}

namespace {

QString shellQuoted(const QString& word) {
  static const QRegularExpression plain(QStringLiteral("^[\\w@%+=:,./-]+$"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  if (plain.match(word).hasMatch()) return word;
  return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

}  // namespace

QString programWithEditsCommand(const QString& fileName, const std::vector<Assignment>& assignments) {
  QStringList words{QStringLiteral("quellor-cli"), QStringLiteral("program"), shellQuoted(fileName),
                    QStringLiteral("--set")};
  for (const Assignment& a : assignments) words << shellQuoted(a.text());
  return words.join(u' ');
}

}  // namespace quellor
