// What the member operators `.` and `:` share between their expression form
// (members and method calls inside expressions) and their statement form
// (procedure lists run on objects): the left values they work on, the
// receiver and type letter of one left value, and the qualified items.
#pragma once

#include <memory>

#include "eval/direct_operands.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/death_watch.h"
#include "object/type_id.h"

class BIG_INT;
class NODE_LIST;
struct WORD_RESULT;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)
enum class IN_PLACE_FORM : char;

/*
 * The state of one run of a member node.
 *
 * lefts          the left values, in order; an entry may hold no object
 *                (a missing object of the `:` form)
 * owns_lefts     whether owned objects among the lefts belong to this run
 *                (the `.` form evaluated them); in the `:` form the one
 *                entry is the running code's context, owned elsewhere
 * qualifier      the type T of the last qualified item; id null for none
 * missing_type   the type name used for an entry without object
 * left_watches   watches on the lefts' objects, while more than one call
 *                runs on them: a call may destroy a left that a later call
 *                is made on
 */
struct MEMBER_RUN {
    RESULT_LIST lefts;
    bool owns_lefts = true;
    TYPE_ID qualifier{};
    const char* missing_type = "";
    std::unique_ptr<DEATH_WATCH[]> left_watches;

    MEMBER_RUN() { qualifier.id.builtin_name = nullptr; }
    ~MEMBER_RUN();
    MEMBER_RUN(const MEMBER_RUN&) = delete;
    MEMBER_RUN& operator=(const MEMBER_RUN&) = delete;

    const TYPE_ID* qualifier_or_null() const { return qualifier.id.builtin_name != nullptr ? &qualifier : nullptr; }

    // Watches the lefts when `item_count` items are run on each.
    void watch_lefts(int item_count);
    // Raises "Object does not exist" at the node when the left at `index`
    // died.
    void check_left(int index, TREE_NODE* node) const;
};

// The `:` form T:item: checks that T is a name, sets the qualifier and the
// missing type from it and puts the one left entry, chosen from the
// context, into the run. `error_key` names the refusal of a T that is no
// name.
void choose_colon_receiver(TREE_NODE* member, const CALL_ARG& context, MEMBER_RUN& run);

// The `.` form of a member node whose left values the run holds, evaluated
// as the general way goes on after evaluating them: its items on each.
void eval_member_items(TREE_NODE* member, MEMBER_RUN& run, const CALL_ARG& context, RESULT_LIST& values);

// The call of the member node `list:(...)` where the node's evaluation
// would hand it to the list maker made in place (eval/list_maker.h); null
// for every other node and run. Nothing runs.
TREE_NODE* list_maker_in_place(TREE_NODE* member, const CALL_ARG& context);

// The receiver of a left entry: its object after aliases and call-aliases,
// its mode, not owned; and the type letter under which it is dispatched.
CALL_ARG member_receiver(const CALL_ARG& entry, const MEMBER_RUN& run, TYPE_LETTER& letter);

// Whether a call on the receiver goes to the methods of a built-in type,
// which no routine of the program answers first.
bool has_builtin_receiver(const CALL_ARG& receiver);

// A qualified item T:item sets the run's qualifier (checked against the
// entry for a user type) and returns the item proper; any other item is
// returned unchanged.
TREE_NODE* apply_item_qualifier(TREE_NODE* item, const CALL_ARG& entry, MEMBER_RUN& run);

/*
 * A member node's first run (eval_member) binds the handler of its shape,
 * decided by the tree alone: an element read `c.get(i)`, `c[i, j]` or
 * `c.Get(i)` on a variable or on such a read (eval_element_read, or
 * eval_element_read_named when the receiver is a variable of the running
 * code and every index one too or word arithmetic of such variables and
 * literals), `c.def(k)` on a variable (eval_key_defined), a
 * member variable `x.name` (eval_member_named), or eval_member_general for
 * every other shape and with the fast paths off. A node in brackets binds
 * nothing and runs the general way. Readers that look into a member node's
 * parts test for a member node with this.
 */
inline bool is_member_handler(TREE_NODE::EVAL_HANDLER handler) {
    return handler == EVAL_HANDLER::eval_member_general || handler == EVAL_HANDLER::eval_element_read_named ||
           handler == EVAL_HANDLER::eval_element_read || handler == EVAL_HANDLER::eval_key_defined ||
           handler == EVAL_HANDLER::eval_member_named;
}

/*
 * A member node `x.name` whose one item is a plain name binds
 * eval_member_named. When x is a variable (a member of the context's
 * object too), or itself such a member node read in place (`a.b.name`),
 * and holds an instance of its own (after its alias chain: no reference, no
 * hash key), the member is found where it stands, without the general
 * way's lists, and handed on as the general way hands it: the member
 * object itself, in the member mode of the holder's mode. Everything else
 * (another left side, a temporary, a refusal) goes the general way, which
 * reports. `mode` gets the mode; null to decline.
 */
OBJECT* member_field_in_place(TREE_NODE* member, const CALL_ARG& context, PASS& mode);

// The object that variable_or_member_in_place reads, without the mode in
// which it would be handed on: a reader of a number needs none.
inline OBJECT* holder_in_place(TREE_NODE* node, const CALL_ARG& context) {
    if (OBJECT* variable = direct_variable_object(node, context)) return variable;
    if (node->eval_handler != EVAL_HANDLER::eval_member_named) return nullptr;
    PASS mode;
    return member_field_in_place(node, context, mode);
}

// The member that member_field_in_place reads, for the readers of
// numbers, which need no mode; null where that declines and where the
// member holds no int with a value. The node is bound to
// eval_member_named. Inline: the operands of comparisons and arithmetic in
// a type's routines are such members.
inline const OBJECT* member_int_in_place(TREE_NODE* member, const CALL_ARG& context) {
    if (argument_cache_depth(member) != 0) return nullptr;
    OBJECT* holder = holder_in_place(member->left, context);
    if (holder == nullptr) return nullptr;
    OBJECT* found = instance_member_by_site(holder->follow_alias_chain(), member->right);
    if (found == nullptr || found->hash_key != 0 || !holds_plain_int(found)) return nullptr;
    return found;
}

// The member that member_field_in_place reads, as `value`, in the mode in
// which evaluating the node would hand it on; false, with nothing read,
// where it declines.
bool member_in_place(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& value);

// The value a node yields read in place, as the object its evaluation
// hands on: a variable (direct_variable_arg), or a member node read by
// member_field_in_place. False, with nothing read, for every other node.
// Inline: a variable, the usual case, costs no call.
inline bool variable_or_member_in_place(TREE_NODE* node, const CALL_ARG& context, CALL_ARG& value) {
    if (direct_variable_arg(node, value, context)) return true;
    return node->eval_handler == EVAL_HANDLER::eval_member_named && member_in_place(node, context, value);
}

// Whether a member called by this name is a built-in walk: `for` or `For`.
bool is_iteration_name(const char* name);

// The mode with which a call on the object (the end of an alias chain),
// held in that mode, takes it as its receiver: constant when the object is
// or reaches a hash key or set element.
PASS receiver_mode(OBJECT* object, PASS mode);

/*
 * A member node `x.f(args)` whose left side is a variable (a member of the
 * context's object too) or a member read in place (`n.kids.for(...)`,
 * variable_or_member_in_place): the general way (of the statement and of the
 * expression alike) would only build its lists of one entry and go on as
 * this does without them. On an instance of a user type, after its alias
 * chain and links, the routine is called on the receiver; on a value of a
 * built-in type the walk `for`/`For` runs, or (in an expression) the
 * element read in place, or else the type's method. `values` gets the
 * results of a function, null makes the call a procedure call, and an
 * unanswered call is refused at `refusal_node`. False, with nothing done,
 * for every other member node, and with the fast paths off. With `word`, a
 * function routine of the receiver's type that runs directly may leave its
 * one result there (eval/user_routine.h: run_direct_int_call).
 */
bool member_call_on_variable(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST* values, TREE_NODE* refusal_node,
                             WORD_RESULT* word = nullptr);

// What method_in_place did: ran the method; declined, with nothing done
// (the node is of another shape, its left side is not read in place, the
// method would refuse); or found that the receiver's type has no such
// method, nothing done either.
// DONE and DECLINED are the truth and the falsehood of the method's own
// answer, handed on as it is.
enum class IN_PLACE_RUN : char { DECLINED, DONE, NO_METHOD };

// A member node `x.name()` whose left side member_call_on_variable reads,
// and whose call a method of the receiver's type answers in place in the
// form given (eval/builtin_method_call.h): the method run, and a truth in
// `truth`. Nothing is done for every other node, where the method
// declines and with the fast paths off. The member node of a statement is
// the statement itself; an expression's is one that its first run bound
// (is_member_handler). A call whose site found its method on an earlier
// run checks per run only what may have changed since: the frames of values
// that running calls hold, and the receiver, read again and its type
// compared with the one the method was found for.
IN_PLACE_RUN method_in_place(TREE_NODE* member, const CALL_ARG& context, IN_PLACE_FORM form, bool& truth);
