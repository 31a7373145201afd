#include "WindowProgrammingView.h"

#include "LptPortSetting.h"
#include "SuccessSound.h"
#include "TfrmMain.h"
#include "TfrmSelectPort.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace quellor {

WindowProgrammingView::WindowProgrammingView(TfrmMain& window, isp::PortKit& kit, isp::LptPortSetting& setting)
    : window_(window), kit_(kit), setting_(setting), alertTimer_(new QTimer(&window)) {
  // The sound is carried in the program; the sound player wants a file.
  const QString wav = soundDir_.filePath(QStringLiteral("endprog.wav"));
  QFile file(wav);
  if (soundDir_.isValid() && file.open(QIODevice::WriteOnly) &&
      file.write(isp::successSoundWav()) == isp::successSoundWav().size()) {
    file.close();
    sound_ = std::make_unique<QSoundEffect>();
    sound_->setSource(QUrl::fromLocalFile(wav));
  }
  // The caption flashes every 250 ms, at most 1000 times, while a result
  // message is open.
  alertTimer_->setInterval(250);
  QObject::connect(alertTimer_, &QTimer::timeout, &window_, [this] {
    if (++alertTicks_ >= 1000) {
      stopAlert();
      return;
    }
    window_.setWindowTitle(alertTicks_ % 2 ? QStringLiteral("*** ") + title_ : title_);
  });
}

WindowProgrammingView::~WindowProgrammingView() = default;

void WindowProgrammingView::setElapsedTime(const QString& text) {
  QLabel* panel = window_.statusPanel(2);
  if (!panel) return;
  panel->setText(text);
  // Painted at once: the seconds of a run go on where a family does not
  // service the window between its steps.
  panel->repaint();
}

void WindowProgrammingView::setPercentageVisible(bool visible) {
  if (auto* bar = window_.findChild<QProgressBar*>(QStringLiteral("pbrProcess"))) bar->setTextVisible(visible);
}

void WindowProgrammingView::playSuccessSound() {
  if (sound_) sound_->play();
}

void WindowProgrammingView::startAlert(isp::AlertKind kind) {
  title_ = window_.windowTitle();
  alertTicks_ = 0;
  alertTimer_->start();
  if (kind == isp::AlertKind::Success) QApplication::alert(&window_);
}

void WindowProgrammingView::stopAlert() {
  if (!alertTimer_->isActive()) return;
  alertTimer_->stop();
  window_.setWindowTitle(title_);
}

std::optional<std::int32_t> WindowProgrammingView::choosePort() {
  if (LPTSetting(kit_, setting_, &window_) != QDialog::Accepted) return std::nullopt;
  return setting_.number();
}

}  // namespace quellor
