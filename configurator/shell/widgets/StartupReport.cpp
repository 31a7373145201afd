#include "StartupReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace quellor {
namespace {

class FirstPaint final : public QObject {
 public:
  FirstPaint(QWidget* window, const QElapsedTimer& sinceMain, bool quit)
      : QObject(window), sinceMain_(sinceMain), quit_(quit) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    std::fprintf(stderr, "startup: window shown after %.1f ms\n", static_cast<double>(sinceMain_.nsecsElapsed()) / 1e6);
    std::fflush(stderr);
    watched->removeEventFilter(this);
    if (quit_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    deleteLater();
    return false;
  }

 private:
  const QElapsedTimer& sinceMain_;
  bool quit_;
};

}  // namespace

void reportWindowShown(QWidget* window, const QElapsedTimer& sinceMain) {
  if (!qEnvironmentVariableIsSet("QUELLOR_STARTUP_TIMING")) return;
  const bool quit = qEnvironmentVariable("QUELLOR_STARTUP_TIMING") == QLatin1String("quit");
  window->installEventFilter(new FirstPaint(window, sinceMain, quit));
}

}  // namespace quellor
