/*
 * Implements the port kit over Linux ppdev. OpenTVicPort scans for parportN device nodes and keeps
 * those that open; if none can be used, it records a hint for the user. selectedRegisters lazily
 * builds the PpdevRegisters that claim the selected port. releaseSelected drops that claim and the
 * pin layer whenever the port changes, fails or the kit closes.
 */
#include "PpdevPortKit.h"

#include "PortError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quellor::isp {
namespace {

QString accessHint(const QString& device) {
  QString group = QFileInfo(device).group();
  // Fallbacks for when the device's group or USER is unknown.
  if (group.isEmpty()) group = QStringLiteral("lp");
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = QStringLiteral("$USER");
  return QStringLiteral(
             "Нет доступа к устройству %1.\rДобавьте пользователя в группу %2\r(sudo adduser %3 %2)\r"
             "и войдите в систему заново.")
      .arg(device, group, user);
}

QString missingDriverHint() {
  return QStringLiteral(
      "Не найден драйвер ppdev (устройства /dev/parport*).\rЗагрузите его командой sudo modprobe ppdev.");
}

}  // namespace

std::uint16_t parseBaseAddress(const QByteArray& text) {
  const QList<QByteArray> fields = text.simplified().split(' ');
  if (fields.isEmpty()) return 0;
  bool ok = false;
  // Base 0 accepts decimal, 0x-prefixed hex and leading-zero octal; "888\t1912" gives 888 (0x378),
  // and a value above 0xFFFF gives 0.
  const uint value = fields.front().toUInt(&ok, 0);
  return ok && value <= 0xFFFF ? static_cast<std::uint16_t>(value) : 0;
}

PpdevPortKit::PpdevPortKit(PpdevPaths paths, SystemCalls& calls) : paths_(std::move(paths)), calls_(calls) {}

PpdevPortKit::~PpdevPortKit() { CloseTVicPort(); }

bool PpdevPortKit::OpenTVicPort() {
  releaseSelected();
  ports_.clear();
  numbers_.clear();
  problem_.clear();

  static const QRegularExpression kName(QStringLiteral("^parport(\\d+)$"));
  QList<std::pair<int, QString>> found;
  const QDir dir(paths_.devices);
  // QDir::System is needed because device nodes are not regular files.
  for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch m = kName.match(name);
    if (m.hasMatch()) found.append({m.captured(1).toInt(), dir.filePath(name)});
  }
  // Pairs sort by N numerically, so parport10 follows parport2.
  std::sort(found.begin(), found.end());

  QString denied;
  for (const auto& [number, path] : found) {
    const QByteArray local = path.toLocal8Bit();
    // This is only a probe: the device is opened and closed again at once, and the claim comes
    // later, in selectedRegisters.
    const int fd = calls_.open(local.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // Only the first permission failure is kept, for the hint; other errors skip the node
      // silently.
      if ((error == EACCES || error == EPERM) && denied.isEmpty()) denied = path;
      continue;  // a device node without a port behind it is no port
    }
    if (calls_.close(fd) < 0)
      qWarning("ppdev: close of %s failed: %s", local.constData(), std::strerror(errno));
    ports_.append(path);
    numbers_.append(number);
  }

  // If nothing opened but access was refused, the access hint wins even with ppdev loaded.
  if (!ports_.isEmpty() || (denied.isEmpty() && QFileInfo::exists(paths_.module))) {
    opened_ = true;  // possibly with no port at all: then programming stays off
  } else {
    opened_ = false;
    problem_ = denied.isEmpty() ? missingDriverHint() : accessHint(denied);
  }
  selected_ = 1;
  return opened_;
}

void PpdevPortKit::CloseTVicPort() {
  releaseSelected();
  opened_ = false;
}

void PpdevPortKit::releaseSelected() {
  forgetPins();
  registers_.reset();
}

std::uint16_t PpdevPortKit::GetLPTNumPorts() {
  return opened_ ? static_cast<std::uint16_t>(ports_.size()) : 0;
}

void PpdevPortKit::SetLPTNumber(std::uint16_t number) {
  if (number < 1 || number > GetLPTNumPorts())
    throw PortError(QStringLiteral("LPT порт номер %1 не найден.").arg(number));
  // Reselecting the current port keeps its claim and its pin shadow.
  if (number == selected_) return;
  releaseSelected();
  selected_ = number;
}

std::uint16_t PpdevPortKit::GetLPTBasePort() {
  if (selected_ < 1 || selected_ > GetLPTNumPorts()) return 0;
  // The proc directory is named by the N of /dev/parportN, not by the 1-based port number.
  QFile file(QDir(paths_.proc).filePath(QStringLiteral("parport%1/base-addr").arg(numbers_[selected_ - 1])));
  if (!file.open(QIODevice::ReadOnly)) return 0;  // the item then reads "Порт 0000H"
  return parseBaseAddress(file.read(64));
}

PortRegisters& PpdevPortKit::selectedRegisters() {
  if (!opened_ || selected_ < 1 || selected_ > ports_.size())
    throw PortError(QStringLiteral("LPT порт не открыт."));
  // Built on first use; if the constructor throws PortError, registers_ stays empty and the next
  // call tries again.
  if (!registers_) registers_ = std::make_unique<PpdevRegisters>(ports_[selected_ - 1], calls_);
  return *registers_;
}

}  // namespace quellor::isp
