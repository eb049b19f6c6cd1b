// The control statements while, for (endless, four codes, a variable and its
// values), if and switch. Their blocks are code values: bodies and branches
// run as blocks with variables of their own, conditions are evaluated in
// place. The loops consume pending counts; if and switch let them pass.
#include <cstring>

#include "base/messages.h"
#include "base/program_globals.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "exec/block.h"
#include "exec/loop_protocol.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/element_services.h"
#include "object/object.h"
#include "object/code_value.h"

namespace {


bool is_code(OBJECT* value) { return lower_letter(value->type) == 'x'; }

// The tree of the code value i; a code value that holds no code cannot run.
TREE_NODE* code_tree(TREE_NODE* node, const EVAL_ARGS& values, int i) {
    TREE_NODE* tree = values.value(i)->data.code->code;
    if (tree == nullptr) raise_builtin_statement(node, message_text("leeargtypcodniceva"));
    return tree;
}

void run_endless(TREE_NODE* body, const CALL_ARG& context) {
    do {
        execute_statements(body, context, true);
    } while (loop_goes_on_after_body());
    loop_ended();
}

void run_four_codes(TREE_NODE* node, const EVAL_ARGS& values, const CALL_ARG& context) {
    TREE_NODE* init = code_tree(node, values, 0);
    TREE_NODE* condition = code_tree(node, values, 1);
    TREE_NODE* step = code_tree(node, values, 2);
    TREE_NODE* body = code_tree(node, values, 3);
    execute_statements(init, context, false);
    // A continue count of exactly 1 stays pending into the first body run,
    // which runs nothing, and is consumed after it.
    bool stopped = pending_return != nullptr || pending_throw != nullptr || pending_break != nullptr ||
                   (pending_continue != nullptr && pending_continue->greater(*int_one));
    while (!stopped && eval_code_condition(condition, context, "sys:for")) {
        execute_statements(body, context, true);
        if (!loop_goes_on_after_body()) break;
        execute_statements(step, context, false);
        if (!loop_goes_on_after_body()) break;
    }
    loop_ended();
}

void run_with_variable(TREE_NODE* node, const EVAL_ARGS& values, const CALL_ARG& context) {
    check_builtin_statement(node, const_cast<EVAL_ARGS&>(values).check_is_variable(0, false));
    check_builtin_statement(node, const_cast<EVAL_ARGS&>(values).check_type(values.count - 1, 'x', false));
    TREE_NODE* body = code_tree(node, values, values.count - 1);
    OBJECT* variable = values.items[0].object->follow_alias_chain();
    for (int i = 1; i < values.count - 1; i++) {
        if (const char* failure = variable->assign(values.items[i].object->follow_alias_chain(), ASSIGN::LOOP_VALUE)) {
            STRING text(failure);
            loop_ended();
            raise_builtin_error(node, ROUTINE_KIND::PROCEDURE, "for", text.text());
        }
        execute_statements(body, context, true);
        if (!loop_goes_on_after_body()) break;
    }
    loop_ended();
}

bool is_named_call(const TREE_NODE* node, const char* name) {
    return node->is_call() && std::strcmp(node->text, name) == 0;
}

// Whether the case item matches: a default item (its code alone), or one of
// its values true (conditional form) or equal to the switch value.
bool case_matches(TREE_NODE* node, EVAL_ARGS& values, OBJECT* switch_value) {
    if (values.count == 1) return true;
    for (int i = 0; i < values.count - 1; i++) {
        if (switch_value == nullptr) {
            if (values.value(i)->bool_value() != 0) return true;
        } else if (objects_equal(switch_value, values.items[i].object->follow_alias_chain(), true)) {
            return true;
        }
    }
    (void)node;
    return false;
}

}  // namespace

void TREE_NODE::stmt_while(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(2));
    check_builtin_statement(this, values.check_type(0, 'x', false));
    check_builtin_statement(this, values.check_type(1, 'x', false));
    TREE_NODE* condition = code_tree(this, values, 0);
    TREE_NODE* body = code_tree(this, values, 1);
    while (eval_code_condition(condition, context, "sys:while")) {
        execute_statements(body, context, true);
        if (!loop_goes_on_after_body()) break;
    }
    loop_ended();
}

void TREE_NODE::stmt_for(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count_range(1, -1));
    if (values.count == 1) {
        check_builtin_statement(this, values.check_type(0, 'x', false));
        run_endless(code_tree(this, values, 0), context);
        return;
    }
    if (values.count == 4 && values.items[0].mode <= PASS::CONSTANT_OBJECT && is_code(values.value(0)) &&
        is_code(values.value(1)) && is_code(values.value(2)) && is_code(values.value(3))) {
        run_four_codes(this, values, context);
        return;
    }
    run_with_variable(this, values, context);
}

void TREE_NODE::stmt_if(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count_range(2, 3));
    check_builtin_statement(this, values.check_type(0, 'b', true));
    check_builtin_statement(this, values.check_type(1, 'x', false));
    if (values.count == 3) check_builtin_statement(this, values.check_type(2, 'x', false));
    if (values.value(0)->bool_value() != 0) {
        execute_statements(code_tree(this, values, 1), context, true);
    } else if (values.count == 3) {
        execute_statements(code_tree(this, values, 2), context, true);
    }
}

void TREE_NODE::stmt_switch(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count_range(1, 2));
    int block_index = values.count - 1;
    check_builtin_statement(this, values.check_type(block_index, 'x', true));
    OBJECT* switch_value = values.count == 2 ? values.items[0].object->follow_alias_chain() : nullptr;
    NODE_LIST items(code_tree(this, values, block_index), ';');
    for (NODE_LIST_CELL* cell = items.head; cell != nullptr; cell = cell->next) {
        TREE_NODE* item = cell->node;
        if (!is_named_call(item, "case"))
            raise_builtin_error(item, ROUTINE_KIND::PROCEDURE, text, message_text("keicasanwswi"));
        EVAL_ARGS case_values(item->left, context, true);
        const char* failure = case_values.check_count_range(1, -1);
        for (int i = 0; failure == nullptr && switch_value == nullptr && i < case_values.count - 1; i++) {
            failure = case_values.check_type(i, 'b', true);
        }
        if (failure == nullptr) failure = case_values.check_type(case_values.count - 1, 'x', false);
        if (failure != nullptr) raise_builtin_error(this, ROUTINE_KIND::PROCEDURE, "case", failure);
        if (case_matches(this, case_values, switch_value)) {
            execute_statements(code_tree(this, case_values, case_values.count - 1), context, true);
            return;
        }
    }
}
