// The member statement: L.p(a), q(b) runs every procedure of the list on
// every object that L yields, L.T:p() qualifies the entries with a type of
// the object, and T:p() alone runs the procedure of type T on the running
// code's context.
#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "eval/arg_cache.h"
#include "eval/element_access.h"
#include "eval/member_operator.h"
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

bool is_iteration_name(const char* name) { return std::strcmp(name, "for") == 0 || std::strcmp(name, "For") == 0; }

void perform_procedure(TREE_NODE* call, const CALL_ARG& receiver, const MEMBER_RUN& run, bool explicit_receiver,
                       const CALL_ARG& context) {
    ARG_CACHE_MARK mark(call);
    if (explicit_receiver && run.qualifier_or_null() == nullptr &&
        run_direct_int_call(call, receiver, true, context, nullptr)) {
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

}  // namespace

void TREE_NODE::stmt_member(const CALL_ARG& context) {
    if (list_procedure_in_place(this, context) || element_stored_in_place(this, context)) return;
    bool colon = has_op(NODE_OP::COLON);
    MEMBER_RUN run;
    NODE_LIST entries;
    if (colon) {
        choose_colon_receiver(this, context, run);
        if (right != nullptr) entries.push_back(right);
    } else {
        if (left != nullptr) left->evaluate(context, run.lefts);
        collect_entries(right, entries);
    }
    for (CALL_ARG& left_value : run.lefts) {
        for (TREE_NODE* entry : entries) {
            run_entry(this, entry, left_value, run, colon, context);
        }
    }
}
