// Quellor, the device configurator.
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Shows core messages as modal message boxes.
class MessageBoxPrompt final : public suite::PromptService {
 public:
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override {
    QMessageBox box(type == suite::MessageType::Error ? QMessageBox::Critical
                    : type == suite::MessageType::Warning ? QMessageBox::Warning
                    : type == suite::MessageType::Confirmation ? QMessageBox::Question
                                                               : QMessageBox::Information,
                    QStringLiteral("Конфигуратор"), text);
    const std::pair<suite::MessageButton, QMessageBox::StandardButton> map[] = {
        {suite::Ok, QMessageBox::Ok},         {suite::Yes, QMessageBox::Yes},
        {suite::No, QMessageBox::No},         {suite::Cancel, QMessageBox::Cancel},
        {suite::Abort, QMessageBox::Abort},   {suite::Retry, QMessageBox::Retry},
        {suite::Ignore, QMessageBox::Ignore},
    };
    for (const auto& [ours, theirs] : map)
      if (buttons & ours) box.addButton(theirs);
    const int pressed = box.exec();
    for (const auto& [ours, theirs] : map)
      if (pressed == theirs) return ours;
    return suite::Cancel;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Ostrivo"));
  QApplication::setApplicationName(QStringLiteral("Quellor"));

  MessageBoxPrompt prompt;
  const quellor::FirmwareImageStore images;
  quellor::TDeviceCatalogue catalogue(quellor::DeviceContext{&prompt, &images, nullptr});
  catalogue.BuildCatalogue();

  // The device catalogue; the editing window is built on top of it.
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Конфигуратор"));
  auto* list = new QListWidget;
  for (int i = 0; i < catalogue.count(); ++i) list->addItem(catalogue.at(i)->Caption);
  window.setCentralWidget(list);
  window.statusBar()->showMessage(QStringLiteral("Устройств в каталоге: %1").arg(catalogue.count()));
  window.resize(680, 499);
  window.show();
  return QApplication::exec();
}
