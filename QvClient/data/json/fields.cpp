#include "QvClient/data/json/fields.h"

#include "QvClient/data/config/edition.h"

namespace json_util {

bool IsThisEdition(SentTo editions) {
  return editions == SentTo::kBoth || editions == ByEdition(SentTo::kEditionA, SentTo::kEditionB);
}

}  // namespace json_util
