#pragma once
// The key group of a zone-input form. With the key reader selected it is
// titled "Ключи iButton" and holds the key list (`ListBox1`) with its row
// numbers (`ListBox2`), "Очистить", "Удалить" and the keyboard code
// (`KbdCode`, "Код клавиатуры"); with the key contact selected it is titled
// "Ключ-контакт" and holds only the groups "Постановка" and "Снятие". The
// keys themselves are the model's: the panel shows them and passes every
// change of the list to it.
#include <QGroupBox>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace suite {
class PromptService;
}

namespace tx {

class ZoneProgramModel;

class KeyListPanel final : public QGroupBox {
  Q_OBJECT
 public:
  KeyListPanel(ZoneProgramModel& model, bool keyboardCode, suite::PromptService& prompt, QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  QPushButton* BitBtn3 = nullptr;  // "Очистить"
  QPushButton* BitBtn7 = nullptr;  // "Удалить"
  QLineEdit* KbdCode = nullptr;
  QPushButton* KbdCodeEnter = nullptr;
  QGroupBox* ArmGroup = nullptr;     // "Постановка"
  QGroupBox* DisarmGroup = nullptr;  // "Снятие"
  QRadioButton* ArmWhenClose = nullptr;
  QRadioButton* ArmWhenOpen = nullptr;
  QRadioButton* DisarmWhenClose = nullptr;
  QRadioButton* DisarmWhenOpen = nullptr;

  // Adds a key read from the programmer or entered as a keyboard code, with
  // the title and selection the key-list rules give.
  void addKey(const QString& text);
  QStringList keys() const;
  // Shows the model's keys (the list is left alone when it shows them already).
  void showKeys();
  void setKeyContactMode(bool keyContact);

  void BitBtn3Click();
  void BitBtn7Click();
  void ListBox1Click();
  void KbdCodeEnterClick();

  // Told after a key was taken into the list (the link empties its key buffer).
  std::function<void()> keyTaken;

 private:
  ZoneProgramModel& model_;
  suite::PromptService& prompt_;
  bool keyboardCode_;
};

}  // namespace tx
