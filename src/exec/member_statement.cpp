// The member statement: L.p(a), q(b) runs every procedure of the list on
// every object that L yields, L.T:p() qualifies the entries with a type of
// the object, and T:p() alone runs the procedure of type T on the running
// code's context.

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "eval/arg_cache.h"
#include "eval/builtin_method_call.h"
#include "eval/element_access.h"
#include "eval/member_operator.h"
#include "eval/method_handlers.h"
#include "eval/perform_call.h"
#include "eval/user_routine.h"
#include "exec/direct_list_procedures.h"
#include "exec/iteration.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

[[noreturn]] void refuse(TREE_NODE* node, const char* text) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
}

// The entries of the "." form: the operands of the "," chain on the right;
// a bracketed group inside the chain stays one entry.
void collect_entries(TREE_NODE* right, NODE_LIST& entries) {
    if (right == nullptr) return;
    if (!right->has_op(NODE_OP::COMMA)) {
        entries.push_back(right);
        return;
    }
    // The chain leans left: walk down its left spine, then take the right
    // operands back up.
    NODE_LIST spine;
    TREE_NODE* node = right;
    while (node != nullptr && node->has_op(NODE_OP::COMMA) && (node == right || !node->in_round_brackets)) {
        spine.push_front(node);
        node = node->left;
    }
    if (node != nullptr) entries.push_back(node);
    for (TREE_NODE* link : spine) {
        TREE_NODE* operand = link->right;
        if (operand == nullptr) continue;
        if (operand->has_op(NODE_OP::COMMA) && !operand->in_round_brackets)
            collect_entries(operand, entries);
        else
            entries.push_back(operand);
    }
}

void perform_procedure(TREE_NODE* call, const CALL_ARG& receiver, const MEMBER_RUN& run, bool explicit_receiver,
                       const CALL_ARG& context) {
    ARG_CACHE_MARK mark(call);
    if (explicit_receiver && run.qualifier_or_null() == nullptr && may_run_directly(call) &&
        !has_builtin_receiver(receiver) && run_direct_int_call(call, receiver, true, context, nullptr)) {
        return;
    }
    CALL_OUTCOME outcome =
        perform_call(call, receiver, run.qualifier_or_null(), explicit_receiver, nullptr, nullptr, context, false);
    if (!outcome.answered) refuse(call, outcome.unanswered.text());
}

// One entry on one left value.
void run_entry(TREE_NODE* statement, TREE_NODE* entry_node, const CALL_ARG& entry, MEMBER_RUN& run, bool colon,
               const CALL_ARG& context) {
    TREE_NODE* call = apply_item_qualifier(entry_node, entry, run);
    TYPE_LETTER letter = TYPE_LETTER::NONE;
    CALL_ARG receiver = member_receiver(entry, run, letter);
    if (call == nullptr || !call->is_call()) {
        refuse(statement, message_text(colon ? MESSAGE_KEY("erwprorecdop") : MESSAGE_KEY("erwprolisrecpun")));
    }
    if (is_iteration_name(call->text) && has_iteration_members(letter)) {
        // Without an object there is nothing to iterate over.
        if (receiver.object == nullptr) refuse(statement, message_text("insexinic"));
        run_iteration_member(statement, call, receiver, letter, context, nullptr);
        return;
    }
    perform_procedure(call, receiver, run, !colon, context);
}

// `x.name()`: a call without values on a left side, which may be a method
// that runs in place.
bool calls_without_values(TREE_NODE* statement) {
    TREE_NODE* call = statement->right;
    if (statement->op != NODE_OP::MEMBER || statement->left == nullptr || call == nullptr || !call->is_call() ||
        call->left == nullptr)
        return false;
    // The nodes made now; the empty node's handler is bound on its first
    // run, after this.
    argument_nodes_of(call->left);
    return written_without_values(call);
}

// The handler that fits the statement's shape, by its tree alone: a form
// stored in place checks only the values on each run and goes the general
// way for a run whose values it cannot take. With the fast paths off every
// statement goes the general way.
TREE_NODE::STMT_HANDLER member_handler(TREE_NODE* statement) {
    if (!fast_paths_on) return STMT_HANDLER::stmt_member_general;
    if (is_walk_statement(statement)) return STMT_HANDLER::stmt_walk;
    if (calls_without_values(statement)) return STMT_HANDLER::stmt_method_in_place;
    LIST_END end;
    if (adds_at_list_end(statement, end)) {
        watch_list_value_nodes(statement);
        return end == LIST_END::BACK ? STMT_HANDLER::stmt_list_append : STMT_HANDLER::stmt_list_prepend;
    }
    switch (element_store_form(statement)) {
    case ELEMENT_FORM::SET:
        if (!element_store_by_names(statement)) return STMT_HANDLER::stmt_element_set;
        return element_store_value_is_word(statement) ? STMT_HANDLER::stmt_element_set_word
                                                      : STMT_HANDLER::stmt_element_set_named;
    case ELEMENT_FORM::SET_FROM_END: return STMT_HANDLER::stmt_element_set_from_end;
    case ELEMENT_FORM::INS: return STMT_HANDLER::stmt_key_insert;
    default: return STMT_HANDLER::stmt_member_general;
    }
}

}  // namespace

// The first run of a member statement binds it to the handler of its shape.
void TREE_NODE::stmt_member(const CALL_ARG& context) {
    stmt_handler = member_handler(this);
    execute(context);
}

void TREE_NODE::stmt_method_in_place(const CALL_ARG& context) {
    bool unused;
    IN_PLACE_RUN run = method_in_place(this, context, IN_PLACE_FORM::PROCEDURE, unused);
    if (run == IN_PLACE_RUN::DONE) return;
    // A receiver whose type has no such method leaves the statement to the
    // general way from now on, which answers every call as well.
    if (run == IN_PLACE_RUN::NO_METHOD) stmt_handler = STMT_HANDLER::stmt_member_general;
    stmt_member_general(context);
}

void TREE_NODE::stmt_element_set(const CALL_ARG& context) {
    if (!element_set_in_place(this, INDEX_FROM::START, context)) stmt_member_general(context);
}

namespace {

void run_member_general(TREE_NODE* statement, const CALL_ARG& context) { statement->stmt_member_general(context); }

}  // namespace

// The usual stores end there, with nothing left to do here.
void TREE_NODE::stmt_element_set_named(const CALL_ARG& context) {
    element_set_by_names(this, context, run_member_general);
}

void TREE_NODE::stmt_element_set_word(const CALL_ARG& context) {
    element_word_set_by_names(this, context, run_member_general);
}

void TREE_NODE::stmt_element_set_from_end(const CALL_ARG& context) {
    if (!element_set_in_place(this, INDEX_FROM::END, context)) stmt_member_general(context);
}

void TREE_NODE::stmt_key_insert(const CALL_ARG& context) {
    if (!key_inserted_in_place(this, context)) stmt_member_general(context);
}

namespace {

// The general way with the lists of left values and entries. Out of line:
// a member call on a variable, which may recurse, keeps none of its frame.
[[gnu::noinline]] void run_member_lists(TREE_NODE* statement, const CALL_ARG& context) {
    TREE_NODE* left = statement->left;
    TREE_NODE* right = statement->right;
    bool colon = statement->has_op(NODE_OP::COLON);
    MEMBER_RUN run;
    NODE_LIST entries;
    if (colon) {
        choose_colon_receiver(statement, context, run);
        if (right != nullptr) entries.push_back(right);
    } else {
        if (left != nullptr) left->evaluate(context, run.lefts);
        collect_entries(right, entries);
    }
    run.watch_lefts(entries.count);
    int index = 0;
    for (CALL_ARG& left_value : run.lefts) {
        for (TREE_NODE* entry : entries) {
            run.check_left(index, statement);
            run_entry(statement, entry, left_value, run, colon, context);
        }
        index++;
    }
}

}  // namespace

void TREE_NODE::stmt_member_general(const CALL_ARG& context) {
    if (!member_call_on_variable(this, context, nullptr, right)) run_member_lists(this, context);
}
