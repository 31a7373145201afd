#pragma once
// A status bar panel for a notice: its whole text where the bar has room
// for it, else the text cut short with "…" (the tip says it all). Its text()
// stays the whole notice.
#include <QLabel>

namespace quellor {

class StatusNotice final : public QLabel {
  Q_OBJECT
 public:
  explicit StatusNotice(QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  // The text as painted in the panel's present width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quellor
