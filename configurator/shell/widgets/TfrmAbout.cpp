#include "TfrmAbout.h"

#include "ProductInfo.h"
#include "ScreenFit.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quellor {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  lstAbout = new QTreeWidget;
  lstAbout->setObjectName(QStringLiteral("lstAbout"));
  lstAbout->setColumnCount(2);
  lstAbout->setHeaderLabels({QStringLiteral("Поле"), QStringLiteral("Значение")});
  lstAbout->setRootIsDecorated(false);
  lstAbout->setFixedHeight(209);
  const std::pair<QString, QString> fields[] = {
      {QStringLiteral("Компания"), QStringLiteral("Ostrivo")},
      {QStringLiteral("Описание"), QStringLiteral("Конфигуратор приборов и модулей")},
      {QStringLiteral("Версия файла"), kProductVersion},
      {QStringLiteral("Внутреннее имя"), QStringLiteral("Quellor")},
      {QStringLiteral("Авторские права"), QStringLiteral("© Ostrivo")},
      {QStringLiteral("Товарные знаки"), QString()},
      {QStringLiteral("Имя файла"), QStringLiteral("Quellor")},
      {QStringLiteral("Продукт"), kProductName},
      {QStringLiteral("Версия продукта"), kProductVersion},
      {QStringLiteral("Комментарий"), QStringLiteral("Версия для Linux")},
      {QStringLiteral("Флаги сборки"), QString()},
  };
  for (const auto& [name, value] : fields) lstAbout->addTopLevelItem(new QTreeWidgetItem({name, value}));
  lstAbout->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  lblWebAddress = new QLabel(QStringLiteral("<a href=\"http://%1\">%1</a>").arg(kMakerWebAddress));
  lblWebAddress->setObjectName(QStringLiteral("lblWebAddress"));
  lblWebAddress->setTextInteractionFlags(Qt::TextBrowserInteraction);
  lblWebAddress->setOpenExternalLinks(true);
  lblWebAddress->setAlignment(Qt::AlignCenter);

  edtNews = new QTextEdit;
  edtNews->setObjectName(QStringLiteral("edtNews"));
  edtNews->setReadOnly(true);
  edtNews->setFixedHeight(170);
  edtNews->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFile history(QStringLiteral(":/about/ABOUT.txt"));
  if (history.open(QIODevice::ReadOnly)) edtNews->setPlainText(QString::fromUtf8(history.readAll()));

  // The window takes the size its parts need (about 513×402 inside), so that
  // nothing in it is cut whatever the font.
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(lstAbout);
  layout->addWidget(lblWebAddress);
  layout->addWidget(edtNews);
  const QMargins margins = layout->contentsMargins();
  lstAbout->setMinimumWidth(513 - margins.left() - margins.right());
  placeOnScreen(*this, sizeHint());
}

}  // namespace quellor
