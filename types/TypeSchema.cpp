#include "types/TypeSchema.h"

namespace zop {

CTypeSchema::~CTypeSchema() { Clear(); }

void CTypeSchema::Clear() {
  GetVariables().Clear();
  GetElementNameIndex().clear();
  instanceEntryCount_ = 0;
}

void CTypeSchema::CopySchemaFrom(const CHeldTypeSchema& other) {
  *this = static_cast<const CTypeSchema&>(other);
}

bool CTypeSchema::AssignInstanceValues(CHeldTypeSchema& other, LoopStack* loops) {
  (void)other;
  (void)loops;
  return true; // instances get their values with the type language
}

} // namespace zop
