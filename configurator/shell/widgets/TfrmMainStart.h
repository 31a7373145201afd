#pragma once
// The start-up splash: logo, banner, the product title and where newer
// versions are found.
#include <QWidget>

namespace quellor {

class TfrmMainStart : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMainStart(QWidget* parent = nullptr);
};

}  // namespace quellor
