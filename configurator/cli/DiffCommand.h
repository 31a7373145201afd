#pragma once
// "quellor-cli diff A.tlc B.tlc" and "quellor-cli diff A.tlc --factory": the
// parameters whose shown values differ between two configurations of one
// model (or a configuration and a new one of its model), one line each in
// the inspector's order:
//
//   category / … / caption: value in A → value in B
//
// --json gives the same as a JSON document. Exit status 0 when nothing
// differs, 1 when something does, 2 on an error (configurations of different
// models, a file that cannot be read, wrong arguments).
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace quellor {

class FactoryImageStore;
class ParameterRow;
class ParameterTree;

// Exit statuses of the diff command.
enum DiffStatus { kDiffSame = 0, kDiffDiffers = 1, kDiffError = 2 };

struct RowDifference {
  const ParameterRow* row = nullptr;  // the row in the first tree
  QStringList path;                   // captions of its categories, then its own
  QString first;
  QString second;
};

// The value rows of first whose text differs from the row of the same name
// in second, in first's display order. Rows second lacks count as differing
// from an empty text.
std::vector<RowDifference> rowDifferences(const ParameterTree& first, const ParameterTree& second);

// args: the arguments after "diff".
int runDiffCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& out, QTextStream& err);

}  // namespace quellor
