#pragma once
// NAME=VALUE edits from the command line ("set", "program --set"): applied
// one after the other as edits in the inspector, and checked against what
// the configuration file keeps of them.
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>
#include <vector>

namespace quellor {

class EditRecord;
class OpenedConfiguration;

struct Assignment {
  QString name;
  QString value;
  std::shared_ptr<EditRecord> record = {};  // what the edit changed; null before it ran or when it changed nothing

  QString text() const { return name + u'=' + value; }
};

// "NAME=VALUE" with a nonempty name; nothing otherwise.
std::optional<Assignment> parseAssignment(const QString& argument);

// Applies the assignments in order, each as an edit of its row, with the
// dependent rows settled after each as the window settles them before the
// next edit. On the first value not taken, says why on err and returns false.
bool applyAssignments(OpenedConfiguration& config, std::vector<Assignment>& assignments, QTextStream& err);

// The names of the assignments whose values the configuration file does not
// keep: opening the saved file again would not show them, or would not bring
// back bits their edits wrote.
QStringList notKeptByFile(OpenedConfiguration& config, const std::vector<Assignment>& assignments);

// "quellor-cli program FILE --set NAME=VALUE ...", quoted for a shell.
QString programWithEditsCommand(const QString& fileName, const std::vector<Assignment>& assignments);

}  // namespace quellor
