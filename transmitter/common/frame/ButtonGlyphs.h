#pragma once
// Small pictures on the buttons of the transmitter programmers, drawn by the
// program itself so that they look the same on every desktop.
#include <QIcon>

namespace tx {

enum class Glyph { Write, SaveToFile, Restore, Print, Exit, Clear, Delete, Enter };

QIcon buttonGlyph(Glyph glyph);

// The indicator pictures of the zone-input forms: a lit LED of the colour.
QPixmap ledPicture(const QColor& colour, int size);

}  // namespace tx
