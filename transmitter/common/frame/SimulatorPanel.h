#pragma once
// The simulated programmer box's own small window (--simulate): whether the
// box answers, whether a transmitter chip sits in its socket, and, for a
// program that reads keys, a touch-memory key that can be touched to its
// reader.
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
  // readsKeys: the program's row says it reads keys; without it the panel
  // has no key group.
  SimulatorPanel(ProgrammerConnection& connection, bool readsKeys, QWidget* form);

  // Touches the key in the edit (12 hexadecimal digits, as printed on the
  // key) to the reader. False when the edit holds no serial number or the
  // box is not reading keys (or the panel has no key); the panel says which.
  bool touchKey();
  void newKey();

  QLineEdit* serialEdit() const { return serial_; }  // nullptr without keys

 private:
  void refresh();

  ProgrammerConnection& connection_;
  QCheckBox* answering_;
  QCheckBox* chipInSocket_;
  QLineEdit* serial_ = nullptr;
  QPushButton* touch_ = nullptr;
  QLabel* state_;
  QTimer refreshTimer_;
};

}  // namespace tx
