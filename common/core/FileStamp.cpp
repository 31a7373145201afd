#include "core/FileStamp.h"

#include "core/RegularFileReader.h"

#include <QCryptographicHash>

namespace suite {
namespace {

// Configuration and settings files are a few KiB; a larger one is compared
// by its first 16 MiB, which no editor of this suite writes past.
constexpr qint64 kLargest = 16 * 1024 * 1024;

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

}  // namespace

FileStamp FileStamp::of(const QString& path) {
  FileStamp stamp;
  const ReadResult read = readRegularFile(path, kLargest);
  if (!read.ok()) return stamp;
  stamp.exists_ = true;
  stamp.size_ = read.bytes.size();
  stamp.digest_ = digestOf(read.bytes);
  return stamp;
}

FileStamp FileStamp::written(const QByteArray& bytes) {
  FileStamp stamp;
  stamp.exists_ = true;
  stamp.size_ = bytes.size();
  stamp.digest_ = digestOf(bytes);
  return stamp;
}

bool FileStamp::changedOnDisk(const QString& path) const {
  // Always by the contents: a file's time ticks too coarsely to tell two
  // writes of the same size apart, and these files are small.
  return !(of(path) == *this);
}

}  // namespace suite
