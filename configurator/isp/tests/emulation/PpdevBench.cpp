/*
 * Builds a umockdev bed for one emulated parallel port: sysfs entries for the port and its ppdev
 * device, the ppdev module directory, the EmulatedParport behind /dev/parport0, and a /proc-style
 * directory with the port's base address and mode names. All of it is in place before
 * OpenTVicPort, and the constructor throws if the kit then finds no port.
 */
#include "PpdevBench.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace quellor::isp::test {
namespace {

// Names come in a fixed order joined by commas: kPcModes gives "PCSPP,TRISTATE,COMPAT,EPP,ECP",
// and no bits give an empty line.
QByteArray modeNames(unsigned int modes) {
  QByteArrayList names;
  if (modes & PARPORT_MODE_PCSPP) names << "PCSPP";
  if (modes & PARPORT_MODE_TRISTATE) names << "TRISTATE";
  if (modes & PARPORT_MODE_COMPAT) names << "COMPAT";
  if (modes & PARPORT_MODE_EPP) names << "EPP";
  if (modes & PARPORT_MODE_ECP) names << "ECP";
  return names.join(',');
}

void writeFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  // A failed open or short write throws, so no bench starts half set up.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

PpdevPaths PpdevBench::pathsIn(const QTemporaryDir& proc) {
  PpdevPaths paths;
  paths.proc = proc.path();
  return paths;  // /dev and /sys are the test bed's
}

PpdevBench::PpdevBench(std::optional<ChipKind> chip, unsigned int modes) : kit(pathsIn(proc)) {
  bed.add(QByteArrayLiteral("P: /devices/platform/parport_pc.888\nE: SUBSYSTEM=platform\nE: DRIVER=parport_pc\n\n") +
          "P: " + kParportSysfs +
          "\nE: SUBSYSTEM=ppdev\nE: DEVNAME=/dev/parport0\nE: MAJOR=99\nE: MINOR=0\nN: parport0\nA: dev=99:0\n");
  QDir(bed.rootDir()).mkpath(QStringLiteral("sys/module/ppdev"));  // the driver is loaded
  bed.attach(QString::fromLatin1(kParportNode), parport);
  parport.setModes(modes);
  parport.plugChip(chip);

  QDir(proc.path()).mkpath(QStringLiteral("parport0"));
  // The first field is decimal 888, which is 0x378, the base address the tests expect from
  // GetLPTBasePort.
  writeFile(proc.filePath(QStringLiteral("parport0/base-addr")), "888\t1912\n");
  writeFile(proc.filePath(QStringLiteral("parport0/modes")), modeNames(modes) + '\n');

  virtualClock.setRecordingMinimum(11);
  driver.claimState().released = true;  // the first claim's wait is the simulator tests' business
  if (!kit.OpenTVicPort()) throw std::runtime_error("the port kit finds no emulated port");
}

PpdevBench::~PpdevBench() {
  kit.CloseTVicPort();
  // After unplug the node is already gone, so it is detached only while still attached.
  if (attached_) bed.detach(QString::fromLatin1(kParportNode));
}

void PpdevBench::unplug() {
  // A second unplug does nothing.
  if (!attached_) return;
  bed.unplug(QLatin1String("/sys") + QLatin1String(kParportSysfs), QString::fromLatin1(kParportNode), parport);
  attached_ = false;
}

}  // namespace quellor::isp::test
