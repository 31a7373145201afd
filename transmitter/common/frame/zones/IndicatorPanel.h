#pragma once
// The group "Индикатор" of a zone-input form: two indicator pictures in the
// rows "Постан." and "Снятие". `Image1` (red) starts in the arming row; a
// click on either picture or either label swaps their places, which tells
// the transmitter which colour shows arming.
#include <QGroupBox>

#include <functional>

class QGridLayout;
class QLabel;

namespace tx {

class IndicatorPanel final : public QGroupBox {
  Q_OBJECT
 public:
  explicit IndicatorPanel(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;  // red
  QLabel* Image2 = nullptr;  // green

  // A click on a picture or a label: swaps them and says so.
  void Image1Click();
  // True while the red picture is in the "Постан." row.
  bool redInArming() const { return redInArming_; }
  // Places the pictures without a word.
  void setRedInArming(bool red);

  // Told after the user swapped the pictures (true: red in the arming row).
  std::function<void(bool redInArming)> swapped;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QGridLayout* grid_ = nullptr;
  QLabel* armingLabel_ = nullptr;
  QLabel* disarmingLabel_ = nullptr;
  bool redInArming_ = true;
};

}  // namespace tx
