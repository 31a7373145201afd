#pragma once
// "Запись": erase the transmitter's chip, write the 4096-byte image, read
// every byte back and compare, showing status, colour and progress, and
// always leave the programmer ready for the next transmitter. Page mode
// writes 128 pages of 32 bytes and reads each page back at once; byte mode
// lets the programmer program and read back one byte at a time.
#include "TxImage.h"

#include <QString>

#include <cstdint>

namespace suite {
class ProgressSink;
class PromptService;
}  // namespace suite

namespace tx {

class FormFeedback;
class ProgrammerLink;

struct WriteServices {
  ProgrammerLink& link;
  FormFeedback& feedback;
  suite::ProgressSink& progress;
  suite::PromptService& prompt;
};

// Differs: written to the end, but the user let bytes through that read
// back different from the image ("Да" on the question); the status says so
// instead of "Ok!".
enum class WriteOutcome { Ok, Differs, Failed };

// Success and failure are shown on the form; the outcome is for callers that
// want it. Key reading is left to the caller (writeToChip starts it again).
WriteOutcome writePageMode(WriteServices& services, const TxImage& image);
WriteOutcome writeByteMode(WriteServices& services, const TxImage& image);
// The procedure of the link's write mode.
WriteOutcome writeImage(WriteServices& services, const TxImage& image);

// "Адрес 01A3: Считано FF, ожидается 12. Продолжить?"
QString mismatchQuestion(int address, std::uint8_t read, std::uint8_t expected);

}  // namespace tx
