#include "TfrmMainStart.h"

#include "ProductInfo.h"
#include "ScreenFit.h"
#include "core/PromptService.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>

namespace quellor {

TfrmMainStart::TfrmMainStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmMainStart"));
  setFixedSize(442, 190);

  auto* panel = new QFrame(this);
  panel->setGeometry(0, 0, 442, 190);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAutoFillBackground(true);

  auto* logo = new QLabel(panel);
  logo->setGeometry(8, 8, 53, 53);
  logo->setPixmap(QIcon(QStringLiteral(":/pictures/splash_logo.svg")).pixmap(53, 53));
  auto* banner = new QLabel(panel);
  banner->setGeometry(61, 8, 374, 53);
  banner->setScaledContents(true);
  banner->setPixmap(QIcon(QStringLiteral(":/pictures/splash_banner.svg")).pixmap(374, 53));

  auto* title = new QLabel(suite::withLineBreaks(QStringLiteral("Конфигуратор приборов и модулей\r\n\"Вирона\"")), panel);
  title->setObjectName(QStringLiteral("lblTitle"));
  title->setGeometry(4, 68, 432, 60);
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont(QStringLiteral("Arial Black"));
  titleFont.setPixelSize(21);
  titleFont.setItalic(true);
  titleFont.setUnderline(true);
  titleFont.setWeight(QFont::Black);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: green;"));

  auto* site = new QLabel(suite::withLineBreaks(QStringLiteral("Самую свежую версию программного обеспечения\r\n"
                                                        "можно загрузить с сайта ") +
                                         kMakerWebAddress),
                          panel);
  site->setObjectName(QStringLiteral("lblSite"));
  site->setGeometry(12, 152, 420, 32);

  placeOnScreen(*this, size(), availableArea().center());
}

}  // namespace quellor
