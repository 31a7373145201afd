#pragma once
// What a run on the chip (programming or reading) shows on the terminal: the
// process label and progress bar as one line, the elapsed time, and the
// port dialog's answer when no usable port was given.
#include "ProgrammingView.h"

#include "core/ProgressSink.h"

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace quellor {

// The process label and progress bar as one terminal line, redrawn in
// place; into a file or a pipe, a line for each step and each tenth.
class TerminalProgress final : public suite::ProgressSink {
 public:
  TerminalProgress(QTextStream& out, bool interactive) : out_(out), interactive_(interactive) {}
  ~TerminalProgress() override { finishLine(); }
  void setProcessText(const QString& text) override {
    const QString trimmed = text.trimmed();
    if (trimmed == label_) return;
    finishLine();
    label_ = trimmed;  // a blank label ends the bar
    percent_ = 0;
    draw();
  }
  void setProgressRange(int minimum, int maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void setProgressPosition(int position) override {
    const int span = std::max(1, maximum_ - minimum_);
    const int percent = std::clamp((position - minimum_) * 100 / span, 0, 100);
    if (percent == percent_ || (!interactive_ && percent / 10 == percent_ / 10)) return;
    percent_ = percent;
    draw();
  }
  void finishLine() {
    if (!drawn_) return;
    out_ << '\n';
    out_.flush();
    drawn_ = false;
  }

 private:
  void draw() {
    if (label_.isEmpty()) return;
    const int filled = percent_ / 5;
    if (interactive_) out_ << '\r';
    out_ << label_.leftJustified(18) << " [" << QString(filled, u'#') << QString(20 - filled, u'.') << "] "
         << QString::number(percent_).rightJustified(3) << '%';
    if (interactive_) {
      drawn_ = true;
    } else {
      out_ << '\n';
    }
    out_.flush();
  }
  QTextStream& out_;
  bool interactive_;
  QString label_;
  int minimum_ = 0, maximum_ = 100, percent_ = 0;
  bool drawn_ = false;
};

class TerminalView final : public isp::ProgrammingView, public isp::PortChooser {
 public:
  TerminalView(QTextStream& err, int ports) : err_(err), ports_(ports) {}
  void setElapsedTime(const QString& text) override { elapsed_ = text; }
  void setPercentageVisible(bool) override {}
  void playSuccessSound() override {}
  void startAlert(isp::AlertKind) override {}
  void stopAlert() override {}
  std::optional<std::int32_t> choosePort() override {
    err_ << QStringLiteral("Порт недоступен; укажите --port от 1 до %1.").arg(ports_) << Qt::endl;
    return std::nullopt;
  }
  QString elapsed() const { return elapsed_; }

 private:
  QTextStream& err_;
  int ports_;
  QString elapsed_;
};

}  // namespace quellor
