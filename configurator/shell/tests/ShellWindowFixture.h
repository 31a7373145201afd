#pragma once
// One main window with its catalogue, builders, inspector and edit history,
// as main() makes it, with scripted model and file dialogs and a recording prompt.
#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "DeviceModelTable.h"
#include "FactoryImageStore.h"
#include "InspectorPresenter.h"
#include "InspectorView.h"
#include "TfrmMain.h"

#include <QTimer>

#include "core/PromptService.h"

#include <deque>
#include <memory>
#include <optional>

namespace quellor::testing {

struct ShellWindow {
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{{}, true};
  TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
  TInsDevicesList builders;
  std::unique_ptr<TfrmMain> window;
  std::unique_ptr<InspectorPresenter> inspector;
  std::deque<std::optional<int>> models;

  ShellWindow() {
    catalogue.BuildCatalogue();
    builders.BuildList();
    window = std::make_unique<TfrmMain>(catalogue, prompt, PortServices{});
    // No start screen: it would take the keyboard from the window half a
    // second after start, in the middle of the keyboard tests.
    window->findChild<QTimer*>(QStringLiteral("tmrShowMainStart"))->stop();
    inspector = std::make_unique<InspectorPresenter>(*window, [this](int i) { return builders.at(i); });
    window->setInspector(inspector.get());
    window->setEditHost(&inspector->host());
    window->modelDialogHook = [this] {
      std::optional<int> m;
      if (!models.empty()) {
        m = models.front();
        models.pop_front();
      }
      return m;
    };
  }
  ~ShellWindow() {
    inspector->destroyInspector();
    window.reset();
  }
  void newModel(ModelId id) {
    models.push_back(static_cast<int>(id));
    window->OnClickMainMenuEvent(window->menuAction(QStringLiteral("mnuNew")));
  }
  InspectorView* view() const { return inspector->view(); }
  ParameterTree* tree() const { return inspector->host().inspector(); }
  InspectorHost& host() const { return inspector->host(); }
  ParameterRow* row(const QString& name) const { return tree()->find(name); }
  TDevices* open() const {
    const int i = window->documents().IsOpened();
    return i >= 0 ? catalogue.at(i) : nullptr;
  }
  // Unfolds the row's categories and makes it the view's current row.
  QTreeWidgetItem* select(const ParameterRow& row, int column = 0) const {
    QTreeWidgetItem* item = view()->itemOf(row);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    view()->setCurrentItem(item, column);
    view()->scrollToItem(item);
    return item;
  }
};

}  // namespace quellor::testing
