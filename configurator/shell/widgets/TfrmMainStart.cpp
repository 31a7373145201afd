/*
 * Builds the frameless splash window: one raised panel laid out by a three-row grid with the logo
 * and banner on top, the title in the middle and the site note at the bottom. Its size comes from
 * the layout's size hint, never smaller than 442×190, and it is centred on the available screen
 * area.
 */
#include "TfrmMainStart.h"

#include "ProductInfo.h"
#include "ScreenFit.h"
#include "core/PromptService.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace quellor {

TfrmMainStart::TfrmMainStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmMainStart"));

  // Logo and banner at the top, the title under them, the web address at the
  // bottom: 442×190 where the texts fit, wider where the title's font is.
  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  // Filled so the panel paints its own background behind the labels.
  panel->setAutoFillBackground(true);

  auto* logo = new QLabel;
  logo->setFixedSize(53, 53);
  logo->setPixmap(QIcon(QStringLiteral(":/pictures/splash_logo.svg")).pixmap(53, 53));
  auto* banner = new QLabel;
  banner->setMinimumSize(374, 53);
  banner->setMaximumHeight(53);
  // Scaled so the banner stretches over whatever width the top row gives it; the stretch factor 1
  // below hands it all the space beyond the 53-pixel logo.
  banner->setScaledContents(true);
  banner->setPixmap(QIcon(QStringLiteral(":/pictures/splash_banner.svg")).pixmap(374, 53));

  auto* title = new QLabel(suite::withLineBreaks(QStringLiteral("Конфигуратор приборов и модулей\r\n\"Вирона\"")));
  title->setObjectName(QStringLiteral("lblTitle"));
  title->setAlignment(Qt::AlignCenter);
  title->setMinimumHeight(60);
  QFont titleFont(QStringLiteral("Arial Black"));
  titleFont.setPixelSize(21);
  titleFont.setItalic(true);
  titleFont.setUnderline(true);
  titleFont.setWeight(QFont::Black);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: green;"));

  auto* site = new QLabel(suite::withLineBreaks(QStringLiteral("Самую свежую версию программного обеспечения\r\n"
                                                               "можно загрузить с сайта ") +
                                                kMakerWebAddress));
  site->setObjectName(QStringLiteral("lblSite"));

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 8, 4, 6);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(7);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 0, 3, 0);
  top->setSpacing(0);
  top->addWidget(logo);
  top->addWidget(banner, 1);
  grid->addLayout(top, 0, 0);
  grid->addWidget(title, 1, 0);
  grid->addWidget(site, 2, 0);
  site->setContentsMargins(8, 0, 0, 0);
  // Only the title row stretches, so any height above the layout's hint goes to the title while
  // the top and bottom rows keep theirs.
  grid->setRowStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);

  // expandedTo keeps the larger value per dimension: a hint of 500×180 gives 500×190.
  placeOnScreen(*this, sizeHint().expandedTo(QSize(442, 190)), availableArea().center());
}

}  // namespace quellor
