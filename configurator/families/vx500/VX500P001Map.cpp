#include "VX500P001Map.h"

#include "ItemLists.h"
#include "RowBuilder.h"

namespace quellor::vx500 {
namespace {

// ROM bytes of the P001 parameters (the same addresses as in the Orvino family).
constexpr std::uint16_t kReadinessLoop1 = 0x86;
constexpr std::uint16_t kReadinessLoop2 = 0x88;
constexpr std::uint16_t kResetTime = 0x8A;
constexpr int kLoops = 2;

NumberChoice readiness(int n) { return {n == 2 ? kReadinessLoop2 : kReadinessLoop1, 1, 60}; }
NumberChoice resetTime() { return {kResetTime, 1, 30}; }

void buildP001Rows(RowBuilder& b) {
  b.advance(10);
  ParameterRow* loops = b.category(nullptr, QStringLiteral("Parsl"), QStringLiteral("Параметры шлейфов"));
  b.advance(10);
  ParameterRow* ready = b.category(loops, QStringLiteral("TimeReadyFire_sl"),
                                   QStringLiteral("Время готовности пожарных извещателей (сек.)"));
  b.advance(10);
  // The byte is shown as it is, also when it is not among the items.
  for (int n = 1; n <= kLoops; ++n)
    b.add(ready, QStringLiteral("TimeReadyFire_sl%1").arg(n), QStringLiteral("Шлейф №%1").arg(n), readiness(n));
  b.advance(10);
  b.add(loops, QStringLiteral("TimeResetFire"), QStringLiteral("Длительность сброса пожарных извещателей (сек.)"),
        resetTime());
}

RuleList p001Rules() {
  return RuleList({
      {QStringLiteral("^(TimeReadyFire_sl){1}(\\d{1})$"),
       [](const RuleCall& call) {
         const std::optional<int> n = call.group(2, 1, kLoops);
         return n ? readiness(*n).write(call.rom(), call.value) : SetResult::ok();
       }},
      {QStringLiteral("^TimeResetFire$"),
       [](const RuleCall& call) { return resetTime().write(call.rom(), call.value); }},
  });
}

}  // namespace

const ParameterMap& p001Map() {
  static const ParameterMap map{.sections = {buildP001Rows}, .rules = p001Rules()};
  return map;
}

}  // namespace quellor::vx500
