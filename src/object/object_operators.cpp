#include "object/object_operators.h"

#include <array>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/real_settings.h"
#include "base/str_data.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "number/big_int.h"
#include "number/big_int_theory.h"
#include "number/big_real.h"
#include "number/real_decide.h"
#include "number/real_series.h"
#include "object/object_order.h"
#include "object/type_id.h"

namespace {

using OP = NUMBER_OP;

const char* operator_text(OP op) {
    switch (op) {
    case OP::PLUS: return "+=";
    case OP::MINUS: return "-=";
    case OP::TIMES: return "*=";
    case OP::DIVIDE: return "/=";
    case OP::MODULO: return "%=";
    case OP::POWER: return "^=";
    }
    return "";
}

// Whether the operator is defined for the left letter (lower case); `v`, an
// `any` without a value, takes the right operand's type first.
bool handles(OP op, TYPE_LETTER left) {
    switch (left) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::ANY: return true;
    case TYPE_LETTER::REAL: return op != OP::MODULO && op != OP::POWER;
    case TYPE_LETTER::SET: return op == OP::PLUS || op == OP::MINUS || op == OP::TIMES;
    case TYPE_LETTER::STR:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: return op == OP::PLUS;
    default: return false;
    }
}

bool accepts(TYPE_LETTER left, TYPE_LETTER right) {
    switch (left) {
    case TYPE_LETTER::REAL: return right == TYPE_LETTER::REAL || right == TYPE_LETTER::INT;
    case TYPE_LETTER::STR: return right == TYPE_LETTER::STR || right == TYPE_LETTER::CHAR;
    default: return right == left;
    }
}

// The precision of calculations, the scale of every product and quotient.
int precision() { return get_real_precision(); }

// A power whose result would be too large to compute is refused, a
// unchanged.
const char* integer_operation(OP op, BIG_INT& a, const BIG_INT& b) {
    if (op == OP::POWER) {
        if (const char* refused = check_int_power(a, b)) return refused;
    }
    switch (op) {
    case OP::PLUS: a.add_assign(b); break;
    case OP::MINUS: a.subtract_assign(b); break;
    case OP::TIMES: a.multiply_assign(b); break;
    case OP::DIVIDE: a.divide_assign(b); break;
    case OP::MODULO: a.modulo_assign(b); break;
    case OP::POWER: a.power_assign(b); break;
    }
    return nullptr;
}

// The operation on two ints whose numbers are kept in their words, into the
// word of `a`, when the result fits one: what the integers' own arithmetic
// gives for such values, without a number made for either. False, and
// nothing changed, for a power, a zero divisor and a result beyond the word.
bool word_operation(OP op, OBJECT* a, const OBJECT* b) {
    if (!a->holds_int_word() || !b->holds_int_word()) return false;
    // Below 10^18 in magnitude: sums and differences cannot overflow.
    long long x = a->int_word();
    long long y = b->int_word();
    long long result = 0;
    switch (op) {
    case OP::PLUS: result = x + y; break;
    case OP::MINUS: result = x - y; break;
    case OP::TIMES:
        if (__builtin_mul_overflow(x, y, &result)) return false;
        break;
    case OP::DIVIDE:
        if (y == 0) return false;
        result = x / y;
        break;
    case OP::MODULO:
        if (y == 0) return false;
        result = BIG_INT::word_residue(x, y);
        break;
    case OP::POWER: return false;
    }
    if (!OBJECT::fits_int_word(result)) return false;
    a->set_int_word(result);
    return true;
}

using WIDE = __int128;

// Digits of reals in machine words reach below 10^18; their products and
// the dividends of their quotients below 10^38, which 128 bits hold.
constexpr int word_digits = WORD_NUMBER::MAX_SCALE;
constexpr int wide_digits = 38;

// Made while compiling: the arithmetic of reals in words asks for powers in
// every operation.
constexpr std::array<WIDE, wide_digits + 1> wide_powers = [] {
    std::array<WIDE, wide_digits + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= wide_digits; i++) table[i] = table[i - 1] * 10;
    return table;
}();

WIDE wide_power_of_ten(int k) { return wide_powers[k]; }

// The quotient of two 128-bit numbers cut toward zero, in a machine word's
// division where both fit one: most digits of reals in words do.
WIDE wide_quotient(WIDE a, WIDE b) {
    if (a == static_cast<long long>(a) && b == static_cast<long long>(b) && b != -1)
        return static_cast<long long>(a) / static_cast<long long>(b);
    return a / b;
}

WIDE wide_magnitude(WIDE v) { return v < 0 ? -v : v; }

// The digits of a real in a machine word at a scale from 0 to the digits
// of a word, as word_number_of reads them.
bool word_real(const BIG_REAL& r, long long& digits) {
    WORD_NUMBER number;
    if (!word_number_of(r, number)) return false;
    digits = number.digits;
    return true;
}

// v * 10^k (k >= 0) when it stays below 10^38; false when it would not.
bool wide_shifted_up(WIDE v, int k, WIDE& result) {
    if (k > wide_digits || wide_magnitude(v) >= wide_power_of_ten(wide_digits - k)) return false;
    result = v * wide_power_of_ten(k);
    return true;
}

// The operation of real_operation below on two reals given as digits in
// machine words x and y at scales sx and sy (from 0 to the digits of a
// word), computed in 128 bits with the same cuts toward zero and the same
// lift of a fraction of nines: the result's digits and scale. False where
// the result leaves a word, and for a zero result, whose sign the general
// path decides. The divisor y is not zero.
bool word_real_digits(OP op, long long x, int sx, long long y, int sy, int p, long long& digits, int& scale) {
    if (p < 0 || p > wide_digits) return false;
    WIDE result;
    switch (op) {
    case OP::PLUS:
    case OP::MINUS: {
        scale = sx > sy ? sx : sy;
        WIDE left = WIDE(x) * wide_power_of_ten(scale - sx);
        WIDE right = WIDE(y) * wide_power_of_ten(scale - sy);
        result = op == OP::PLUS ? left + right : left - right;
        break;
    }
    case OP::TIMES: {
        WIDE product = WIDE(x) * y;
        int product_scale = sx + sy;
        if (product_scale >= p) {
            result = wide_quotient(product, wide_power_of_ten(product_scale - p));
        } else if (!wide_shifted_up(product, p - product_scale, result)) {
            return false;
        }
        scale = p;
        break;
    }
    case OP::DIVIDE: {
        // The dividend at the divisor's scale plus p, then the quotient of
        // the digits, both cut toward zero.
        int dividend_scale = p + sy;
        WIDE dividend;
        if (dividend_scale >= sx) {
            if (!wide_shifted_up(x, dividend_scale - sx, dividend)) return false;
        } else {
            if (sx - dividend_scale > wide_digits) return false;
            dividend = wide_quotient(x, wide_power_of_ten(sx - dividend_scale));
        }
        result = wide_quotient(dividend, y);
        scale = p;
        break;
    }
    default: return false;
    }
    if (result == 0 || wide_magnitude(result) >= wide_power_of_ten(word_digits)) return false;
    if (op == OP::TIMES || op == OP::DIVIDE) {
        // A fraction of p nines becomes the next whole number away from zero.
        // The result is below 10^18 already: a word's arithmetic does.
        if (p > 0 && p <= word_digits) {
            long long unit = static_cast<long long>(wide_power_of_ten(p));
            long long magnitude = static_cast<long long>(wide_magnitude(result));
            if (magnitude % unit == unit - 1) {
                magnitude = (magnitude / unit + 1) * unit;
                if (magnitude >= static_cast<long long>(wide_power_of_ten(word_digits))) return false;
                result = result < 0 ? -magnitude : magnitude;
            }
        }
    }
    digits = static_cast<long long>(result);
    return true;
}

// word_real_digits on two reals whose digits machine words hold, into `a`;
// false, and `a` unchanged, where it declines.
bool word_real_operation(OP op, BIG_REAL& a, const BIG_REAL& b, int p) {
    long long x, y, digits;
    int scale;
    if (!word_real(a, x) || !word_real(b, y) || !word_real_digits(op, x, a.scale, y, b.scale, p, digits, scale))
        return false;
    a.set_word(digits, scale);
    return true;
}

// Products and quotients are the true value cut toward zero to p fraction
// digits, a fraction of nines lifted to the next whole number as the real
// functions lift theirs; sums and differences are exact.
const char* real_operation(OP op, BIG_REAL& a, const BIG_REAL& b) {
    int p = precision();
    if (op == OP::DIVIDE && b.is_zero()) return message_text("divdur0");
    if (fast_paths_on && word_real_operation(op, a, b, p)) return nullptr;
    if (op == OP::DIVIDE) {
        if (a.is_empty()) a.assign(BIG_REAL(1));
        a = real_finish(real_quotient_cut(a, b, p), p);
        return nullptr;
    }
    if (a.is_empty()) a.assign(BIG_REAL(op == OP::TIMES ? 1 : 0));
    switch (op) {
    case OP::PLUS: a.add_assign(b); break;
    case OP::MINUS: a.subtract_assign(b); break;
    case OP::TIMES:
        a.multiply_assign(b);
        a = real_finish(a, p);
        break;
    default: break;
    }
    return nullptr;
}

// Ints and reals, the left operand `a` and the right `b` followed already.
const char* number_operation(OP op, OBJECT* left, OBJECT* a, OBJECT* b) {
    if (b->is_empty()) return nullptr;
    bool real = lower_letter(a->type) == TYPE_LETTER::REAL;
    if (!real) {
        if (word_operation(op, a, b)) return nullptr;
        BIG_INT b_scratch;
        const BIG_INT& divisor = b->int_number(b_scratch);
        if ((op == OP::DIVIDE || op == OP::MODULO) && divisor.is_zero()) return message_text("divdur0");
        if (a->is_empty()) {
            if (op == OP::POWER) return check_operand_not_empty(left, true, "^=");
            a->int_payload()->assign(BIG_INT(op == OP::TIMES || op == OP::DIVIDE ? 1 : 0));
        }
        return integer_operation(op, *a->int_payload(), divisor);
    }
    if (lower_letter(b->type) == TYPE_LETTER::INT) {
        BIG_INT b_scratch;
        return real_operation(op, *a->data.real_value, BIG_REAL(b->int_number(b_scratch), 0));
    }
    return real_operation(op, *a->data.real_value, *b->data.real_value);
}

// Appends the text or the character (NUL appends nothing) of b to the str
// a, which starts to be read anew.
void append_to_str(OBJECT* a, OBJECT* b) {
    STR_DATA* target = a->data.str;
    target->restart_reading();
    if (lower_letter(b->type) == TYPE_LETTER::CHAR) {
        if (b->char_value() != 0) target->text.append_char(b->char_value());
    } else if (a == b) {
        STRING copy(b->data.str->text);
        target->text.append_string(copy);
    } else {
        target->text.append_string(b->data.str->text);
    }
}

// A str, or a char or str, with a value and without a link: what text is
// built of.
bool holds_text_part(const OBJECT* object, bool char_too) {
    TYPE_LETTER letter = lower_letter(object->type);
    return (letter == TYPE_LETTER::STR || (char_too && letter == TYPE_LETTER::CHAR)) && object->data.word != nullptr;
}

const char* compound(OP op, OBJECT* left, OBJECT* right) {
    // Two ints with values, the commonest case, without the general checks
    // (they pass) and with the general path's refusal of a zero divisor.
    if (holds_plain_int(left) && holds_plain_int(right)) {
        if (word_operation(op, left, right)) return nullptr;
        BIG_INT scratch;
        const BIG_INT& operand = right->int_number(scratch);
        if (!((op == OP::DIVIDE || op == OP::MODULO) && operand.is_zero()))
            return integer_operation(op, *left->int_payload(), operand);
    }
    // Text built up by a str or a char: the general checks pass as well.
    if (op == OP::PLUS && holds_text_part(left, false) && holds_text_part(right, true)) {
        append_to_str(left, right);
        return nullptr;
    }
    const char* text = operator_text(op);
    if (const char* message = check_operand_defined(left, true, text)) return message;
    if (const char* message = check_operand_defined(right, false, text)) return message;
    OBJECT* a = left->follow_one_link();
    OBJECT* b = right->follow_one_link();
    TYPE_LETTER l = lower_letter(a->type);
    TYPE_LETTER r = lower_letter(b->type);
    if (!handles(op, l)) return operator_undefined_message(text, type_name_of(left, 0));
    if (l == TYPE_LETTER::ANY) {
        if (b->is_empty()) return nullptr;
        result_like_operand(a, b);
        return compound(op, left, right);
    }
    if (!accepts(l, r)) return incompatible_types_message(text);
    switch (l) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::REAL: return number_operation(op, left, a, b);
    case TYPE_LETTER::STR: append_to_str(a, b); return nullptr;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: a->data.list->append_all(b->data.list); return nullptr;
    case TYPE_LETTER::SET:
        if (op == OP::PLUS)
            a->data.hash->unite(b->data.hash);
        else if (op == OP::MINUS)
            a->data.hash->subtract(b->data.hash);
        else
            a->data.hash->intersect(b->data.hash);
        return nullptr;
    default: return nullptr;
    }
}

const char* unary(OBJECT* operand, const char* text, bool negate) {
    if (const char* message = check_operand_defined(operand, false, text)) return message;
    OBJECT* a = operand->follow_one_link();
    TYPE_LETTER letter = lower_letter(a->type);
    if (letter != TYPE_LETTER::INT && letter != TYPE_LETTER::REAL)
        return unary_operator_undefined_message(text, type_name_of(operand, 0));
    if (const char* message = check_operand_not_empty(operand, false, text)) return message;
    if (!negate) return nullptr;
    if (letter == TYPE_LETTER::INT) {
        // The range of a number kept in the word is symmetric; a zero is
        // left to the integer's own rule.
        if (a->holds_int_word() && a->int_word() != 0)
            a->set_int_word(-a->int_word());
        else
            a->int_payload()->multiply_assign(BIG_INT(-1));
    } else {
        a->data.real_value->multiply_assign(BIG_REAL(-1));
    }
    return nullptr;
}

const char* logical(OBJECT* left, OBJECT* right, const char* text, bool both, bool& result) {
    if (const char* message = check_binary_operands(left, right, text)) return message;
    OBJECT* a = left->follow_one_link();
    if (lower_letter(a->type) != TYPE_LETTER::BOOL) return operator_undefined_message(text, type_name_of(left, 0));
    bool x = a->bool_value() != 0;
    bool y = right->follow_one_link()->bool_value() != 0;
    result = both ? x && y : x || y;
    return nullptr;
}

}  // namespace

const char* op_plus_assign(OBJECT* left, OBJECT* right) { return compound(OP::PLUS, left, right); }
const char* op_minus_assign(OBJECT* left, OBJECT* right) { return compound(OP::MINUS, left, right); }
const char* op_times_assign(OBJECT* left, OBJECT* right) { return compound(OP::TIMES, left, right); }
const char* op_divide_assign(OBJECT* left, OBJECT* right) { return compound(OP::DIVIDE, left, right); }
const char* op_modulo_assign(OBJECT* left, OBJECT* right) { return compound(OP::MODULO, left, right); }
const char* op_power_assign(OBJECT* left, OBJECT* right) { return compound(OP::POWER, left, right); }

const char* op_exchanged_assign(EXCHANGING_OP op, OBJECT* target, OBJECT* left) {
    OBJECT* t = target->follow_one_link();
    OBJECT* l = left->follow_one_link();
    if (op != EXCHANGING_OP::PLUS || lower_letter(t->type) != TYPE_LETTER::STR ||
        lower_letter(l->type) != TYPE_LETTER::CHAR)
        return compound(op == EXCHANGING_OP::PLUS ? OP::PLUS : OP::TIMES, target, left);
    if (const char* message = check_operand_defined(target, true, "+=")) return message;
    if (const char* message = check_operand_defined(left, false, "+=")) return message;
    t->data.str->restart_reading();
    char c = l->char_value();
    if (c != 0) {
        char text[2] = {c, 0};
        t->data.str->text.prepend(text);
    }
    return nullptr;
}

bool word_real_result(NUMBER_OP op, const WORD_NUMBER& a, const WORD_NUMBER& b, WORD_NUMBER& result) {
    if (!fast_paths_on || op == OP::MODULO || op == OP::POWER) return false;
    // An int on the left takes a real on the right by + and * alone, which
    // commute; other pairs are no reals' business or refused.
    if (!a.real && (!b.real || (op != OP::PLUS && op != OP::TIMES))) return false;
    if (op == OP::DIVIDE && b.digits == 0) return false;
    result.real = true;
    return word_real_digits(op, a.digits, a.scale, b.digits, b.scale, precision(), result.digits, result.scale);
}

int word_number_order(const WORD_NUMBER& a, const WORD_NUMBER& b) {
    // Scales of word numbers lie at most MAX_SCALE apart: the order is given.
    int order = 0;
    (void)word_digits_order(a.digits, a.scale, b.digits, b.scale, order);
    return order;
}

bool op_word_real_result(NUMBER_OP op, OBJECT* result, const OBJECT* a, const OBJECT* b) {
    WORD_NUMBER x, y, r;
    if (!word_number_of(a, x) || !word_number_of(b, y) || !word_real_result(op, x, y, r)) return false;
    result->data.real_value->set_word(r.digits, r.scale);
    return true;
}

const char* op_unary_plus(OBJECT* operand) { return unary(operand, "+", false); }
const char* op_unary_minus(OBJECT* operand) { return unary(operand, "-", true); }

const char* op_not(OBJECT* operand, bool& result) {
    if (const char* message = check_operand_defined(operand, false, "!")) return message;
    if (const char* message = check_operand_not_empty(operand, false, "!")) return message;
    OBJECT* a = operand->follow_one_link();
    if (lower_letter(a->type) != TYPE_LETTER::BOOL) return operator_undefined_message("!", type_name_of(operand, 0));
    result = a->bool_value() == 0;
    return nullptr;
}

const char* op_or(OBJECT* left, OBJECT* right, bool& result) { return logical(left, right, "||", false, result); }
const char* op_and(OBJECT* left, OBJECT* right, bool& result) { return logical(left, right, "&&", true, result); }

void result_like_operand(OBJECT* target, OBJECT* model) {
    OBJECT* m = model->follow_one_link();
    if (is_link_letter(m->type)) m = m->final_target();
    // The payload of the model's type (for an instance a header naming the
    // model's type, so that the new object still knows its type), then the
    // letter of a typed object instead of an `any` holding it.
    target->allocate_payload_like(m);
    target->type = lower_letter(target->type);
}
