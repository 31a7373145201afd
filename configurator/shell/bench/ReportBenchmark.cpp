// The parameter report of a new Tarsel configuration (about 1600 lines):
// filling the table and laying out the pages, then the whole road of
// quellor-cli report to PDF (layout, painting, the atomic write).
#include "FactoryImageStore.h"
#include "OpenedConfiguration.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"
#include "core/ReportLayout.h"
#include "core/ReportTable.h"
#include "widgets/ReportPainter.h"

#include <QGuiApplication>

#include <cstdlib>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quellor;

// A new Tarsel configuration loaded as quellor-cli loads it.
struct NewTarsel {
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{{}, true};
  OpenedConfiguration config{DeviceContext{&prompt, &images, nullptr}};

  NewTarsel() {
    if (!config.create(static_cast<int>(ModelId::Tarsel))) std::abort();
  }
  ParameterTree& tree() { return config.tree(); }
  const QString& caption() const { return config.device().Caption; }
};

void BM_ReportLayout(benchmark::State& state) {
  NewTarsel tarsel;
  for (auto _ : state) {
    ReportDocument doc =
        layoutReport({fillReportTable(tarsel.tree()), tarsel.caption(), QDateTime::currentDateTime()});
    benchmark::DoNotOptimize(doc.pages.data());
    state.counters["lines"] = doc.lineCount;
    state.counters["pages"] = static_cast<double>(doc.pages.size());
  }
}
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond);

void BM_ReportLayoutAndPdf(benchmark::State& state) {
  NewTarsel tarsel;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  for (auto _ : state) {
    const ReportDocument doc =
        layoutReport({fillReportTable(tarsel.tree()), tarsel.caption(), QDateTime::currentDateTime()});
    const QByteArray pdf = reportPdf(doc);
    if (pdf.isEmpty() || !suite::writeFileAtomically(path, pdf).ok()) state.SkipWithError("no PDF written");
    state.counters["bytes"] = static_cast<double>(pdf.size());
  }
}
BENCHMARK(BM_ReportLayoutAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
