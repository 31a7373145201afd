#include "TransmitterWriter.h"

#include "core/ProgressSink.h"
#include "core/PromptService.h"
#include "Commands.h"
#include "FormFeedback.h"
#include "Framing.h"
#include "ProgrammerLink.h"
#include "SilentAbort.h"
#include "ChipInstructions.h"

#include <functional>

namespace tx {
namespace {

constexpr double k1ms = 0.001;
constexpr double k5ms = 0.005;
constexpr double k10ms = 0.010;

// Chip control words of page mode: select low while an instruction goes in,
// high to carry it out; 0x60 lets the chip run.
constexpr std::uint8_t kSelect = 0x00;
constexpr std::uint8_t kDeselect = 0x20;
constexpr std::uint8_t kRun = 0x60;

// Bytes the user let through with "Да": the chip then differs from the image.
struct Differences {
  int accepted = 0;
};

void askOnMismatch(WriteServices& s, Differences& differences, int address, std::uint8_t read,
                   std::uint8_t expected) {
  if (read == expected) return;
  const suite::MessageButton answer =
      s.prompt.show(suite::MessageType::Error, mismatchQuestion(address, read, expected), suite::Yes | suite::No);
  if (answer != suite::Yes) throw SilentAbort();
  ++differences.accepted;
}

void showStatus(WriteServices& s, const QString& text) {
  s.feedback.setStatusText(text);
  s.feedback.repaint();
}

// Steps common to both modes: the busy cursor and "Стирание" first, the
// procedure, then "Ok!" in green, or in red "Микросхема отличается от
// образа!" when the user let differing bytes through, or "Ошибка!!!" in the
// colour of the moment; and the clean-up that always runs.
WriteOutcome runWrite(WriteServices& s, const std::function<void(Differences&)>& procedure,
                      const std::function<void()>& portCleanUp) {
  s.feedback.setCursorShape(CursorShape::HourGlass);
  s.feedback.setStatusColour(StatusColour::Red);
  showStatus(s, QStringLiteral("Стирание"));
  WriteOutcome outcome = WriteOutcome::Failed;
  try {
    Differences differences;
    procedure(differences);
    if (differences.accepted > 0) {
      s.feedback.setStatusColour(StatusColour::Red);
      showStatus(s, QStringLiteral("Микросхема отличается от образа!"));
      outcome = WriteOutcome::Differs;
    } else {
      s.feedback.setStatusColour(StatusColour::Green);
      showStatus(s, QStringLiteral("Ok!"));
      outcome = WriteOutcome::Ok;
    }
  } catch (const SilentAbort&) {
    showStatus(s, QStringLiteral("Ошибка!!!"));
  } catch (...) {
    // Not a failure of the write itself (the program is ending, or a fault
    // of the program): leave the port tidy and pass it on.
    showStatus(s, QStringLiteral("Ошибка!!!"));
    portCleanUp();
    s.feedback.setCursorShape(CursorShape::Default);
    throw;
  }
  portCleanUp();
  s.feedback.setCursorShape(CursorShape::Default);
  return outcome;
}

void sendChipBytes(ProgrammerLink& link, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) link.writeChipByte(b);
}

void pageModeProcedure(WriteServices& s, Differences& differences, const TxImage& image) {
  ProgrammerLink& link = s.link;
  const auto control = [&](std::uint8_t word) { link.sendCommand(cmd::SetControl, word); };

  link.ResetProgrammer(true);

  control(kDeselect);
  link.WaitSeconds(k1ms);
  control(kSelect);
  link.WaitSeconds(k1ms);
  for (std::uint8_t b : chip::kEnable) link.writeChipByte(b);
  control(kDeselect);
  link.WaitSeconds(k1ms);
  control(kSelect);
  link.WaitSeconds(k1ms);
  sendChipBytes(link, {chip::kPrefix, chip::kErase});
  control(kDeselect);
  link.WaitSeconds(k10ms);

  showStatus(s, QStringLiteral("Запись"));
  s.progress.setProgressRange(0, chip::kPageCount - 1);
  s.progress.setProgressPosition(0);
  const auto buffer = image.bytes();

  for (int page = 0; page < chip::kPageCount; ++page) {
    const std::uint8_t high = chip::pageAddressHigh(page);
    const std::uint8_t low = chip::pageAddressLow(page);
    const int base = page * chip::kPageSize;

    control(kSelect);
    link.WaitSeconds(k1ms);
    sendChipBytes(link, {chip::kPrefix, chip::kWritePage, high, low});
    for (int i = 0; i < chip::kPageSize; ++i) link.writeChipByte(buffer[static_cast<std::size_t>(base + i)]);
    control(kDeselect);
    link.WaitSeconds(k5ms);

    control(kSelect);
    link.WaitSeconds(k1ms);
    sendChipBytes(link, {chip::kPrefix, chip::kReadPage, high});
    // The last address byte is clocked in by the read mode itself.
    link.sendCommand(cmd::LoadByte, BitReverse(low));
    link.sendCommand(cmd::SetMode, 0xFF);
    link.sendCommand(cmd::LoadByte, BitReverse(0xFF));
    link.sendCommand(cmd::SetMode, 0x7F);
    for (int i = 0; i < chip::kPageSize; ++i) {
      const std::uint8_t read = link.readChipByte();
      askOnMismatch(s, differences, base + i, read, buffer[static_cast<std::size_t>(base + i)]);
    }
    control(kDeselect);
    link.WaitSeconds(k1ms);
    s.progress.setProgressPosition(page);
  }
}

void byteModeProcedure(WriteServices& s, Differences& differences, const TxImage& image) {
  ProgrammerLink& link = s.link;
  link.ResetProgrammer(true);

  link.sendCommand(cmd::SetControl, 0x33);
  link.sendCommand(cmd::SetControl, 0x13);
  link.WaitSeconds(k10ms);
  link.sendCommand(cmd::SetControl, 0x33);
  link.sendCommand(cmd::SetControl, 0x73);

  showStatus(s, QStringLiteral("Запись"));
  s.progress.setProgressRange(0, TxImage::kSize - 1);
  s.progress.setProgressPosition(0);
  const auto buffer = image.bytes();

  // Brings the chip's address back to 0.
  link.ResetProgrammer(true);
  for (int a = 0; a < TxImage::kSize; ++a) {
    const std::uint8_t expected = buffer[static_cast<std::size_t>(a)];
    askOnMismatch(s, differences, a, link.ProgramByte(expected), expected);
    if (a % 16 == 15) s.progress.setProgressPosition(a);
  }
}

}  // namespace

QString mismatchQuestion(int address, std::uint8_t read, std::uint8_t expected) {
  const auto hex = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper(); };
  return QStringLiteral("Адрес %1: Считано %2, ожидается %3. Продолжить?")
      .arg(hex(address, 4), hex(read, 2), hex(expected, 2));
}

WriteOutcome writePageMode(WriteServices& s, const TxImage& image) {
  return runWrite(s, [&](Differences& d) { pageModeProcedure(s, d, image); },
                  [&] {
                    s.link.sendCommand(cmd::SetControl, kRun);
                    s.link.sendCommand(cmd::SetOutputs, 0xFF);
                  });
}

WriteOutcome writeByteMode(WriteServices& s, const TxImage& image) {
  return runWrite(s, [&](Differences& d) { byteModeProcedure(s, d, image); },
                  [&] { s.link.sendCommand(cmd::SetOutputs, 0xFF); });
}

WriteOutcome writeImage(WriteServices& s, const TxImage& image) {
  return s.link.config().mode == WriteMode::Page ? writePageMode(s, image) : writeByteMode(s, image);
}

}  // namespace tx
