#pragma once
// "quellor-cli diff A.tlc B.tlc" and "quellor-cli diff A.tlc --factory": the
// parameters whose shown values differ between two configurations of one
// model (or a configuration and a new one of its model), one line each in
// the inspector's order:
//
//   category / … / caption: value in A → value in B
//
// then the bytes the two would program that differ although every row that
// writes them shows the same (bits no row shows, bytes no row decodes):
//
//   байт 0x2F27: 07 → FF          (program memory)
//   байт EEPROM 0x00F6: 01 → 02
//
// --json gives the same as a JSON document. Exit status 0 when nothing
// differs, 1 when something does, 2 on an error (configurations of different
// models, a file that cannot be read, wrong arguments).
#include "DeviceModelTable.h"
#include "MemoryImage.h"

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

struct ByteDifference {
  ImagePart part = ImagePart::Rom;
  int address = 0;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

// The bytes of the two images of model id that differ in bits which none of
// the differing rows writes, in address order, program memory first.
std::vector<ByteDifference> hiddenByteDifferences(ModelId id, const MemoryImage& first, const MemoryImage& second,
                                                  const std::vector<RowDifference>& rows);

// args: the arguments after "diff".
int runDiffCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& out, QTextStream& err);

}  // namespace quellor
