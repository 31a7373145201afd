#pragma once
// The main window's side of a programming run: the elapsed time in status
// panel 2, the percentage text of the progress bar, the success sound and the
// window alert while a result message is open; and the port dialog when the
// chosen port is not usable.
#include "ProgrammingView.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class QSoundEffect;
class QTimer;

namespace quellor::isp {
class LptPortSetting;
class PortKit;
}  // namespace quellor::isp

namespace quellor {

class TfrmMain;

class WindowProgrammingView final : public isp::ProgrammingView, public isp::PortChooser {
 public:
  WindowProgrammingView(TfrmMain& window, isp::PortKit& kit, isp::LptPortSetting& setting);
  ~WindowProgrammingView() override;

  void setElapsedTime(const QString& text) override;
  void setPercentageVisible(bool visible) override;
  void playSuccessSound() override;
  void startAlert(isp::AlertKind kind) override;
  void stopAlert() override;
  std::optional<std::int32_t> choosePort() override;

 private:
  TfrmMain& window_;
  isp::PortKit& kit_;
  isp::LptPortSetting& setting_;
  QTemporaryDir soundDir_;
  std::unique_ptr<QSoundEffect> sound_;
  QTimer* alertTimer_;
  int alertTicks_ = 0;
  QString title_;
};

}  // namespace quellor
