// The frame of the iteration members and their selection by type: the
// prelude of checks, the binding of the loop variables, one pass of the body
// or of the code, and the hand-over to the walker of the receiver's type.
#include "exec/iteration.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/run_scoped.h"
#include "base/small_pool.h"
#include "eval/activation_frames.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/member_operator.h"
#include "eval/object_checks.h"
#include "eval/owned_values.h"
#include "eval/result_takeover.h"
#include "eval/value_watches.h"
#include "exec/block.h"
#include "exec/iteration_frame.h"
#include "exec/iteration_walkers.h"
#include "exec/loop_protocol.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/code_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "storage/value_list.h"

namespace {

// The first argument of the evaluated list that is the code.
OBJECT* code_object(const EVAL_ARGS& arguments) { return arguments.value(arguments.count - 1); }

bool count_in_range(int count, int min_count, int max_count) {
    return count >= min_count && (max_count < 0 || count <= max_count);
}

// The evaluated arguments of a walk, with its receiver watched while they
// are evaluated (eval/value_watches.h). A body written in place as the last
// argument node would only become a code value that names that node and
// dies with the walk, seen by nothing but check_code: when the count of the
// values then fits, it is left unevaluated and `in_place` is set. Otherwise
// it is evaluated too, so that every check sees what it always saw.
RESULT_LIST* walk_argument_values(TREE_NODE* node, OBJECT* receiver, const CALL_ARG& context, bool in_place_allowed,
                                  int min_count, int max_count, bool& in_place) {
    OWNED_VALUES held;
    if (!in_place_allowed || node == nullptr || argument_cache_depth(node) > 0) {
        held.evaluate(node, context, ARGUMENTS_OF::STATEMENT, receiver);
        return held.release();
    }
    FIXED_NODE_LIST* nodes = argument_nodes_of(node);
    if (nodes->count == 0 || nodes->last()->node->bracket_kind != BRACKET_KIND::CURLY) {
        held.evaluate(node, context, ARGUMENTS_OF::STATEMENT, receiver);
        return held.release();
    }
    NODE_LIST_CELL* body = nodes->last();
    held.list = new RESULT_LIST;
    PENDING_THROW* before = execution.pending_throw;
    EVALUATION_WATCH watch(receiver);
    for (NODE_LIST_CELL* cell = nodes->head; cell != body; cell = cell->next) {
        watch.before(cell->node, *held.list);
        cell->node->evaluate(context, *held.list);
    }
    if (execution.pending_throw != before) leave_for_pending_exception();
    watch.check(node);
    if (count_in_range(held.list->count + 1, min_count, max_count))
        in_place = true;
    else
        body->node->evaluate(context, *held.list);
    return held.release();
}

/*
 * What a walk site keeps for the run, by the number of the call's argument
 * node: its body written in place, as loops run theirs; and, for reading
 * the arguments where they stand, the count of those before the body (-1
 * when they are not all variables and literals), each one's handler, and
 * for a literal its value, made once as evaluating the literal makes it
 * (the walkers only read their literals).
 */
struct WALK_SITE {
    SMALL_POOL_ALLOCATED
    bool has_body = false;
    LOOP_BODY body;
    int count = -1;
    EVAL_HANDLER handlers[EVAL_ARGS::inline_count] = {};
    std::unique_ptr<OBJECT> literals[EVAL_ARGS::inline_count];
    // For a variable of the running code, no member of a type: its
    // declaration, which the tree fixes for the run; null for every other.
    const TREE_NODE* declarations[EVAL_ARGS::inline_count] = {};
};

std::vector<std::unique_ptr<WALK_SITE>> walk_sites;

void empty_walk_sites() {
    walk_sites.clear();
    walk_sites.shrink_to_fit();
}

RUN_RESET walk_sites_at_end_of_run(empty_walk_sites);

// The literal that evaluating the node makes, for a char or an int literal
// node; null for every other node.
std::unique_ptr<OBJECT> made_literal(const TREE_NODE* argument) {
    if (argument->eval_handler == EVAL_HANDLER::eval_char_literal) {
        // A released `any` has no payload to make before the character goes in.
        auto literal = std::make_unique<OBJECT>(TYPE_LETTER::RELEASED_ANY);
        literal->type = TYPE_LETTER::CHAR;
        literal->set_char_value(argument->text[0]);
        return literal;
    }
    if (argument->eval_handler != EVAL_HANDLER::eval_int_literal) return nullptr;
    auto literal = std::make_unique<OBJECT>(TYPE_LETTER::INT);
    literal->copy_int_number(argument->number_value->digits());
    return literal;
}

// The site found from the argument nodes, or null while a handler of one
// before the body is not bound yet.
std::unique_ptr<WALK_SITE> made_walk_site(TREE_NODE* node) {
    FIXED_NODE_LIST* nodes = argument_nodes_of(node);
    if (nodes->count == 0 || nodes->last()->node->bracket_kind != BRACKET_KIND::CURLY)
        return std::make_unique<WALK_SITE>();
    int count = nodes->count - 1;
    // Asked before anything is made: a node that never binds a handler of
    // its own asks at every start.
    for (int i = 0; i < count; i++) {
        if (nodes->head[i].node->eval_handler == EVAL_HANDLER::eval_dispatch) return nullptr;
    }
    auto site = std::make_unique<WALK_SITE>();
    site->has_body = true;
    site->body.keep(nodes->last()->node, true);
    if (count > EVAL_ARGS::inline_count) return site;
    for (int i = 0; i < count; i++) {
        TREE_NODE* argument = nodes->head[i].node;
        site->literals[i] = made_literal(argument);
        if (site->literals[i] == nullptr && argument->eval_handler != EVAL_HANDLER::eval_variable) return site;
        site->handlers[i] = argument->eval_handler;
        const TREE_NODE* declaration = argument->definition;
        if (site->literals[i] == nullptr && declaration != nullptr && declaration->member_index() < 0)
            site->declarations[i] = declaration;
    }
    site->count = count;
    return site;
}

// The site of the argument node with the number `index`, made and kept
// once its handlers are bound; null before. Out of line: once per site.
[[gnu::noinline]] const WALK_SITE* kept_walk_site(TREE_NODE* node, std::size_t index) {
    std::unique_ptr<WALK_SITE> site = made_walk_site(node);
    if (site == nullptr) return nullptr;
    if (index >= walk_sites.size()) walk_sites.resize(index + 1);
    walk_sites[index] = std::move(site);
    return walk_sites[index].get();
}

// The kept site of the walk whose argument node is `node`; null for a node
// without a number and before the site is known.
inline const WALK_SITE* walk_site_of(TREE_NODE* node) {
    if (node->cache_number < 0) return nullptr;
    auto index = static_cast<std::size_t>(node->cache_number);
    if (index < walk_sites.size() && walk_sites[index] != nullptr) return walk_sites[index].get();
    return kept_walk_site(node, index);
}

// The arguments before the body of a walk whose site is kept, read where
// they stand and handed to `take(i, argument)` in order, which returns
// whether to go on; the site, or null where the walk's arguments must be
// evaluated or `take` stopped.
template <class TAKE>
const WALK_SITE* read_site_arguments(TREE_NODE* node, const CALL_ARG& context, int min_count, int max_count,
                                     TAKE take) {
    if (node == nullptr || argument_cache_depth(node) > 0) return nullptr;
    const WALK_SITE* site = walk_site_of(node);
    if (site == nullptr) return nullptr;
    int count = site->count;
    if (count < 0 || !count_in_range(count + 1, min_count, max_count)) return nullptr;
    const NODE_LIST_CELL* cells = argument_nodes_of(node)->head;
    for (int i = 0; i < count; i++) {
        TREE_NODE* argument = cells[i].node;
        EVAL_HANDLER handler = site->handlers[i];
        if (argument->eval_handler != handler || argument_cache_depth(argument) != 0) return nullptr;
        if (handler != EVAL_HANDLER::eval_variable) {
            // The site keeps a literal for every argument that is no variable.
            if (!take(i, CALL_ARG(site->literals[i].get(), PASS::LITERAL, false))) return nullptr;
            continue;
        }
        // A bound variable, as direct_variable_arg reads it past the checks
        // made here.
        if (const TREE_NODE* declaration = site->declarations[i]) {
            OBJECT* object = declared_variable_object(declaration);
            if (object == nullptr) return nullptr;
            if (!argument->walk_variable) build_if_unbuilt(object);
            if (!take(i, CALL_ARG(object, variable_pass_mode(declaration, object), false))) return nullptr;
            continue;
        }
        // A member of a type, read in the context's object.
        const TREE_NODE* definition = argument->definition;
        CALL_ARG read;
        if (definition == nullptr || definition->member_index() < 0 || !direct_member_arg(argument, read, context) ||
            !take(i, read))
            return nullptr;
    }
    return site;
}

}  // namespace

WALK_NAME::WALK_NAME(const OBJECT* receiver, TYPE_LETTER walked, const char* member) : member_(member) {
    if (lower_letter(receiver->type) == walked) {
        builtin_ = walked;
        return;
    }
    type_ = type_id_of(receiver, true);
    if (!type_.builtin) user_type_ = type_.name(0);
}

STRING WALK_NAME::text() const {
    if (builtin_ != TYPE_LETTER::NONE) {
        const char* name = type_name_of_letter(builtin_);
        return STRING(0, "%s:%s", name != nullptr ? name : "?", member_);
    }
    const char* type = type_.builtin ? type_.id.builtin_name : user_type_.text();
    return STRING(0, "%s:%s", type != nullptr ? type : "", member_);
}

ITERATION::ITERATION(TREE_NODE* member_node, const WALK_NAME& routine_name, TREE_NODE* call, OBJECT* receiver_object,
                     PASS mode, const CALL_ARG& run_context, RESULT_LIST* results, int min_count, int max_count,
                     bool in_place_body)
    : member(member_node),
      receiver(receiver_object),
      receiver_mode(mode),
      backwards(call->text[0] == 'F'),
      context(run_context),
      values(results),
      routine(routine_name),
      arguments(call->left),
      element_mode(::element_mode(mode)) {
    bool in_place_allowed = in_place_body && results == nullptr;
    if (in_place_allowed && read_arguments(call->left, min_count, max_count)) return;
    arguments.take(walk_argument_values(call->left, receiver_object, run_context, in_place_allowed, min_count,
                                        max_count, body_in_place));
    if (body_in_place) {
        keep_site_body(call->left);
        return;
    }
    check(min_count == max_count ? arguments.check_count(min_count)
                                 : arguments.check_count_range(min_count, max_count));
}

// A walk is started far more often than its arguments change shape: with
// the body written in place and every other argument a variable, a char
// literal or an int literal, they are read where they stand, as evaluating
// them would yield them, without a value list. What the site's nodes are is
// found once and kept for the run (walk_site_of); each start checks that
// their handlers are still those. False, with nothing read, for every other
// walk and on a first run, before the arguments' handlers are bound.
bool ITERATION::read_arguments(TREE_NODE* node, int min_count, int max_count) {
    CALL_ARG* items = arguments.items;
    const WALK_SITE* site =
        read_site_arguments(node, context, min_count, max_count, [items](int i, const CALL_ARG& read) {
            items[i] = read;
            return true;
        });
    if (site == nullptr) return false;
    arguments.take_read(site->count);
    body_in_place = true;
    body_.keep_as(site->body);
    return true;
}

void ITERATION::keep_site_body(TREE_NODE* node) {
    const WALK_SITE* site = walk_site_of(node);
    if (site != nullptr && site->has_body)
        body_.keep_as(site->body);
    else
        keep_body(argument_nodes_of(node)->last()->node);
}

void ITERATION::check_code() {
    if (body_in_place) return;
    check(arguments.check_type(arguments.count - 1, TYPE_LETTER::CODE, values != nullptr));
    if (values != nullptr) return;
    TREE_NODE* body = code_object(arguments)->data.code->code;
    if (body == nullptr) fail(message_text("leeargtypcodniceva"));
    keep_body(body);
}

void ITERATION::check_variables_and_code() {
    for (int i = 0; i < variable_count(); i++) check_variable(i);
    check_code();
}

void ITERATION::fail(const char* text) const {
    raise_error(member, values != nullptr ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE, routine.text().text(),
                text, ERROR_KIND::SYSTEM);
}

namespace {

// A loop variable of a user type that is still unbuilt (activation_frames.h)
// and that nothing links to, bound to a plain instance of its very type:
// it holds no members and no link, so every check of make_link passes, and
// linking it drops no more than its header.
bool unbuilt_links_plainly(const OBJECT* variable, const OBJECT* target) {
    if (!fast_paths_on || variable->type != TYPE_LETTER::INSTANCE || variable->links != nullptr ||
        !variable->scope_variable || lower_letter(target->type) != TYPE_LETTER::INSTANCE)
        return false;
    const INSTANCE_HEADER* header = variable->data.instance;
    const INSTANCE_HEADER* element = target->data.instance;
    return header->unbuilt && header->members == nullptr && header->hold_count == 0 && element != nullptr &&
           element->type == header->type;
}

}  // namespace

void ITERATION::link_as_alias(OBJECT* object, OBJECT* target) {
    if (unbuilt_links_plainly(object, target)) {
        object->link_to(target, TYPE_LETTER::ALIAS);
        return;
    }
    check(object->make_link(target, TYPE_LETTER::ALIAS));
}

void ITERATION::bind_copy(int i, OBJECT* value) { check(variable(i)->assign(value, ASSIGN::VALUE)); }

void ITERATION::bind_char(int i, char value) { check(variable(i)->assign_char(value)); }

void ITERATION::bind_call_alias(OBJECT* target) {
    OBJECT* loop_variable = arguments.items[0].object;
    loop_variable->note_proof_change();
    loop_variable->mode = PASS::VARIABLE_INPUT;
    bound_mode_words_ |= 1;
    resets_each_pass_ = true;
    check(loop_variable->assign(target, ASSIGN::CALL_ALIAS));
}

void ITERATION::evaluate_code() {
    OBJECT* code = code_object(arguments);
    TREE_NODE* tree = code->data.code->code;
    CODE_RUNNING running(tree);
    OWNED_VALUES yielded(tree, code->data.code->context);
    // A value the code computed dies with this record: the result takes it
    // over. Two owners never share an object, so where every value is owned
    // none reads another's; otherwise all are copied.
    bool all_owned = true;
    for (const CALL_ARG& item : *yielded.list) all_owned = all_owned && item.owned;
    for (CALL_ARG& item : *yielded.list) {
        if (all_owned && !is_link_letter(item.object->type) &&
            (scalar_moves_as_copy(item) || result_moves_as_copy(item))) {
            values->append_taken_over(item);
            continue;
        }
        check(values->append(item.object->follow_alias_chain(), ASSIGN::REFERENCE_OR_VALUE, false, false));
    }
}

namespace {

using WALKER = void (*)(ITERATION&);

struct WALK {
    WALKER walk;
    int min_count;
    int max_count;
};

// The walkers by held type letter, with their ranges of argument counts: a
// table rather than a switch, as every walk asks it twice.
struct WALK_TABLE {
    WALK by_letter[256] = {};
    constexpr WALK_TABLE() {
#define ITERATION_WALKER(letter, walker, min_count, max_count) \
    by_letter[static_cast<unsigned char>(letter)] = {walker, min_count, max_count};
#include "exec/iteration_walkers.inc"
#undef ITERATION_WALKER
    }
};

constexpr WALK_TABLE walk_table;

// The walker of a held type letter (a null walker for a type without one).
WALK walk_of(TYPE_LETTER letter) { return walk_table.by_letter[static_cast<unsigned char>(letter)]; }

}  // namespace

bool has_iteration_members(TYPE_LETTER letter) {
    return letter != TYPE_LETTER::NONE && walk_of(letter).walk != nullptr;
}

PASS list_element_mode(const ITERATION& frame, bool args) {
    if (args && (frame.receiver_mode == PASS::VARIABLE_INPUT || frame.receiver_mode == PASS::VARIABLE_OUTPUT))
        return frame.receiver_mode;
    return frame.element_mode;
}

namespace {

// The walks of these kinds link their first variable to each element before
// the body runs: the variable's own value is never read.
bool links_first_variable(TYPE_LETTER letter) {
    return letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARGS || letter == TYPE_LETTER::SET ||
           letter == TYPE_LETTER::HASH;
}

void note_first_variable(TREE_NODE* call) {
    TREE_NODE* arguments = call->left;
    if (arguments == nullptr || !arguments->has_op(NODE_OP::COMMA)) return;
    TREE_NODE* first = arguments;
    while (first->has_op(NODE_OP::COMMA)) first = first->left;
    if (first != nullptr && !first->walk_variable && first->is_plain_name() && first->definition != nullptr)
        note_walk_variable(first);
}

/*
 * A statement walk over a list without elements binds nothing and runs no
 * body: of the whole walk only the checks of its arguments are left, and
 * the leaves of a recursion over a tree are such walks. Where the site is
 * kept and its arguments read in place pass those checks (their count, and
 * each one before the body a variable that may be changed), the walk is
 * over without its frame; everything else, a failure included, takes the
 * walk's own way, which reports. Out of line: the frame of a walk stays on
 * the stack while its body runs.
 */
[[gnu::noinline]] bool empty_walk_ended(TREE_NODE* call, const CALL_ARG& context) {
    if (!fast_paths_on) return false;
    note_first_variable(call);
    WALK walk = walk_of(TYPE_LETTER::LIST);
    if (read_site_arguments(call->left, context, walk.min_count, walk.max_count,
                            [](int, const CALL_ARG& read) { return !is_constant_mode(read.mode); }) == nullptr)
        return false;
    loop_ended();
    return true;
}

// The same for the walked value (after its alias chain and one reference
// hop) of any statement walk: true when it was such a list and the walk
// is over.
inline bool empty_list_walk_ended(TREE_NODE* call, const OBJECT* walked, const CALL_ARG& context) {
    return lower_letter(walked->type) == TYPE_LETTER::LIST && walked->data.list != nullptr &&
           walked->data.list->head == nullptr && empty_walk_ended(call, context);
}

}  // namespace

void run_iteration_member(TREE_NODE* member, TREE_NODE* call, const CALL_ARG& receiver, TYPE_LETTER letter,
                          const CALL_ARG& context, RESULT_LIST* values) {
    WALK walk = walk_of(letter);
    if (links_first_variable(letter)) note_first_variable(call);
    OBJECT* holder = receiver.object->follow_alias_chain_then_reference();
    // A value of the walked type has its payload or is undefined: the usual
    // one is told at once.
    bool usual = lower_letter(holder->type) == letter && holder->data.word != nullptr;
    if (values == nullptr && letter == TYPE_LETTER::LIST && empty_list_walk_ended(call, holder, context)) return;
    WALK_NAME routine(holder, letter, call->text);
    if (const char* failure = usual ? nullptr : check_object_defined(member, holder)) {
        raise_error(member, values != nullptr ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE, routine.text().text(),
                    failure, ERROR_KIND::SYSTEM);
    }
    ARG_CACHE_MARK mark(call);
    ITERATION frame(member, routine, call, holder, receiver.mode, context, values, walk.min_count, walk.max_count,
                    fast_paths_on);
    walk.walk(frame);
    if (values == nullptr) loop_ended();
}

bool is_walk_statement(const TREE_NODE* statement) {
    const TREE_NODE* call = statement->right;
    if (statement->op != NODE_OP::MEMBER || statement->left == nullptr || call == nullptr || !call->is_call())
        return false;
    return is_iteration_name(call->text);
}

namespace {

// The walk of the statement when its receiver is a variable (or a member
// read in place) of a type with iteration members, as the general way of
// the member statement would reach it; false, with nothing done, otherwise.
bool walk_on_variable(TREE_NODE* statement, const CALL_ARG& context) {
    CALL_ARG holder;
    if (!variable_or_member_in_place(statement->left, context, holder)) return false;
    OBJECT* object = holder.object->follow_alias_chain();
    // The usual receiver, no link, ends its chain itself.
    OBJECT* end = is_link_letter(object->type) ? object->final_target() : object;
    TYPE_LETTER letter = lower_letter(end->type);
    if (letter == TYPE_LETTER::INSTANCE || !has_iteration_members(letter)) return false;
    // The usual receiver, no link, is what the walk walks.
    if (letter == TYPE_LETTER::LIST &&
        empty_list_walk_ended(statement->right, end == object ? object : object->follow_alias_chain_then_reference(),
                              context))
        return true;
    CALL_ARG receiver(object, receiver_mode(object, holder.mode), false);
    run_iteration_member(statement, statement->right, receiver, letter, context, nullptr);
    return true;
}

}  // namespace

// Bound once per walk statement: the general way would only find on every
// run what the tree already tells.
void TREE_NODE::stmt_walk(const CALL_ARG& context) {
    if (!walk_on_variable(this, context)) stmt_member_general(context);
}
