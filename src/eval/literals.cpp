// The handlers of literals, of the names `this`, `true` and `false`, of the
// empty code argument and of plain variable names.
#include <memory>

#include "base/error.h"
#include "base/messages.h"
#include "eval/direct_operands.h"
#include "front/literal_values.h"
#include "number/big_int.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"
#include "front/type_heads.h"
#include "eval/activation_frames.h"
#include "eval/member_access.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"

void TREE_NODE::eval_int_literal(const CALL_ARG&, RESULT_LIST& values) {
    OBJECT* value = new OBJECT(TYPE_LETTER::INT);
    values.append(CALL_ARG(value, PASS::LITERAL, true));
    value->copy_int_number(number_value->digits());
}

void TREE_NODE::eval_real_literal(const CALL_ARG&, RESULT_LIST& values) {
    OBJECT* value = new OBJECT(TYPE_LETTER::REAL);
    values.append(CALL_ARG(value, PASS::LITERAL, true));
    set_real_from_literal(value, *number_value);
}

void TREE_NODE::eval_char_literal(const CALL_ARG&, RESULT_LIST& values) { values.append(CALL_ARG::of_char(text[0])); }

void TREE_NODE::eval_str_literal(const CALL_ARG&, RESULT_LIST& values) { values.append(CALL_ARG::of_str(text)); }

void TREE_NODE::eval_oper_literal(const CALL_ARG&, RESULT_LIST& values) {
    values.append(CALL_ARG::of_oper(node_op_first(op), node_op_second(op)));
}

void TREE_NODE::eval_true(const CALL_ARG&, RESULT_LIST& values) { values.append(CALL_ARG::of_bool(1, PASS::LITERAL)); }

void TREE_NODE::eval_false(const CALL_ARG&, RESULT_LIST& values) { values.append(CALL_ARG::of_bool(0, PASS::LITERAL)); }

void TREE_NODE::eval_empty_code(const CALL_ARG&, RESULT_LIST&) {
    if (bracket_kind == BRACKET_KIND::PLAIN) return;
    raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("leeargtypcodniceva"), ERROR_KIND::SYSTEM);
}

void TREE_NODE::eval_this(const CALL_ARG& context, RESULT_LIST& values) {
    OBJECT* end = context.object != nullptr ? context.object->follow_alias_chain() : nullptr;
    if (end == nullptr)
        raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("thiverausmemfun"), ERROR_KIND::SYSTEM);
    OBJECT* holder = end->follow_alias_chain_then_reference();
    TYPE_LETTER letter = is_upper_letter(holder->type) ? TYPE_LETTER::ANY : holder->type;
    OBJECT* alias = new OBJECT(letter);
    values.append(CALL_ARG(alias, !is_constant_mode(context.mode) ? PASS::VARIABLE_THIS : PASS::CONSTANT_OBJECT, true));
    if (letter == TYPE_LETTER::INSTANCE) alias->data.instance->type = holder->data.instance->type;
    alias->scope_variable = 1;
    const char* refusal = alias->assign(holder, ASSIGN::ALIAS);
    alias->scope_variable = 0;
    if (refusal != nullptr) raise_error(this, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
}

namespace {

// The member of the receiver that a variable node names. Out of line: most
// names are the running code's own variables, whose reads keep a lean frame.
[[gnu::noinline]] OBJECT* receiver_member(TREE_NODE* node, TREE_NODE* declaration, OBJECT* owner) {
    // The place kept for the receiver's type is found before the basic type
    // whose body declares the name is worked out, which only the search
    // needs.
    if (OBJECT* kept = kept_declared_member(owner, node)) return kept;
    REFUSABLE<OBJECT*> member = member_by_site(owner, member_type_of(declaration), node, declaration);
    if (member.refused()) raise_error(node, ROUTINE_KIND::NONE, nullptr, member.refusal, ERROR_KIND::SYSTEM);
    return member.value;
}

}  // namespace

void TREE_NODE::eval_variable(const CALL_ARG& context, RESULT_LIST& values) {
    TREE_NODE* declaration = definition;
    if (declaration == nullptr)
        raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("keirefobjvor"), ERROR_KIND::SYSTEM);
    // The receiver is followed only for a member: most names are the
    // running code's own variables.
    OBJECT* owner =
        context.object != nullptr && declaration->member_index() >= 0 ? context.object->follow_alias_chain() : nullptr;
    if (owner != nullptr) {
        values.append(CALL_ARG(receiver_member(this, declaration, owner), member_mode(context.mode), false));
        return;
    }
    OBJECT* object = declared_variable_object(declaration);
    if (object == nullptr)
        raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("insexinic"), ERROR_KIND::SYSTEM);
    if (!walk_variable) build_if_unbuilt(object);
    values.append(CALL_ARG(object, variable_pass_mode(declaration, object), false));
}
