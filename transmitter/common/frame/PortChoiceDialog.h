#pragma once
// "Порт программатора": the serial ports present now by name, the saved one
// first and selected (marked "не найден" when it is not there now). OK takes
// the selected port; the window stores it and opens it.
#include "PortChoice.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace tx {

class PortChoiceDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit PortChoiceDialog(std::vector<PortChoiceItem> items, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  const std::vector<PortChoiceItem>& items() const { return items_; }
  // The selected item; the saved port until another is selected.
  const PortChoiceItem& chosen() const;

 private:
  std::vector<PortChoiceItem> items_;
  QListWidget* list_ = nullptr;
};

}  // namespace tx
