#pragma once
// "Печать": the window's image, scaled to fit the page with its proportions
// kept, on the default printer. With no printer configured the user is
// offered to save the page as a PDF file instead.
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPixmap;
class QWidget;

namespace suite {
class PromptService;
}

namespace tx {

class FormPrinter {
 public:
  explicit FormPrinter(suite::PromptService& prompt) : prompt_(prompt) {}

  // Tests replace these; the defaults ask the system and show a file dialog.
  std::function<bool()> printerAvailable;
  std::function<std::optional<QString>(QWidget* parent, const QString& suggested)> pdfFileDialog;

  enum class Result { Printed, SavedAsPdf, Cancelled, Failed };
  // suggestedPdf: the file name the save dialog opens with.
  Result print(QWidget* window, const QString& suggestedPdf);

  // Draws the image centred at the top of the page, as large as fits; a
  // picture wider than high turns the page to landscape.
  static bool paintPage(const QPixmap& image, QPagedPaintDevice& device);

 private:
  suite::PromptService& prompt_;
};

}  // namespace tx
