#pragma once
// What a file held when a program last read or wrote it, to tell later
// whether another program has changed it since. Contents decide: a file
// touched or rewritten with the same bytes has not changed.
#include <QByteArray>
#include <QString>

namespace suite {

class FileStamp {
 public:
  // No file: a stamp of a file that is not there.
  FileStamp() = default;

  // The file as it is now (missing or unreadable: a stamp of no file).
  static FileStamp of(const QString& path);
  // The bytes a program has just written.
  static FileStamp written(const QByteArray& bytes);

  bool exists() const { return exists_; }
  // Whether the file at path differs from this stamp now.
  bool changedOnDisk(const QString& path) const;

  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists_ == b.exists_ && a.size_ == b.size_ && a.digest_ == b.digest_;
  }

 private:
  bool exists_ = false;
  qint64 size_ = 0;
  QByteArray digest_;
};

}  // namespace suite
