#pragma once
// "Печать": the window's image, scaled to fit the page with its proportions
// kept, on the default printer. With no printer configured the user is
// offered to save the page as a PDF file instead, written atomically (the
// suite's printer-or-PDF choice).
#include "widgets/PrinterOrPdf.h"

#include <QString>

class QPagedPaintDevice;
class QPixmap;
class QWidget;

namespace tx {

class FormPrinter : public suite::PrinterOrPdf {
 public:
  explicit FormPrinter(suite::PromptService& prompt);

  // Prints the window as it looks now. suggestedPdf: the file name the save
  // dialog opens with.
  Result print(QWidget* window, const QString& suggestedPdf);

  // The window's picture; parameters that scroll because the screen is
  // small are in it whole, with what lies below them underneath.
  static QPixmap windowPicture(QWidget* window);

  // Draws the image centred at the top of the page, as large as fits; a
  // picture wider than high turns the page to landscape.
  static bool paintPage(const QPixmap& image, QPagedPaintDevice& device);
};

}  // namespace tx
