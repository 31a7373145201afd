#pragma once
// The preview window of the parameter report ("Конфигуратор. Отчет о
// параметрах."): Qt's print preview of the page model with zoom and page
// navigation, and the report's own buttons on its tool bar: print (on the
// printer, else as PDF), save as PDF, export as text or RTF, find a line,
// exit.
#include "core/ReportLayout.h"
#include "widgets/PrinterOrPdf.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;

namespace suite {
class PromptService;
}

namespace quellor {

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  // baseName: the suggested file name of saves and exports, without suffix.
  ReportPreview(ReportDocument doc, suite::PromptService& prompt, QString baseName, QWidget* parent = nullptr);
  ~ReportPreview() override;

  const ReportDocument& document() const { return doc_; }
  QPrintPreviewWidget* previewWidget() const { return preview_; }
  QLineEdit* findBox() const { return findBox_; }
  QAction* action(const QString& name) const;
  int currentPage() const;
  // The line the last search found, or -1.
  int foundLine() const { return foundLine_; }
  suite::PrinterOrPdf& printChoice() { return printChoice_; }

  // Tests answer the export dialogs: (filter, suggested name) to a path.
  std::function<std::optional<QString>(const QString& filter, const QString& suggested)> exportFileDialog;

  // Finds the next line (after the one found last, round to the start)
  // whose caption or value contains text, ignoring case; shows its page.
  bool findNext(const QString& text);
  void exportText();
  void exportRtf();

 private:
  void buildToolBar();
  void goToPage(int page);
  void updatePageLabel();
  void exportTo(const QString& filter, const QString& suffix, const QByteArray& bytes);
  std::optional<QString> chooseExportFile(const QString& filter, const QString& suggested);

  ReportDocument doc_;
  suite::PromptService& prompt_;
  QString baseName_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* preview_ = nullptr;
  QLineEdit* findBox_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  suite::PrinterOrPdf printChoice_;
  int foundLine_ = -1;
};

}  // namespace quellor
