#include "ReportPreview.h"

#include "ReportPainter.h"
#include "ScreenFit.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"
#include "core/ReportRtfExport.h"
#include "core/ReportTextExport.h"
#include "core/ReportTexts.h"

#include <QAction>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

namespace quellor {

namespace {

const QString kTextFilter = QStringLiteral("Текстовый файл (*.txt)");
const QString kRtfFilter = QStringLiteral("Документ RTF (*.rtf)");

// Paints the report on the printer or the PDF writer that "Печать" or
// "Сохранить" chose.
bool paintPages(const ReportDocument& doc, QPagedPaintDevice& device) {
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  return paintReport(doc, device);
}

QIcon themed(const char* name, QStyle* style, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

}  // namespace

ReportPreview::ReportPreview(ReportDocument doc, suite::PromptService& prompt, QString baseName, QWidget* parent)
    : QDialog(parent),
      doc_(std::move(doc)),
      prompt_(prompt),
      baseName_(std::move(baseName)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      printChoice_(prompt, QStringLiteral("Принтер не настроен. Сохранить отчет в файл PDF?"),
                   QStringLiteral("Сохранить отчет")) {
  setObjectName(QStringLiteral("frmReportPreview"));
  setWindowTitle(report::kWindowTitle);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
  printer_->setFullPage(true);
  printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  printer_->setDocName(report::kWindowTitle);
  printChoice_.printerSetup = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };

  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  preview_->setObjectName(QStringLiteral("preview"));
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { paintReport(doc_, *printer, foundLine_); });
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildToolBar();
  layout->addWidget(findChild<QToolBar*>(QStringLiteral("tbrPreview")));
  layout->addWidget(preview_, 1);

  placeOnScreen(*this, QSize(1040, 1000));
  preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  updatePageLabel();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrPreview"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QStyle* s = style();
  auto add = [this, bar](const char* name, const QString& text, const QIcon& icon, auto slot) {
    QAction* a = bar->addAction(icon, text);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };

  add("actPrint", QStringLiteral("Печать"), themed("document-print", s, QStyle::SP_DialogOkButton), [this] {
    printChoice_.print(this, report::kWindowTitle, baseName_ + QStringLiteral(".pdf"),
                       [this](QPagedPaintDevice& device) { return paintPages(doc_, device); });
  });
  add("actSave", QStringLiteral("Сохранить"), themed("document-save", s, QStyle::SP_DialogSaveButton), [this] {
    printChoice_.saveAsPdf(this, report::kWindowTitle, baseName_ + QStringLiteral(".pdf"),
                           [this](QPagedPaintDevice& device) { return paintPages(doc_, device); });
  })->setToolTip(QStringLiteral("Сохранить в файл PDF"));

  auto* exportMenu = new QMenu(this);
  QAction* text = exportMenu->addAction(QStringLiteral("Текстовый файл..."), this, &ReportPreview::exportText);
  text->setObjectName(QStringLiteral("actExportText"));
  QAction* rtf = exportMenu->addAction(QStringLiteral("Документ RTF..."), this, &ReportPreview::exportRtf);
  rtf->setObjectName(QStringLiteral("actExportRtf"));
  auto* exportButton = new QToolButton(bar);
  exportButton->setObjectName(QStringLiteral("btnExport"));
  exportButton->setText(QStringLiteral("Экспорт"));
  exportButton->setIcon(themed("document-export", s, QStyle::SP_FileIcon));
  exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  exportButton->setPopupMode(QToolButton::InstantPopup);
  exportButton->setMenu(exportMenu);
  bar->addWidget(exportButton);
  bar->addSeparator();

  // Zoom, pages and find show icons only (their names are tips), so that
  // the whole bar fits the window.
  auto iconOnly = [bar](QAction* a) {
    a->setToolTip(a->text());
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return a;
  };
  iconOnly(add("actZoomIn", QStringLiteral("Увеличить"), themed("zoom-in", s, QStyle::SP_ArrowUp), [this] { preview_->zoomIn(); }));
  iconOnly(add("actZoomOut", QStringLiteral("Уменьшить"), themed("zoom-out", s, QStyle::SP_ArrowDown), [this] { preview_->zoomOut(); }));
  add("actFitWidth", QStringLiteral("По ширине"), QIcon(), [this] { preview_->fitToWidth(); });
  add("actFitPage", QStringLiteral("Весь лист"), QIcon(), [this] { preview_->fitInView(); });
  bar->addSeparator();

  add("actFirstPage", QString(), s->standardIcon(QStyle::SP_MediaSkipBackward), [this] { goToPage(1); })
      ->setToolTip(QStringLiteral("Первый лист"));
  add("actPreviousPage", QString(), s->standardIcon(QStyle::SP_MediaSeekBackward), [this] { goToPage(currentPage() - 1); })
      ->setToolTip(QStringLiteral("Предыдущий лист"));
  pageLabel_ = new QLabel(bar);
  pageLabel_->setObjectName(QStringLiteral("lblPage"));
  pageLabel_->setContentsMargins(6, 0, 6, 0);
  bar->addWidget(pageLabel_);
  add("actNextPage", QString(), s->standardIcon(QStyle::SP_MediaSeekForward), [this] { goToPage(currentPage() + 1); })
      ->setToolTip(QStringLiteral("Следующий лист"));
  add("actLastPage", QString(), s->standardIcon(QStyle::SP_MediaSkipForward),
      [this] { goToPage(static_cast<int>(doc_.pages.size())); })
      ->setToolTip(QStringLiteral("Последний лист"));
  bar->addSeparator();

  findBox_ = new QLineEdit(bar);
  findBox_->setObjectName(QStringLiteral("edtFind"));
  findBox_->setPlaceholderText(QStringLiteral("Найти"));
  findBox_->setClearButtonEnabled(true);
  findBox_->setMaximumWidth(130);
  bar->addWidget(findBox_);
  connect(findBox_, &QLineEdit::returnPressed, this, [this] { findNext(findBox_->text()); });
  iconOnly(add("actFind", QStringLiteral("Найти"), themed("edit-find", s, QStyle::SP_FileDialogContentsView),
               [this] { findNext(findBox_->text()); }));
  bar->addSeparator();
  add("actExit", QStringLiteral("Выход"), themed("application-exit", s, QStyle::SP_DialogCloseButton), [this] { reject(); });
}

QAction* ReportPreview::action(const QString& name) const { return findChild<QAction*>(name); }

int ReportPreview::currentPage() const { return preview_->currentPage(); }

void ReportPreview::goToPage(int page) {
  const int pages = static_cast<int>(doc_.pages.size());
  preview_->setCurrentPage(std::clamp(page, 1, std::max(1, pages)));
  updatePageLabel();
}

void ReportPreview::updatePageLabel() {
  if (pageLabel_)
    pageLabel_->setText(report::footerText(std::max(1, preview_->currentPage()), static_cast<int>(doc_.pages.size())));
}

bool ReportPreview::findNext(const QString& text) {
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) return false;
  const int n = doc_.lineCount;
  for (int step = 1; step <= n; ++step) {
    const int i = (foundLine_ + step + n) % n;
    const ReportLine& line = doc_.lines[static_cast<std::size_t>(i)];
    if (!line.caption.contains(wanted, Qt::CaseInsensitive) && !line.result.contains(wanted, Qt::CaseInsensitive))
      continue;
    foundLine_ = i;
    preview_->updatePreview();  // paints the mark on the found line
    for (const ReportPage& page : doc_.pages)
      if (page.firstLine <= i && i <= page.lastLine) goToPage(page.number);
    return true;
  }
  prompt_.information(QStringLiteral("Текст \"%1\" не найден.").arg(wanted));
  return false;
}

std::optional<QString> ReportPreview::chooseExportFile(const QString& filter, const QString& suggested) {
  if (exportFileDialog) return exportFileDialog(filter, suggested);
  const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт"), suggested, filter);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

void ReportPreview::exportTo(const QString& filter, const QString& suffix, const QByteArray& bytes) {
  std::optional<QString> path = chooseExportFile(filter, baseName_ + suffix);
  if (!path || path->isEmpty()) return;
  if (!path->endsWith(suffix, Qt::CaseInsensitive)) *path += suffix;
  if (const suite::WriteResult written = suite::writeFileAtomically(*path, bytes); !written.ok())
    prompt_.error(written.message());
}

void ReportPreview::exportText() { exportTo(kTextFilter, QStringLiteral(".txt"), reportTextExport(doc_)); }

void ReportPreview::exportRtf() { exportTo(kRtfFilter, QStringLiteral(".rtf"), reportRtfExport(doc_)); }

}  // namespace quellor
