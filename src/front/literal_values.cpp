#include "front/literal_values.h"

#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"

bool literal_is_integer(const BIG_REAL& literal) { return literal.scale == 0; }

void set_int_from_literal(OBJECT* member, const BIG_REAL& literal) {
    member->data.int_value->assign(literal.digits());
}

void set_real_from_literal(OBJECT* member, const BIG_REAL& literal) { member->data.real_value->assign(literal); }
