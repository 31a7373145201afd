#include "RecoveryStore.h"

#include "core/AtomicFile.h"
#include "core/Crc32.h"
#include "core/RegularFileReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quellor {
namespace {

constexpr char kMagic[] = "QUELLOR-RECOVERY 1";
constexpr qint64 kLargestCopy = 4 * 1024 * 1024;
const QString kSuffix = QStringLiteral(".recovery");

// "NAME=VALUE" lines up to the first empty line; the rest is the text.
struct Parsed {
  QHash<QByteArray, QByteArray> fields;
  QByteArray body;
  bool ok = false;
};

Parsed parse(const QByteArray& bytes) {
  Parsed p;
  const qsizetype end = bytes.indexOf("\n\n");
  if (end < 0) return p;
  const QList<QByteArray> lines = bytes.left(end).split('\n');
  if (lines.isEmpty() || lines.first() != kMagic) return p;
  for (const QByteArray& line : lines.mid(1)) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) return p;
    p.fields.insert(line.left(eq), line.mid(eq + 1));
  }
  p.body = bytes.mid(end + 2);
  p.ok = true;
  return p;
}

}  // namespace

qint64 processStartTime(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.read(4096);
  // The name in parentheses may hold spaces: count the fields after it.
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return 0;
  const QList<QByteArray> fields = line.mid(close + 2).split(' ');
  return fields.size() > 19 ? fields[19].toLongLong() : 0;  // field 22 of the whole line
}

QString RecoveryStore::defaultFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::home().filePath(QStringLiteral(".local/state"));
  return QDir(state).filePath(QStringLiteral("quellor/recovery"));
}

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {}

QString RecoveryStore::ownPath() const {
  const qint64 pid = QCoreApplication::applicationPid();
  return QDir(folder_).filePath(QStringLiteral("%1-%2").arg(pid).arg(processStartTime(pid)) + kSuffix);
}

QByteArray RecoveryStore::encode(const RecoveryCopy& copy, qint64 pid, qint64 start) {
  QByteArray bytes = kMagic;
  bytes += "\npid=" + QByteArray::number(pid);
  bytes += "\nstart=" + QByteArray::number(start);
  bytes += "\ntime=" + copy.time.toString(Qt::ISODate).toUtf8();
  bytes += "\nmodel=" + copy.modelClass.toUtf8();
  bytes += "\nfile=" + copy.documentFile.toUtf8().toPercentEncoding("/");
  bytes += "\nlength=" + QByteArray::number(copy.text.size());
  bytes += "\ncrc=" + suite::crc32Text(suite::crc32(copy.text)).toLatin1();
  bytes += "\n\n" + copy.text;
  return bytes;
}

RecoveryCopy RecoveryStore::decode(const QString& path, const QByteArray& bytes) {
  RecoveryCopy copy;
  copy.path = path;
  const Parsed p = parse(bytes);
  bool lengthOk = false;
  const qint64 length = p.fields.value("length").toLongLong(&lengthOk);
  copy.damaged = !p.ok || !lengthOk || length != p.body.size() ||
                 p.fields.value("crc") != suite::crc32Text(suite::crc32(p.body)).toLatin1() ||
                 !p.fields.value("model").startsWith('T');
  copy.time = QDateTime::fromString(QString::fromUtf8(p.fields.value("time")), Qt::ISODate);
  if (copy.damaged) {
    copy.time = QFileInfo(path).lastModified();
    return copy;
  }
  copy.modelClass = QString::fromUtf8(p.fields.value("model"));
  copy.documentFile = QString::fromUtf8(QByteArray::fromPercentEncoding(p.fields.value("file")));
  copy.text = p.body;
  return copy;
}

suite::Result<void> RecoveryStore::save(const QString& documentFile, const QString& modelClass, const QByteArray& text) {
  if (!QDir().mkpath(folder_))
    return suite::failure(QStringLiteral("Не удаётся сохранять копию для восстановления: нельзя создать папку %1.")
                              .arg(folder_));
  const RecoveryCopy copy{.path = {},
                          .damaged = false,
                          .documentFile = documentFile,
                          .modelClass = modelClass,
                          .time = QDateTime::currentDateTime(),
                          .text = text};
  const qint64 pid = QCoreApplication::applicationPid();
  const suite::WriteResult written = suite::writeFileAtomically(ownPath(), encode(copy, pid, processStartTime(pid)));
  if (!written)
    return suite::failure(QStringLiteral("Не удаётся сохранять копию для восстановления: %1").arg(written.reason));
  written_ = true;
  return {};
}

void RecoveryStore::remove() {
  if (!written_) return;
  QFile::remove(ownPath());
  written_ = false;
}

std::vector<RecoveryCopy> RecoveryStore::leftovers() const {
  std::vector<RecoveryCopy> copies;
  const QDir dir(folder_);
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden)) {
    // "PID-START.recovery": a copy of a process still running is its own.
    const QStringList parts = info.completeBaseName().split(u'-');
    const qint64 pid = parts.value(0).toLongLong();
    const qint64 start = parts.value(1).toLongLong();
    if (parts.size() == 2 && pid > 0 && start > 0 && processStartTime(pid) == start) continue;
    const suite::ReadResult read = suite::readRegularFile(info.filePath(), kLargestCopy);
    RecoveryCopy copy = decode(info.filePath(), read.ok() ? read.bytes : QByteArray());
    copies.push_back(std::move(copy));
  }
  std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.time < b.time; });
  return copies;
}

void RecoveryStore::discard(const RecoveryCopy& copy) { QFile::remove(copy.path); }

}  // namespace quellor
