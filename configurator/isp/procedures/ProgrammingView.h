#pragma once
// What the window supplies to a programming run beyond the progress sink:
// the elapsed-time panel, the percentage text of the progress bar, the
// success sound, the window alert while a result dialog is open, and the
// port dialog that the programming command may show.
#include <QString>

#include <cstdint>
#include <optional>

namespace quellor::isp {

enum class AlertKind { Error, Success };

class ProgrammingView {
 public:
  virtual ~ProgrammingView() = default;
  // Status panel 2: the elapsed time "nn:ss".
  virtual void setElapsedTime(const QString& text) = 0;
  // The percentage text of the progress bar.
  virtual void setPercentageVisible(bool visible) = 0;
  // The success sound (successSoundWav()), played without blocking.
  virtual void playSuccessSound() = 0;
  // The window flashes from startAlert until stopAlert: on errors its
  // caption, on success its caption and taskbar button (at most 1000 times
  // at 250 ms).
  virtual void startAlert(AlertKind kind) = 0;
  virtual void stopAlert() = 0;
};

class NullProgrammingView final : public ProgrammingView {
 public:
  void setElapsedTime(const QString&) override {}
  void setPercentageVisible(bool) override {}
  void playSuccessSound() override {}
  void startAlert(AlertKind) override {}
  void stopAlert() override {}
};

// The port dialog (TfrmSelectPort) shown by the programming command when no
// usable port has been chosen. Returns the port number confirmed (0 when
// nothing was selected), or nothing when the user cancels.
class PortChooser {
 public:
  virtual ~PortChooser() = default;
  virtual std::optional<std::int32_t> choosePort() = 0;
};

}  // namespace quellor::isp
