#pragma once
// The controls the program forms make and set the same way: a named number
// box right-aligned in its range (a NumberBox, which keeps what is typed), a
// named box with its caption, a caption, and a button checked only when it
// changes (so that its handler runs only for a change).
#include "NumberBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QString>

namespace tx {

inline QSpinBox* makeSpin(QWidget* parent, const QString& name, int minimum, int maximum, int step = 1) {
  auto* spin = new NumberBox(parent);
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setAlignment(Qt::AlignRight);
  return spin;
}

inline QCheckBox* makeCheck(QWidget* parent, const char* name, const char16_t* caption) {
  auto* box = new QCheckBox(QString::fromUtf16(caption), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

inline QLabel* label(QWidget* parent, const char16_t* text) { return new QLabel(QString::fromUtf16(text), parent); }

// A button the program lacks (nullptr) is left alone.
inline void setChecked(QAbstractButton* button, bool on) {
  if (button && button->isChecked() != on) button->setChecked(on);
}

}  // namespace tx
