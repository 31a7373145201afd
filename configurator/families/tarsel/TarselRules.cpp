/*
 * Each rule writes into the device's memory image through byteAt. Only a malformed network address
 * is refused. The mode and role rules both touch kNetworkMode and kRoleCode, so the later of the
 * two edits decides the role code.
 */
#include "TarselRules.h"

#include "BitHelpers.h"
#include "RefusalTexts.h"
#include "TarselParameters.h"

namespace quellor::tarsel {

SetResult storeNetworkAddress(const RuleCall& call) {
  static const QRegularExpression number(QStringLiteral("^[\\s]*[\\d]{1,2}[\\s]*\\z"));
  static const QRegularExpression standalone(QStringLiteral("^[\\s]*АВТОНОМНЫЙ[\\s]*\\z"));
  // Upper-casing first lets the upper-case pattern accept any letter case.
  if (standalone.match(call.value.toUpper()).hasMatch()) {
    byteAt(call.rom(), kNetworkAddress) = 255;
    return SetResult::ok();
  }
  if (!number.match(call.value).hasMatch()) return SetResult::refused(refusal::wrongForm());
  // The pattern admits only 0 to 99, so the value fits in a byte.
  byteAt(call.rom(), kNetworkAddress) = static_cast<std::uint8_t>(*decimalValue(call.value));
  return SetResult::ok();
}

SetResult storeOperatingMode(const RuleCall& call) {
  std::uint8_t& mode = byteAt(call.rom(), kNetworkMode);
  if (call.value == networkedText()) {
    // Networked sets only bit 1, leaving bit 0 and the role code as they were.
    mode = SetBit(mode, 1);
  } else {
    // Bit 1 cleared and bit 0 set marks standalone.
    mode = SetBit(ClearBit(mode, 1), 0);
    byteAt(call.rom(), kRoleCode) = kRoleMaster;
  }
  return SetResult::ok();
}

SetResult storeSegmentRole(const RuleCall& call) {
  std::uint8_t& mode = byteAt(call.rom(), kNetworkMode);
  const bool master = call.value == masterText();
  mode = master ? SetBit(mode, 0) : ClearBit(mode, 0);
  byteAt(call.rom(), kRoleCode) = master ? kRoleMaster : kRoleSlave;
  return SetResult::ok();
}

}  // namespace quellor::tarsel
