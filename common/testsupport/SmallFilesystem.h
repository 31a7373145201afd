#pragma once
// A tiny filesystem of its own for tests of what happens when a disk is full:
// a tmpfs of a few KiB mounted on a temporary folder, in a mount namespace of
// this process only (nothing is mounted for the rest of the machine). Needs
// the right to mount (root in the test machine); mounted() tells whether it
// worked, so a test can fall back to an injected fault.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace suite::test {

class SmallFilesystem {
 public:
  explicit SmallFilesystem(int kib = 64) {
    if (!dir_.isValid()) return;
    // The namespace keeps the mount private to this process; making "/"
    // private stops it from reaching the machine's own mount table.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const QByteArray size = "size=" + QByteArray::number(kib) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, size.constData()) == 0;
  }
  ~SmallFilesystem() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  // Takes every free byte with a filler file.
  void fill() const {
    const int fd = ::open(QFile::encodeName(path(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(512, 'f');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    ::close(fd);
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace suite::test
