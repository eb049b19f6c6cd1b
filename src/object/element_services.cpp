// Stand-ins until the object model's comparison and text units exist: each
// throws an internal error that names what is missing. Never a fake result.
#include "object/element_services.h"

#include "base/error.h"

namespace {

[[noreturn]] void missing(const char* what) {
  STRING text(0, "internal error: %s is not built yet", what);
  throw ERROR("", 0, text.text(), 's');
}

}  // namespace

bool objects_equal(OBJECT*, OBJECT*, bool) { missing("objects_equal"); }
bool objects_identical(OBJECT*, OBJECT*) { missing("objects_identical"); }
const char* op_less(OBJECT*, OBJECT*, bool&) { missing("op_less"); }
const char* op_greater(OBJECT*, OBJECT*, bool&) { missing("op_greater"); }
const char* sort_objects(OBJECT**, int*, int, bool) { missing("sort_objects"); }
const char* object_to_text(OBJECT*, const char**) { missing("object_to_text"); }
