/*
 * Builds the partition rows of the inspector and the rule that stores edits to them. Both go
 * through partitionLoop, so a row and its rule always address the same byte and bit. Each
 * partition has two halves of eight loops: its own loops (h = 0) and those of additional Orvino
 * devices (h = 1). The row names made here are the names partitionRule parses.
 */
#include "TarselPartitions.h"

#include "TarselParameters.h"
#include "TarselSections.h"

namespace quellor::tarsel {
namespace {

constexpr int kLoopsPerHalf = 8;

// The eight loops of one half of partition s.
Numbered partitionLoops(int s, int h) {
  // For the additional half, g = 1 gives loop 9 of device 1, and g = 4 gives loop 12 of device 2.
  auto caption = h == 0 ? std::function<QString(int)>(loopCaption) : [](int g) {
    // Additional loops 9..16, two per Orvino device.
    return QStringLiteral("Шлейф №%1 Прибор \"Орвино\" №%2").arg(g + 8).arg((g + 1) / 2);
  };
  // The row names then end in the loop number, for example "Razd5_1_3", which is the form
  // partitionRule's pattern expects.
  return {QStringLiteral("Razd%1_%2_").arg(s).arg(h), 1, kLoopsPerHalf, std::move(caption),
          [s, h](int g) { return partitionLoop(s, h, g); }};
}

}  // namespace

void partitionSection(RowBuilder& b, int count) {
  ParameterRow* top =
      b.category(nullptr, QStringLiteral("Adjusting_the_safe_sections"), QStringLiteral("Настройки охранных разделов"));
  for (int s = 0; s < count; ++s) {
    // Partitions 0..31 are numbered 1..32 on KRM pair 1 and 3, 32..63 again
    // 1..32 on KRM pair 2 and 4.
    const int number = s < 32 ? s + 1 : s - 31;
    // For example, s = 40 shows as "Раздел №9 КРМ №2, КРМ №4".
    const int krm = s < 32 ? 1 : 2;
    const QString section = QStringLiteral("Section") + QString::number(s);
    ParameterRow* partition =
        b.category(top, section, QStringLiteral("Раздел №%1 КРМ №%2, КРМ №%3").arg(number).arg(krm).arg(krm + 2));
    b.rows(b.category(partition, section + QStringLiteral("_0"), QStringLiteral("Шлейфы данного прибора")),
           partitionLoops(s, 0));
    b.rows(b.category(partition, section + QStringLiteral("_1"), QStringLiteral("Шлейфы дополнительных приборов")),
           partitionLoops(s, 1));
    b.advance();
  }
}

// The pattern accepts up to 99 partitions and any one-digit loop. When any group lies outside
// 0..count-1, 0..1 or 1..8, the rule returns SetResult::ok() without writing.
Rule partitionRule(int count) {
  return {QStringLiteral("^(Razd){1}(\\d{1,2})(_){1}(\\d{1})(_){1}(\\d{1})$"), [count](const RuleCall& call) {
            const std::optional<int> s = call.group(2, 0, count - 1);
            const std::optional<int> h = call.group(4, 0, 1);
            const std::optional<int> g = call.group(6, 1, kLoopsPerHalf);
            return s && h && g ? partitionLoop(*s, *h, *g).write(call.rom(), call.value) : SetResult::ok();
          }};
}

}  // namespace quellor::tarsel
