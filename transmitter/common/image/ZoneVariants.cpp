#include "image/ZoneVariants.h"

#include "variants/TxProgramTable.h"
#include "zoneform/ZoneFormProfile.h"

namespace tx {

const ZoneVariant* findZoneVariant(const char* programId) {
  const TxProgramInfo* program = findTxProgram(programId);
  return program && program->zoneForm ? &program->zoneForm->variant : nullptr;
}

}  // namespace tx
