// Quellor, the device configurator.
#include "BuilderList.h"
#include "DataResources.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorPresenter.h"
#include "MessageBoxPrompt.h"
#include "TfrmMain.h"
#include "core/HelpManual.h"
#include "core/StartupOptions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Ostrivo"));
  QApplication::setApplicationName(QStringLiteral("Quellor"));
  QApplication::setApplicationDisplayName(quellor::kApplicationTitle);
  quellor::initDataResources();

  const quellor::StartupOptions options = quellor::parseStartupOptions(QCoreApplication::arguments());
  // Without the admin option a second instance ends at once, silently.
  std::unique_ptr<quellor::SingleInstanceGuard> guard;
  if (!options.admin) {
    guard = std::make_unique<quellor::SingleInstanceGuard>();
    if (!guard->isFirstInstance()) return 0;
  }

  quellor::MessageBoxPrompt prompt;
  const quellor::FirmwareImageStore images;
  quellor::TDeviceCatalogue catalogue(quellor::DeviceContext{&prompt, &images, nullptr});
  catalogue.BuildCatalogue();
  quellor::TInsDevicesList builders;
  builders.BuildList();

  const quellor::HelpManual manual;
  quellor::TfrmMain window(catalogue, prompt, quellor::PortServices{});
  prompt.setParent(&window);
  quellor::InspectorPresenter inspector(window, [&builders](int index) { return builders.at(index); });
  window.setInspector(&inspector);
  window.helpHook = [&manual] {
    if (!manual.path().isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(manual.path()));
  };
  window.show();
  const int code = QApplication::exec();
  inspector.destroyInspector();
  builders.FreeList();
  catalogue.FreeCatalogue();
  return code;
}
