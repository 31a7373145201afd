#pragma once
// "Печать" of every program of the suite: on the default printer when one
// is configured; without one, the user is offered a PDF file instead. The
// PDF is painted into memory and written atomically, so a failed write
// keeps any old file of that name.
#include "PdfBytes.h"

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace suite {

class PromptService;

class PrinterOrPdf {
 public:
  // pdfQuestion: asked when there is no printer ("Принтер не настроен.
  // Сохранить ... в файл PDF?"); pdfDialogTitle: the save dialog's title.
  PrinterOrPdf(PromptService& prompt, QString pdfQuestion, QString pdfDialogTitle);

  // Tests replace these; the defaults ask the system and show a file dialog.
  std::function<bool()> printerAvailable;
  std::function<std::optional<QString>(QWidget* parent, const QString& suggested)> pdfFileDialog;
  // Runs before the printer prints (a print dialog, say); false cancels.
  // Empty: print on the default printer at once.
  std::function<bool(QPrinter& printer, QWidget* parent)> printerSetup;

  enum class Result { Printed, SavedAsPdf, Cancelled, Failed };

  // title: the document's name for the printer queue and the PDF;
  // suggestedPdf: the file name the save dialog opens with.
  Result print(QWidget* parent, const QString& title, const QString& suggestedPdf, const PaintPages& paint);

  // Asks for a file name (no question first) and saves the PDF there.
  Result saveAsPdf(QWidget* parent, const QString& title, const QString& suggestedPdf, const PaintPages& paint);

  // Writes the PDF to path; an error message on failure.
  Result writePdf(const QString& path, const QString& title, const PaintPages& paint);

  // Where the last PDF was written, for telling the user.
  QString savedPdfPath() const { return savedPdf_; }

 private:
  PromptService& prompt_;
  QString pdfQuestion_;
  QString pdfDialogTitle_;
  QString savedPdf_;
};

}  // namespace suite
