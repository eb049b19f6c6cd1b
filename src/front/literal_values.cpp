// The values of number literals: a literal without fraction digits is an
// int, any other a real. Shared by the literal handlers and by the member
// initialisers of type prototypes.
#include "front/literal_values.h"

#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"

bool literal_is_integer(const BIG_REAL& literal) { return literal.scale == 0; }

void set_int_from_literal(OBJECT* member, const BIG_REAL& literal) { member->copy_int_number(literal.digits()); }

void set_real_from_literal(OBJECT* member, const BIG_REAL& literal) { member->data.real_value->assign(literal); }
