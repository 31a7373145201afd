// A full write and verify through the in-process programmer-box simulator on
// the real clock, in page mode (txrvkex) and byte mode (txrlk). Reports the
// wall time against the sum of the waits the procedure mandates (the DTR
// reset, the 1/5/10 ms steps), and the line time a real 115200-baud link
// with 11 bits a byte would add for the bytes actually sent and received.
#include "WriteCommand.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"
#include "TxEventList.h"
#include "KeyCode.h"
#include "TemplateFile.h"
#include "ZoneImage.h"
#include "ZoneParameters.h"
#include "ZoneVariants.h"
#include "Clock.h"
#include "FormFeedback.h"
#include "ProgrammerLink.h"
#include "ProgrammerSimulator.h"
#include "SimulatedSerialPort.h"
#include "TxProgramTable.h"
#include "ZoneFormProfile.h"
#include "TransmitterWriter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr double kBitsPerByte = 11;  // start, 8 data, 2 stop
constexpr double kBaud = 115200;

tx::TxImage imageFor(const tx::TxProgramInfo& program) {
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QLatin1String(program.templateFile)),
                                     program.templateSize, program.version);
  tx::ZoneParameters params = tx::zoneFormDefaults(*program.zoneForm());
  for (int k = 0; k < 16; ++k)
    params.keys << tx::keyTextOfRom(tx::sim::keyRom(0x01, {static_cast<std::uint8_t>(k), 0x10, 0x20, 0x30, 0x40, 0x50}));
  const tx::ComposeResult result = tx::composeZoneImage(*tpl, *tx::findZoneVariant(program.id), params,
                                                        tx::TxEventList::withChanges(program.eventChanges.value()));
  if (result.error != tx::ComposeError::None) std::abort();
  return result.image;
}

void writeThroughSimulator(benchmark::State& state, const char* programId) {
  const tx::TxProgramInfo& program = *tx::findTxProgram(programId);
  const tx::TxImage image = imageFor(program);
  tx::SteadyClock clock;
  tx::sim::ProgrammerSimulator box(program.writeMode);
  tx::sim::SimulatedSerialPort port(box, clock);
  suite::RecordingPrompt prompt;
  tx::NullFeedback feedback;
  suite::NullProgressSink progress;
  tx::ProgrammerLink link(port, clock, prompt, feedback, [] { QCoreApplication::processEvents(); },
                          tx::linkConfigFor(program));
  tx::WriteServices services{link, feedback, progress, prompt};

  double wall = 0, mandated = 0, waited = 0, line = 0;
  for (auto _ : state) {
    box.clearLog();
    link.resetStats();
    const auto t0 = std::chrono::steady_clock::now();
    const tx::WriteOutcome outcome = tx::writeToChip(services, image);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (outcome != tx::WriteOutcome::Ok || !prompt.shown().empty()) state.SkipWithError("write did not end in Ok!");
    state.SetIterationTime(seconds);
    wall += seconds;
    mandated += link.stats().requestedWaitSeconds;
    waited += link.stats().waitedSeconds;
    line += static_cast<double>(link.stats().bytesSent + link.stats().bytesReceived) * kBitsPerByte / kBaud;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / n;
  state.counters["mandated_waits_s"] = mandated / n;
  state.counters["wall_per_mandated"] = wall / mandated;
  // Where the rest goes: waits that overran, and everything outside the waits.
  state.counters["wait_overrun_s"] = (waited - mandated) / n;
  state.counters["outside_waits_s"] = (wall - waited) / n;
  state.counters["bytes_sent"] = static_cast<double>(link.stats().bytesSent);
  state.counters["bytes_received"] = static_cast<double>(link.stats().bytesReceived);
  state.counters["line_time_115200_s"] = line / n;
}

void BM_PageModeWrite(benchmark::State& state) { writeThroughSimulator(state, "txrvkex"); }
void BM_ByteModeWrite(benchmark::State& state) { writeThroughSimulator(state, "txrlk"); }

BENCHMARK(BM_PageModeWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ByteModeWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
