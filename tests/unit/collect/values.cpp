/*
 * Probes whether objects can be compared by trying one comparison and catching ERROR.
 */
#include "values.h"

#include "base/error.h"
#include "object/element_services.h"

bool comparison_built() {
  OBJECT_PTR a = make_char('a');
  try {
    objects_equal(a.get(), a.get(), true);
    return true;
  } catch (const ERROR&) {
    return false;
  }
}
