/*
 * Builds the assertion error from its source, the policy's suffix and expression.
 */
#include "validation/core/include/tvkpolicy.h"

BErr TVKAssertion(const char* source, const char* expression, int line) {
  return BErr(BErr::es_ASSERTION,
              BString(source) + TVKPolicy().assertSourceSuffix + ": " + expression, line);
}
