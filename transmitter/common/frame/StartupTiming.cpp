#include "StartupTiming.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace tx {
namespace {

QElapsedTimer& clock() {
  static QElapsedTimer timer;
  return timer;
}

// Milliseconds since the kernel started the process (10 ms steps), or -1.
double processAgeMs() {
  QFile stat(QStringLiteral("/proc/self/stat")), uptime(QStringLiteral("/proc/uptime"));
  if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // Fields after the command name, which is in parentheses and may hold blanks.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double startTicks = fields[19].toDouble();  // field 22 of the whole line
  const double up = uptime.readAll().split(' ').value(0).toDouble();
  return (up - startTicks / static_cast<double>(::sysconf(_SC_CLK_TCK))) * 1000.0;
}

class FirstPaint final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      reportStartupStep("window painted");
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void startStartupClock() { clock().start(); }

bool startupTimingWanted() { return qEnvironmentVariableIsSet("TX_STARTUP_TIMING"); }

void reportStartupStep(const char* what) {
  if (!startupTimingWanted() || !clock().isValid()) return;
  std::fprintf(stderr, "startup: %s after %.1f ms from main(), %.0f ms from process start\n", what,
               static_cast<double>(clock().nsecsElapsed()) / 1e6, processAgeMs());
  std::fflush(stderr);
}

void reportFirstPaint(QWidget* window) {
  if (startupTimingWanted()) window->installEventFilter(new FirstPaint(window));
}

}  // namespace tx
