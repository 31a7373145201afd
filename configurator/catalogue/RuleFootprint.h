#pragma once
// The bits of a model's memory image that its parameter rules can write, in
// all and per row. They are found, not listed: a new configuration of the
// model is built from blank images, and every value each row offers (every
// item of a pick row, both states of a check row) goes through the model's
// builder; each bit an edit changes counts as written by that row. A rule
// that writes a byte no row shows and no file key stores (a mirrored flag
// byte, the special mode of an output) is thereby found like any other.
//
// Text and masked rows take free text; they are tried with their own text
// and a few short values, so their footprint may miss bits. The models that
// have such rows store those bytes in their configuration files, whose keys
// make up the rest of a parameter area (see ReadImage).
#include "DeviceModelTable.h"
#include "MemoryImage.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace quellor {

// Per byte of each part of a model's memory image, a set of bits.
struct ParameterArea {
  std::vector<std::uint8_t> rom;
  std::vector<std::uint8_t> eep;

  std::vector<std::uint8_t>& part(ImagePart p) { return p == ImagePart::Rom ? rom : eep; }
  const std::vector<std::uint8_t>& part(ImagePart p) const { return p == ImagePart::Rom ? rom : eep; }
  // The bits of the given byte (0 outside the part).
  std::uint8_t bits(ImagePart p, std::size_t address) const {
    const std::vector<std::uint8_t>& bytes = part(p);
    return address < bytes.size() ? bytes[address] : 0;
  }
};

struct WrittenBits {
  ImagePart part = ImagePart::Rom;
  int address = 0;
  std::uint8_t mask = 0;
};

class RuleFootprint {
 public:
  explicit RuleFootprint(ModelId id);

  // Every bit some rule of the model can write.
  const ParameterArea& area() const { return area_; }
  // The bits that edits of the row (found by name, ignoring letter case)
  // wrote, in address order; empty for a row that writes nothing or that
  // the model lacks.
  std::vector<WrittenBits> rowBits(const QString& rowName) const;

 private:
  ParameterArea area_;
  QHash<QString, std::vector<WrittenBits>> rows_;  // by lower-case row name
};

// The model's footprint, found once per program run.
const RuleFootprint& ruleFootprint(ModelId id);

}  // namespace quellor
