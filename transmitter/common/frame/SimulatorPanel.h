#pragma once
// The simulated programmer box's own small window (--simulate): whether the
// box answers, whether a transmitter chip sits in its socket, and a
// touch-memory key that can be touched to its reader.
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tx {

class ProgrammerConnection;

class SimulatorPanel final : public QWidget {
  Q_OBJECT
 public:
  SimulatorPanel(ProgrammerConnection& connection, QWidget* form);

  void showBeside(QWidget* form);
  // Touches the key in the edit (12 hexadecimal digits, as printed on the
  // key) to the reader. False when the edit holds no serial number or the
  // box is not reading keys; the panel says which.
  bool touchKey();
  void newKey();

  QLineEdit* serialEdit() const { return serial_; }

 private:
  void refresh();

  ProgrammerConnection& connection_;
  QCheckBox* answering_;
  QCheckBox* chipInSocket_;
  QLineEdit* serial_;
  QPushButton* touch_;
  QLabel* state_;
  QTimer refreshTimer_;
};

}  // namespace tx
