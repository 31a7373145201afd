/*
 * Defines the KRM parameter map. buildRows reads each parameter from the EEPROM image into the
 * inspector tree. The rule list routes an edited row's name, by pattern, to a function that parses
 * the typed value and writes it back. Rows and rules get their addresses from the same helpers,
 * masterCode, accessCode and userPartition, so a row and its rule address the same bytes. krmMap
 * builds the map once, on its first call.
 */
#include "KrmMap.h"

#include "Devices.h"
#include "KrmEncodings.h"
#include "RefusalTexts.h"
#include "RowBuilder.h"

namespace quellor::krm {
namespace {

BcdCode masterCode() { return {kMasterCode, BcdCode::Shown::Number}; }

BcdCode accessCode(int partition) {
  // Each partition code takes two bytes, so partition 32 is at 0x3E and 0x3F.
  return {static_cast<std::uint16_t>(kAccessCodes + 2 * (partition - 1)), BcdCode::Shown::Digits};
}

PartitionBit userPartition(int user, int partition) {
  // Each user has four bytes: user 45 starts at 0x40 + 4 * 44 = 0xF0 and ends at 0xF3, just before
  // 0xF6.
  return {static_cast<std::uint16_t>(kUserRights + 4 * (user - 1)), partition};
}

QString accessCodeName(int n) { return QStringLiteral("AccessCode%1").arg(n); }
QString userPartitionName(int user, int partition) { return QStringLiteral("Partition%1_%2").arg(user).arg(partition); }

// Every KRM parameter lives in the EEPROM image.
Bytes& eep(const RuleCall& call) { return call.device.Image.eep; }
const Bytes& eep(RowBuilder& b) { return b.device().Image.eep; }

ParameterRow* codeRow(RowBuilder& b, ParameterRow* parent, const QString& name, const QString& caption,
                      const BcdCode& code) {
  RowFields fields;
  fields.kind = RowKind::Mask;
  fields.name = name;
  fields.caption = caption;
  // The text comes from the stored bytes, so a damaged word shows its hexadecimal digits.
  fields.text = code.show(eep(b));
  fields.editMask = QString::fromLatin1(kCodeMask);
  return &b.tree().add(parent, std::move(fields));
}

void buildRows(RowBuilder& b) {
  codeRow(b, nullptr, QStringLiteral("MasterCode"), QStringLiteral("Код мастера"), masterCode());
  // The advance steps are 10 after the master code and 10 after the category, then one per code,
  // one per user and one before the address.
  b.advance(10);

  ParameterRow* partitions = b.category(nullptr, QStringLiteral("Partition"), QStringLiteral("Разделы"));
  b.advance(10);
  for (int n = 1; n <= kPartitions; ++n) {
    codeRow(b, partitions, accessCodeName(n), QStringLiteral("Код доступа к разделу №%1").arg(n), accessCode(n));
    b.advance();
  }

  ParameterRow* users = b.category(nullptr, QStringLiteral("Users"), QStringLiteral("Пользователи"));
  for (int user = 1; user <= kUsers; ++user) {
    ParameterRow* rights =
        b.category(users, QStringLiteral("Users%1").arg(user), QStringLiteral("Пользователь%1").arg(user));
    for (int k = 1; k <= kPartitions; ++k)
      b.check(rights, userPartitionName(user, k), QStringLiteral("Раздел%1").arg(k),
              userPartition(user, k).show(eep(b)));
    b.advance();
  }

  b.advance();
  b.setPickStyle(true, 5);
  b.pick(nullptr, QStringLiteral("Addr"), QStringLiteral("Адрес пульта"), KeypadAddress::items(),
         KeypadAddress{}.show(eep(b)));
}

SetResult storeMasterCode(const RuleCall& call) {
  const std::optional<int> number = codeNumber(call.value);
  // Text that is not one to four digits is refused before any byte changes.
  if (!number) return SetResult::refused(refusal::wrongForm());
  masterCode().store(eep(call), *number);
  return SetResult::ok();
}

// The access code of partition n: even, and, unless 0, unlike the code of
// every other partition.
SetResult storeAccessCode(const RuleCall& call) {
  const std::optional<int> n = call.group(1, 1, kPartitions);
  if (!n) return SetResult::ok();  // names no partition: nothing to store
  const std::optional<int> number = codeNumber(call.value);
  if (!number) return SetResult::refused(refusal::wrongForm());
  // Evenness is checked before uniqueness, so an odd repeat is refused as odd.
  if (*number % 2 != 0) return SetResult::refused(refusal::notEven());
  Bytes& bytes = eep(call);
  // Zero is exempt from the comparison, so any number of partitions may hold 0.
  if (*number != 0) {
    for (int other = 1; other <= kPartitions; ++other)
      if (other != *n && accessCode(other).number(bytes) == number) return SetResult::refused(refusal::repeatedCodes());
  }
  accessCode(*n).store(bytes, *number);
  return SetResult::ok();
}

SetResult storeUserPartition(const RuleCall& call) {
  const std::optional<int> user = call.group(1, 1, kUsers);
  const std::optional<int> partition = call.group(2, 1, kPartitions);
  // A user or partition outside its range writes nothing, yet the result is still ok.
  if (user && partition) userPartition(*user, *partition).write(eep(call), call.value);
  return SetResult::ok();
}

// Anything but 1 to 4 is refused by KeypadAddress::write, and both address bytes stay as they
// were.
SetResult storeAddress(const RuleCall& call) { return KeypadAddress{}.write(eep(call), call.value); }

ParameterMap makeMap() {
  ParameterMap map{
      .sections = {buildRows},
      .rules = RuleList({
          {QStringLiteral("^MasterCode$"), storeMasterCode},
          {QStringLiteral("^AccessCode(\\d{1,2})$"), storeAccessCode},
          // No "$": the category rows "Partition" and "Users"n do not match,
          // and every value row of a user does.
          {QStringLiteral("^Partition(\\d{1,2})_(\\d{1,2})"), storeUserPartition},
          {QStringLiteral("^Addr$"), storeAddress},
      }),
  };
  return map;
}

}  // namespace

const ParameterMap& krmMap() {
  // The map is built on the first call; later calls return the same object.
  static const ParameterMap map = makeMap();
  return map;
}

}  // namespace quellor::krm
