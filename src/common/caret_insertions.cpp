/*
 * Hands out one process-wide services object, built on the first call and shared by every caller.
 */
#include "common/caret_insertions.h"

namespace zazav {

CaretInsertionServices& CaretInsertions() {
  static CaretInsertionServices services;
  return services;
}

}  // namespace zazav
