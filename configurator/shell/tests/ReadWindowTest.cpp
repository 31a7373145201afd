// "Считать из прибора" in the main window: the menu item, a new modified
// configuration holding the parameters read, no configuration from an empty
// chip, the dialog restricted to the candidates when the firmware is another
// model's, and the warnings.
#include "ShellWindowFixture.h"
#include "WindowRead.h"

#include "ReadImage.h"
#include "ReadTexts.h"

#include <QAction>
#include <QtTest>

namespace quellor {
namespace {

// The window fixture with a scripted device read. The reader counts its calls and returns next, so
// an empty next stands for a failed read.
struct ReadWindow : testing::ShellWindow {
  std::optional<ReadImageResult> next;
  int reads = 0;
  std::vector<std::vector<ModelId>> offered;
  std::optional<ModelId> answer;
  // The reader ignores the family it is given.
  WindowRead reading{*window, images, prompt, [this](Family) {
                       ++reads;
                       return next;
                     }};

  ReadWindow() {
    PortServices ports;
    ports.portUsable = [] { return true; };
    ports.read = [this] { reading.run(); };
    window->setPortServices(ports);
    // Records each candidate list offered and returns answer. An unset answer acts as a cancelled
    // choice, as the case at 544 shows.
    reading.chooseCandidate = [this](const std::vector<ModelId>& candidates) {
      offered.push_back(candidates);
      return answer;
    };
  }
  // The factory image of a model as the device would hold it.
  MemoryImage factory(ModelId id) const { return *factoryImage(id, images); }
  // Queues the read result and the model for the model dialog, checks that the Read item is on,
  // then triggers it.
  void read(ModelId chosen, MemoryImage image, bool identified = true) {
    next = ReadImageResult{std::move(image), identified};
    models.push_back(static_cast<int>(chosen));
    QAction* action = window->menuAction(QStringLiteral("mnuRead"));
    QVERIFY(action->isEnabled());
    action->trigger();
  }
};

class ReadWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theParametersReadBecomeANewModifiedConfiguration() {
    ReadWindow w;
    MemoryImage image = w.factory(ModelId::Orvino);
    // The changed byte must reach the new configuration unchanged.
    image.rom[0x30] = 0x42;  // "$0018*2"
    w.read(ModelId::Orvino, image);
    QCOMPARE(w.reads, 1);
    TDevices* device = w.open();
    QVERIFY(device);
    QCOMPARE(device->id(), ModelId::Orvino);
    QCOMPARE(device->Image.rom[0x30], std::uint8_t{0x42});
    // The configuration gets the default file name, is modified and shows only the success
    // message, without offering any candidates.
    QCOMPARE(device->FileName, kDefaultFileName);
    QVERIFY(device->Modified);
    QVERIFY(w.window->menuAction(QStringLiteral("mnuSave"))->isEnabled());
    QCOMPARE(w.prompt.texts(), QStringList{isp::text::kReadSuccess});
    QVERIFY(w.offered.empty());
  }

  void anEmptyChipGivesNoConfiguration() {
    // A chip filled entirely with 0xFF or with 0x00 gives only the empty-chip message and opens
    // nothing.
    for (const char fill : {'\xFF', '\x00'}) {
      ReadWindow w;
      MemoryImage image = w.factory(ModelId::Kestra);
      std::fill(image.rom.begin(), image.rom.end(), static_cast<std::uint8_t>(fill));
      w.read(ModelId::Kestra, image);
      QCOMPARE(w.prompt.texts(), QStringList{kChipEmpty});
      QVERIFY(!w.open());
    }
  }

  void anotherModelsFirmwareOffersTheCandidates() {
    ReadWindow w;
    w.answer = ModelId::Orvino34;
    // Orvino is chosen, but the chip holds Orvino34's firmware, so the candidate choice is
    // offered.
    w.read(ModelId::Orvino, w.factory(ModelId::Orvino34));
    QCOMPARE(w.offered.size(), std::size_t{1});
    // The firmware's own model is first of the 10 candidates.
    QCOMPARE(w.offered[0].front(), ModelId::Orvino34);
    QCOMPARE(w.offered[0].size(), std::size_t{10});  // the ATmega8 models
    QVERIFY(w.open());
    QCOMPARE(w.open()->id(), ModelId::Orvino34);
    QCOMPARE(w.prompt.texts(), QStringList{isp::text::kReadSuccess});

    // Keeping the model chosen first warns of the other firmware; cancelling
    // makes nothing.
    ReadWindow keep;
    // Keeping the first choice warns of the other firmware and still succeeds.
    keep.answer = ModelId::Orvino;
    keep.read(ModelId::Orvino, keep.factory(ModelId::Orvino34));
    QCOMPARE(keep.prompt.texts(), (QStringList{kOtherFirmware, isp::text::kReadSuccess}));
    ReadWindow cancel;
    // No answer is set, so the choice is cancelled, nothing opens and no message is shown.
    cancel.read(ModelId::Orvino, cancel.factory(ModelId::Orvino34));
    QVERIFY(!cancel.open());
    QVERIFY(cancel.prompt.texts().isEmpty());
  }

  void aChipWithoutSignatureIsSaidToBeUnidentified() {
    ReadWindow w;
    w.read(ModelId::Tarsel, w.factory(ModelId::Tarsel), false);
    QCOMPARE(w.prompt.texts(), (QStringList{isp::text::kChipNotIdentified, isp::text::kReadSuccess}));
    QVERIFY(w.open());
  }

  void aFailedReadOrACancelledModelDialogMakesNothing() {
    ReadWindow w;
    // A cancelled model dialog stops Read before the reader is called.
    w.models.push_back(std::nullopt);
    w.window->menuAction(QStringLiteral("mnuRead"))->trigger();
    QCOMPARE(w.reads, 0);
    // With next empty the read fails and nothing is opened.
    w.next.reset();
    w.models.push_back(static_cast<int>(ModelId::KRM));
    w.window->menuAction(QStringLiteral("mnuRead"))->trigger();
    QCOMPARE(w.reads, 1);
    QVERIFY(!w.open());
  }
};

}  // namespace
}  // namespace quellor

QTEST_MAIN(quellor::ReadWindowTest)
#include "ReadWindowTest.moc"
