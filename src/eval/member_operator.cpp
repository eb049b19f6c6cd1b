// The member operators in expressions: obj.name yields a member of an
// instance, obj.f(args) the results of a method, obj.(a, f()) several of
// them, and T:name or T:f(args) the same on the running code's context seen
// as type T.
#include "eval/member_operator.h"
#include "exec/iteration.h"

#include <cstring>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/element_access.h"
#include "eval/builtin_call_site.h"
#include "eval/builtin_method_call.h"
#include "eval/perform_call.h"
#include "eval/routine_record.h"
#include "eval/user_routine.h"
#include "front/display.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "eval/member_access.h"
#include "eval/method_handlers.h"
#include "eval/value_watches.h"
#include "object/instance.h"
#include "object/object.h"

MEMBER_RUN::~MEMBER_RUN() {
    if (owns_lefts) {
        for (CALL_ARG& left : lefts) {
            if (left.owned) delete left.object;
        }
    }
    lefts.clear();
}

void MEMBER_RUN::watch_lefts(int item_count) {
    if (lefts.count * item_count < 2) return;
    left_watches.reset(new DEATH_WATCH[lefts.count]);
    int index = 0;
    for (const CALL_ARG& left : lefts) left_watches[index++].watch(left.object);
}

void MEMBER_RUN::check_left(int index, TREE_NODE* node) const {
    if (left_watches != nullptr && left_watches[index].died()) raise_value_gone(node);
}

namespace {

[[noreturn]] void refuse(TREE_NODE* node, const char* text) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
}

bool is_name_item(const TREE_NODE* node) { return node->is_plain_name(); }

// The entry of an object that is not there: no object, a plain variable, not owned.
CALL_ARG missing_entry() { return CALL_ARG(nullptr, PASS::VARIABLE, false); }

CALL_ARG entry_for_user_type(const CALL_ARG& context, TREE_NODE* type) {
    OBJECT* holder = context.object->follow_alias_chain_then_reference();
    if (lower_letter(holder->type) != TYPE_LETTER::INSTANCE) return context;
    TREE_NODE* own_type = holder->data.instance->type;
    if (own_type != nullptr && has_basic_or_nested_type(own_type, type)) return context;
    return missing_entry();
}

}  // namespace

// A hash key or set element stays read-only through a variable left an
// alias of it, or a reference to that: its members, its methods and a
// member routine's `this` see a constant object, as during the walk. The
// object ends the alias chain: only a key, or a reference, needs the look.
PASS receiver_mode(OBJECT* object, PASS mode) {
    bool may_reach_key = object->hash_key != 0 || is_reference_letter(object->type);
    if (may_reach_key && !is_constant_mode(mode) && reaches_hash_key(object, KEY_PATH::THROUGH_REFERENCE))
        return PASS::CONSTANT_MEMBER;
    return mode;
}

namespace {

// The one left entry of the `:` form, chosen from the context, with the
// run's qualifier and missing type set as choose_colon_receiver sets them.
CALL_ARG colon_entry(TREE_NODE* member, const CALL_ARG& context, MEMBER_RUN& run) {
    TREE_NODE* type = member->left;
    if (type == nullptr || !is_name_item(type)) {
        STRING text(0, message_text("erwdattypnambeiext"), "member");
        refuse(member, text.text());
    }
    bool user_type = type->definition != nullptr;
    if (user_type) {
        run.qualifier.id.definition = type->definition;
        run.qualifier.builtin = false;
    } else {
        run.qualifier.id.builtin_name = type->text;
        run.qualifier.builtin = true;
    }
    run.missing_type = type->text;
    // The context belongs to the running code, never to this run.
    run.owns_lefts = false;
    OBJECT* end = context.object != nullptr ? context.object->follow_alias_chain() : nullptr;
    if (end == nullptr) return user_type ? CALL_ARG(nullptr, context.mode, context.owned) : missing_entry();
    if (user_type) return entry_for_user_type(context, type->definition);
    if (std::strcmp(type->text, "any") == 0) return context;
    if (std::strcmp(type_id_of(end, true).name(0), type->text) == 0) return context;
    return missing_entry();
}

}  // namespace

void choose_colon_receiver(TREE_NODE* member, const CALL_ARG& context, MEMBER_RUN& run) {
    run.lefts.append(colon_entry(member, context, run));
}

namespace {

// The letter under which an entry without object is dispatched: its type
// name's.
TYPE_LETTER missing_entry_letter(const MEMBER_RUN& run) {
    return run.missing_type[0] == 0 ? TYPE_LETTER::INSTANCE : type_letter_of_name(run.missing_type);
}

// member_receiver with the letter of an entry without object left to the
// caller: a call on no object, `T:f(...)`, dispatches by its qualifier
// alone, and the name's letter is looked up only for a member read.
[[gnu::always_inline]] inline CALL_ARG receiver_of_entry(const CALL_ARG& entry, TYPE_LETTER& letter) {
    if (entry.object == nullptr) return CALL_ARG(nullptr, entry.mode, false);
    OBJECT* object = entry.object->follow_alias_chain();
    // The held type's letter: the final target's, an `any` counting as what
    // it holds.
    letter = lower_letter(object->final_target()->type);
    return CALL_ARG(object, receiver_mode(object, entry.mode), false);
}

}  // namespace

CALL_ARG member_receiver(const CALL_ARG& entry, const MEMBER_RUN& run, TYPE_LETTER& letter) {
    if (entry.object == nullptr) letter = missing_entry_letter(run);
    return receiver_of_entry(entry, letter);
}

bool has_builtin_receiver(const CALL_ARG& receiver) {
    if (receiver.object == nullptr) return false;
    return lower_letter(receiver.object->follow_alias_chain_then_reference()->type) != TYPE_LETTER::INSTANCE;
}

TREE_NODE* apply_item_qualifier(TREE_NODE* item, const CALL_ARG& entry, MEMBER_RUN& run) {
    if (!item->has_op(NODE_OP::COLON)) return item;
    TREE_NODE* type = item->left;
    if (type != nullptr && type->definition != nullptr) {
        run.qualifier.id.definition = check_type_specification(item, entry, type->text);
        run.qualifier.builtin = false;
    } else if (type != nullptr && type->text != nullptr) {
        run.qualifier.id.builtin_name = type->text;
        run.qualifier.builtin = true;
    }
    if (type != nullptr && type->text != nullptr) run.missing_type = type->text;
    return item->right;
}

bool is_iteration_name(const char* name) {
    return (name[0] == 'f' || name[0] == 'F') && std::strcmp(name + 1, "or") == 0;
}

namespace {

void append_member(TREE_NODE* member, TREE_NODE* item, const CALL_ARG& entry, const CALL_ARG& receiver,
                   TYPE_LETTER letter, const MEMBER_RUN& run, RESULT_LIST& values) {
    if (letter == TYPE_LETTER::SYS) {
        STRING text(0, message_text("keimemsyszugmoe"), module_qualified_name(item->text, 0));
        refuse(member, text.text());
    }
    if (receiver.object == nullptr) {
        STRING text(0,
                    message_text(letter == TYPE_LETTER::INSTANCE ? MESSAGE_KEY("keimemzugfehobjmoe")
                                                                 : MESSAGE_KEY("keimemzugeindattypmoe")),
                    module_qualified_name(item->text, 0));
        refuse(member, text.text());
    }
    TREE_NODE* basic_type = run.qualifier.builtin ? nullptr : run.qualifier.id.definition;
    REFUSABLE<OBJECT*> access = member_by_site(receiver.object, basic_type, item);
    if (access.refused()) refuse(member, access.refusal);
    OBJECT* found = access.value;
    PASS mode = member_mode(receiver.mode);
    // The member of a temporary would die with it: it is handed on as a
    // copy of its own. A temporary that is only a link (an alias result)
    // reaches a member of a living object, which is handed on itself.
    if (entry.owned && run.owns_lefts && !is_link_letter(entry.object->type)) {
        values.append(CALL_ARG(new OBJECT(found), mode, true));
        return;
    }
    values.append(CALL_ARG(found, mode, false));
}

}  // namespace

void TREE_NODE::eval_member(const CALL_ARG& context, RESULT_LIST& values) {
    // The dispatcher binds no handler to a node in brackets; nor does this.
    if (bracket_kind != BRACKET_KIND::PLAIN) {
        eval_member_general(context, values);
        return;
    }
    eval_handler = member_handler_of(this);
    evaluate(context, values);
}

void TREE_NODE::eval_element_read(const CALL_ARG& context, RESULT_LIST& values) {
    if (!element_appended(this, context, values)) eval_member_general(context, values);
}

void TREE_NODE::eval_element_read_named(const CALL_ARG& context, RESULT_LIST& values) {
    if (!element_appended(this, context, values)) eval_member_general(context, values);
}

// The readers in place (of both sides of an assignment, of a walk's
// receiver, of a list procedure's) ask this of every member node: it reads
// the member itself, and member_field_in_place asks it.
namespace {

/*
 * The usual member read, `n.value` with `n` a variable of the running code
 * (no member of the receiver, built already) that holds an instance, or one
 * link to one (a parameter bound by reference, a walk's variable), whose
 * site kept the member's place for the instance's type: what the general
 * reading below finds, read from the variable's slot at once; the caller
 * has found no argument frame on either node. Null where anything else
 * holds; the general reading then decides.
 */
[[gnu::always_inline]] inline OBJECT* local_member(TREE_NODE* member, PASS& mode) {
    if (!fast_paths_on) return nullptr;
    OBJECT* variable = running_code_variable(member->left);
    if (variable == nullptr) return nullptr;
    // An unbuilt variable read by its name is built first: the general way.
    if (variable->type == TYPE_LETTER::INSTANCE && variable->data.instance->unbuilt) return nullptr;
    OBJECT* object = variable;
    if (is_alias_letter(object->type)) {
        object = object->data.target;
        if (is_alias_letter(object->type)) return nullptr;
    }
    OBJECT* instance = is_link_letter(object->type) ? object->data.target : object;
    OBJECT* found = kept_member(instance, nullptr, member->right);
    if (found == nullptr || found->hash_key != 0) return nullptr;
    // A holder that may reach a hash key is asked about it the general way.
    PASS holder_mode = variable_pass_mode(member->left->definition, variable);
    if ((object->hash_key != 0 || is_reference_letter(object->type)) && !is_constant_mode(holder_mode)) return nullptr;
    mode = member_mode(holder_mode);
    return found;
}

// member_in_place past local_member. Out of line: the usual read saves no
// registers for it.
[[gnu::noinline]] bool member_in_place_general(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& value) {
    CALL_ARG holder;
    if (!variable_or_member_in_place(member->left, context, holder) &&
        !linked_element_in_place(member->left, context, holder))
        return false;
    // What member_receiver and append_member make of the holder.
    OBJECT* object = holder.object->follow_alias_chain();
    OBJECT* found = instance_member_by_site(object, member->right);
    // A member that is a hash key itself is left to the general way.
    if (found == nullptr || found->hash_key != 0) return false;
    value = CALL_ARG(found, member_mode(receiver_mode(object, holder.mode)), false);
    return true;
}

// local_member where it may read the node, then the general reading.
[[gnu::always_inline]] inline bool member_read_in_place(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& value) {
    PASS mode;
    if (OBJECT* found = local_member(member, mode)) {
        value = CALL_ARG(found, mode, false);
        return true;
    }
    return member_in_place_general(member, context, value);
}

// member_in_place while calls hold argument frames: a frame on the node or
// on its holder declines. Out of line: the usual read asks no cache.
[[gnu::noinline]] bool member_in_place_under_frames(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& value) {
    if (argument_cache_depth(member) != 0) return false;
    if (argument_cache_depth(member->left) != 0) return member_in_place_general(member, context, value);
    return member_read_in_place(member, context, value);
}

}  // namespace

bool member_in_place(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& value) {
    if (member->eval_handler != EVAL_HANDLER::eval_member_named) return false;
    // While no call holds argument frames no node has any.
    if (argument_frames_held != 0) return member_in_place_under_frames(member, context, value);
    return member_read_in_place(member, context, value);
}

OBJECT* member_field_in_place(TREE_NODE* member, const CALL_ARG& context, PASS& mode) {
    CALL_ARG value;
    if (!member_in_place(member, context, value)) return nullptr;
    mode = value.mode;
    return value.object;
}

namespace {

// A call on a variable of a built-in type (the object after the holder's
// alias chain, the holder's mode), in the order of the general way: a
// walk, then (in an expression) an element read in place, then the type's
// methods, which no routine of the program answers first. Out of line, and
// the receiver made here: the frame of a member call on an instance, which
// stays on the stack while a recursion runs, keeps none of this.
[[gnu::noinline]] void builtin_call_on_variable(TREE_NODE* member, TREE_NODE* call, OBJECT* object, PASS mode,
                                                const CALL_ARG& context, RESULT_LIST* values, TREE_NODE* refusal_node) {
    TYPE_LETTER letter = lower_letter(object->final_target()->type);
    CALL_ARG receiver(object, receiver_mode(object, mode), false);
    if (is_iteration_name(call->text) && has_iteration_members(letter)) {
        run_iteration_member(member, call, receiver, letter, context, values);
        return;
    }
    if (values != nullptr && may_read_element(call) && element_read_into(call, receiver, context, *values)) return;
    if (written_without_values(call) && run_in_place_method(call, receiver, letter, values)) return;
    run_builtin_method(call, receiver, values, context, refusal_node);
}

}  // namespace

[[gnu::noinline]] bool member_call_on_variable(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST* values,
                                               TREE_NODE* refusal_node, WORD_RESULT* word) {
    // Declined before anything is read: every member node of the general
    // path asks first.
    if (!fast_paths_on) return false;
    TREE_NODE* call = member->right;
    if (member->op != NODE_OP::MEMBER || call == nullptr || !call->is_call()) return false;
    CALL_ARG holder;
    if (!variable_or_member_in_place(member->left, context, holder)) return false;
    // What member_receiver makes of the holder.
    OBJECT* object = holder.object->follow_alias_chain();
    // The usual receiver, no link, ends its chain itself.
    OBJECT* end = is_link_letter(object->type) ? object->final_target() : object;
    if (lower_letter(end->type) != TYPE_LETTER::INSTANCE) {
        builtin_call_on_variable(member, call, object, holder.mode, context, values, refusal_node);
        return true;
    }
    CALL_ARG receiver(object, receiver_mode(object, holder.mode), false);
    // The direct runs leave no frame on the call's node: only the general
    // one needs the height noted.
    ARG_CACHE_MARK mark;
    // A site whose routine takes values of another kind than a direct call
    // takes declines the direct run in one test. The site is not kept past the
    // run: the frame, which every level of a recursion keeps, stays small.
    if (CALL_SITE_CACHE* site = call->left != nullptr ? remembered_site_memory(call) : nullptr) {
        if (site->takes_direct_values() && run_direct_call_at_site(*site, call, receiver, context, values, word))
            return true;
    }
    if (ROUTINE_RUN* begun = begin_remembered_call(call, receiver, true, context, values)) {
        run_begun_routine(begun);
        return true;
    }
    mark.note_height(call);
    CALL_OUTCOME outcome = perform_call(call, receiver, nullptr, true, values, nullptr, context, false);
    if (!outcome.answered) refuse(refusal_node, outcome.unanswered.text());
    return true;
}

namespace {

// method_in_place where the site's memory does not answer: the call's
// written form and the argument frames checked, the receiver read and its
// type's method looked up (and remembered at the site). Out of line: a
// bound site saves no registers for it.
[[gnu::noinline]] IN_PLACE_RUN method_in_place_found(TREE_NODE* member, TREE_NODE* call, const CALL_ARG& context,
                                                     IN_PLACE_FORM form, bool& truth) {
    if (!written_without_values(call)) return IN_PLACE_RUN::DECLINED;
    // A variable is read in place once its first run bound it.
    CALL_ARG holder;
    if (!variable_or_member_in_place(member->left, context, holder)) return IN_PLACE_RUN::DECLINED;
    // What member_call_on_variable makes of the holder; the usual receiver,
    // no link, ends its chain itself.
    OBJECT* object = holder.object->follow_alias_chain();
    TYPE_LETTER letter = lower_letter((is_link_letter(object->type) ? object->final_target() : object)->type);
    if (letter == TYPE_LETTER::INSTANCE) return IN_PLACE_RUN::NO_METHOD;
    const IN_PLACE_METHOD* method = in_place_method(call, letter, form);
    if (method == nullptr) return IN_PLACE_RUN::NO_METHOD;
    bool done = method->run(*method, CALL_ARG(object, receiver_mode(object, holder.mode), false), truth, nullptr);
    return done ? IN_PLACE_RUN::DONE : IN_PLACE_RUN::DECLINED;
}

// method_in_place of a bound site on the holder that its left side holds.
[[gnu::always_inline]] inline IN_PLACE_RUN run_bound_method(const IN_PLACE_METHOD* method, TYPE_LETTER bound_letter,
                                                            CALL_ARG holder, TREE_NODE* member, const CALL_ARG& context,
                                                            IN_PLACE_FORM form, bool& truth) {
    // What member_call_on_variable makes of the holder.
    OBJECT* object = holder.object->follow_alias_chain();
    OBJECT* end = is_link_letter(object->type) ? object->final_target() : object;
    if (lower_letter(end->type) != bound_letter)
        return method_in_place_found(member, member->right, context, form, truth);
    return static_cast<IN_PLACE_RUN>(
        method->run(*method, CALL_ARG(object, receiver_mode(object, holder.mode), false), truth, nullptr));
}

// The same on a receiver that the usual way does not read: a value behind
// a link or an alias, a hash key, a value of another type, a member read
// by its name.
[[gnu::noinline]] IN_PLACE_RUN bound_method_on_holder(const IN_PLACE_METHOD* method, TYPE_LETTER bound_letter,
                                                      TREE_NODE* member, const CALL_ARG& context, IN_PLACE_FORM form,
                                                      bool& truth) {
    CALL_ARG holder;
    if (!variable_or_member_in_place(member->left, context, holder)) return IN_PLACE_RUN::DECLINED;
    return run_bound_method(method, bound_letter, holder, member, context, form, truth);
}

// The same on a member of the running routine's receiver, taken where its
// site kept it, as direct_member_arg takes it first.
[[gnu::noinline]] IN_PLACE_RUN bound_method_on_member(const IN_PLACE_METHOD* method, TYPE_LETTER bound_letter,
                                                      TREE_NODE* member, const CALL_ARG& context, IN_PLACE_FORM form,
                                                      bool& truth) {
    OBJECT* kept = kept_receiver_member(member->left, context);
    if (kept == nullptr) return bound_method_on_holder(method, bound_letter, member, context, form, truth);
    return run_bound_method(method, bound_letter, CALL_ARG(kept, member_mode(context.mode), false), member, context,
                            form, truth);
}

}  // namespace

IN_PLACE_RUN method_in_place(TREE_NODE* member, const CALL_ARG& context, IN_PLACE_FORM form, bool& truth) {
    if (!fast_paths_on || member->op != NODE_OP::MEMBER) return IN_PLACE_RUN::DECLINED;
    TREE_NODE* call = member->right;
    if (call == nullptr || !call->is_call()) return IN_PLACE_RUN::DECLINED;
    // A site remembers a method only after the call's written form and its
    // empty argument node passed the checks, and neither changes; what can
    // change between runs is checked here: a frame of values that a running
    // call left on a node (none while no call holds any), and the receiver,
    // which any statement may have replaced or retyped since.
    const BUILTIN_CALL_SITE* site = existing_builtin_call_site(call);
    if (site == nullptr || site->in_place == nullptr || site->in_place_form != form || argument_frames_held != 0)
        return method_in_place_found(member, call, context, form, truth);
    // Kept before the receiver is read: the list of sites moves when a call
    // is bound.
    const IN_PLACE_METHOD* method = site->in_place;
    TYPE_LETTER bound_letter = site->in_place_receiver;
    // The usual receiver, a variable of the running code that holds a value
    // of the bound type itself, is read here as direct_variable_arg reads
    // it; such a value is no link, no alias and no unbuilt instance. Every
    // other receiver goes on elsewhere: this way calls nothing but the
    // method, as its last step, and keeps no registers.
    TREE_NODE* node = member->left;
    TREE_NODE* declaration = direct_variable_declaration(node);
    if (declaration == nullptr) return bound_method_on_holder(method, bound_letter, member, context, form, truth);
    if (declaration->member_index() >= 0)
        return bound_method_on_member(method, bound_letter, member, context, form, truth);
    OBJECT* object = declared_variable_object(declaration);
    if (object == nullptr) return IN_PLACE_RUN::DECLINED;
    // What receiver_mode makes of a value that is no reference.
    if (lower_letter(object->type) != bound_letter || object->hash_key != 0)
        return bound_method_on_holder(method, bound_letter, member, context, form, truth);
    return static_cast<IN_PLACE_RUN>(
        method->run(*method, CALL_ARG(object, variable_pass_mode(declaration, object), false), truth, nullptr));
}

void TREE_NODE::eval_member_named(const CALL_ARG& context, RESULT_LIST& values) {
    PASS mode;
    OBJECT* member = member_field_in_place(this, context, mode);
    if (member == nullptr) {
        eval_member_general(context, values);
        return;
    }
    values.append(CALL_ARG(member, mode, false));
}

// The handler only marks the shape for the readers of truths
// (element_access.h); evaluated, the node runs the general way.
void TREE_NODE::eval_key_defined(const CALL_ARG& context, RESULT_LIST& values) { eval_member_general(context, values); }

namespace {

// One item of the general way on one left entry.
[[gnu::always_inline]] inline void eval_member_item(TREE_NODE* member, TREE_NODE* written, const CALL_ARG& entry,
                                                    int index, MEMBER_RUN& run, const CALL_ARG& context,
                                                    RESULT_LIST& values) {
    bool colon = member->has_op(NODE_OP::COLON);
    run.check_left(index, member);
    TREE_NODE* item = apply_item_qualifier(written, entry, run);
    TYPE_LETTER letter = TYPE_LETTER::NONE;
    CALL_ARG receiver = receiver_of_entry(entry, letter);
    MESSAGE_KEY refusal_key = colon ? MESSAGE_KEY("erwvarfunrecdop") : MESSAGE_KEY("erwvarfunlisrecpun");
    if (item == nullptr || item->text == nullptr) refuse(member, message_text(refusal_key));
    if (item->is_call()) {
        if (receiver.object != nullptr && is_iteration_name(item->text) && has_iteration_members(letter)) {
            run_iteration_member(member, item, receiver, letter, context, &values);
            return;
        }
        if (!colon && run.qualifier_or_null() == nullptr) {
            if (element_read_into(item, receiver, context, values)) return;
        }
        if (colon && receiver.object == nullptr &&
            builtin_type_call_answered(item, receiver, run.qualifier, &values, context, member))
            return;
        ARG_CACHE_MARK mark(item);
        if (!colon && run.qualifier_or_null() == nullptr && may_run_directly(item) && !has_builtin_receiver(receiver) &&
            run_direct_int_call(item, receiver, true, context, &values)) {
            return;
        }
        CALL_OUTCOME outcome =
            perform_call(item, receiver, run.qualifier_or_null(), !colon, &values, nullptr, context, false);
        if (!outcome.answered) refuse(member, outcome.unanswered.text());
        return;
    }
    if (!is_name_item(item)) refuse(member, message_text(refusal_key));
    if (receiver.object == nullptr) letter = missing_entry_letter(run);
    append_member(member, item, entry, receiver, letter, run, values);
}

// The items of a member node `x.(a, f())` on every left entry, each in
// turn.
[[gnu::noinline]] void eval_member_item_list(TREE_NODE* member, MEMBER_RUN& run, const CALL_ARG& context,
                                             RESULT_LIST& values) {
    NODE_LIST items;
    collect_operands(member->right, NODE_OP::COMMA, items);
    run.watch_lefts(items.count);
    int index = 0;
    for (const CALL_ARG& entry : run.lefts) {
        for (TREE_NODE* written : items) eval_member_item(member, written, entry, index, run, context, values);
        index++;
    }
}

// The items of the member node on each left value that the run holds.
[[gnu::always_inline]] inline void eval_items_on_lefts(TREE_NODE* member, MEMBER_RUN& run, const CALL_ARG& context,
                                                       RESULT_LIST& values) {
    TREE_NODE* right = member->right;
    if (right == nullptr) return;
    run.watch_lefts(1);
    int index = 0;
    for (const CALL_ARG& entry : run.lefts) eval_member_item(member, right, entry, index++, run, context, values);
}

// The same for the `.` form, whose items may be a list.
[[gnu::always_inline]] inline void eval_dot_items(TREE_NODE* member, MEMBER_RUN& run, const CALL_ARG& context,
                                                  RESULT_LIST& values) {
    if (member->right != nullptr && member->right->has_op(NODE_OP::COMMA)) {
        eval_member_item_list(member, run, context, values);
        return;
    }
    eval_items_on_lefts(member, run, context, values);
}

// The general way of the `:` form, whose one entry goes to the item as it
// is: a list of one, and a watch on it, would be made and dropped on every
// run. Out of line, as the next: the `.` form, through which a member call
// may recurse, keeps none of its frame.
[[gnu::noinline]] void eval_colon_member(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST& values) {
    MEMBER_RUN run;
    CALL_ARG entry = colon_entry(member, context, run);
    if (member->right != nullptr) eval_member_item(member, member->right, entry, 0, run, context, values);
}

// The general way with the lists of left values and items. One item, the
// usual member read, goes without a list of items: the node's shape, not
// the run, decides them. Out of line: a member call on a variable, which
// may recurse, keeps none of its frame.
[[gnu::noinline]] void eval_member_lists(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST& values) {
    if (member->has_op(NODE_OP::COLON)) {
        eval_colon_member(member, context, values);
        return;
    }
    MEMBER_RUN run;
    if (member->left != nullptr) member->left->evaluate(context, run.lefts);
    eval_dot_items(member, run, context, values);
}

}  // namespace

void eval_member_items(TREE_NODE* member, MEMBER_RUN& run, const CALL_ARG& context, RESULT_LIST& values) {
    eval_dot_items(member, run, context, values);
}

namespace {

// T:("text") of a built-in type T, or list:(...) of literals and plain
// variables, in code that runs on no object, where the general way finds no
// receiver (colon_entry) and hands the call to the type's maker: made at
// once. False, with nothing done, otherwise.
// Whether the member node's sides are a built-in type's name and a call,
// where the general way finds no receiver.
bool written_as_type_call(const TREE_NODE* member, const CALL_ARG& context) {
    const TREE_NODE* type = member->left;
    const TREE_NODE* call = member->right;
    return context.object == nullptr && type != nullptr && call != nullptr && type->definition == nullptr &&
           is_name_item(type) && call->is_call();
}

bool made_in_place(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST& values) {
    return written_as_type_call(member, context) &&
           made_from_written_values(member->right, member->left->text, &values, context);
}

}  // namespace

TREE_NODE* list_maker_in_place(TREE_NODE* member, const CALL_ARG& context) {
    bool maker = member->has_op(NODE_OP::COLON) && written_as_type_call(member, context) &&
                 is_list_maker_call(member->right, member->left->text);
    return maker ? member->right : nullptr;
}

void TREE_NODE::eval_member_general(const CALL_ARG& context, RESULT_LIST& values) {
    if (has_op(NODE_OP::COLON) && made_in_place(this, context, values)) return;
    if (!member_call_on_variable(this, context, &values, this)) eval_member_lists(this, context, values);
}
