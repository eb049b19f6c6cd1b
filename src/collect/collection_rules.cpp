#include "collect/collection_rules.h"
#include "object/signature.h"

#include <climits>
#include <cstring>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/storage_limit.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/comparisons.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/code_value.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// The passing mode of the loop variable while the code runs.
class LOOP_MODE {
public:
    LOOP_MODE(OBJECT* variable, PASS mode) : variable_(variable) {
        variable_->note_proof_change();
        variable_->mode = mode;
    }
    ~LOOP_MODE() { variable_->mode = PASS::VARIABLE; }
    LOOP_MODE(const LOOP_MODE&) = delete;
    LOOP_MODE& operator=(const LOOP_MODE&) = delete;

private:
    OBJECT* variable_;
};

// Only scope variables may become aliases; a collection's own objects count
// as such for one assignment.
class SCOPE_FLAG {
public:
    explicit SCOPE_FLAG(OBJECT* object) : object_(object), saved_(object->scope_variable) {
        object_->note_proof_change();
        object_->scope_variable = 1;
    }
    ~SCOPE_FLAG() { object_->scope_variable = saved_; }
    SCOPE_FLAG(const SCOPE_FLAG&) = delete;
    SCOPE_FLAG& operator=(const SCOPE_FLAG&) = delete;

private:
    OBJECT* object_;
    uint8_t saved_;
};

}  // namespace

void METHOD_CALL::fail(const char* text) const {
    name_buffer_ = display_name(type_name, args->key.text(), false);
    raise_error(node, handler_ == HANDLER::FUNCTIONS ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE,
                name_buffer_.text(), text, ERROR_KIND::SYSTEM);
}

void METHOD_CALL::fail_message(MESSAGE_KEY key) const { fail(message_text(key)); }

OBJECT* METHOD_CALL::target(bool not_empty) const {
    check(check_object_exists(node, receiver));
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    check(not_empty ? check_object_not_empty(node, value) : check_object_defined(node, value));
    return value;
}

void METHOD_CALL::check_mutable() const { ::check_mutable(node, receiver, type_name, args->key.text(), true); }

void METHOD_CALL::check_not_iterated() const { ::check_not_iterated(node, receiver, type_name, args->key.text()); }

namespace {

// plain_changeable, inline in changeable_target, which every change of a
// collection's structure passes.
[[gnu::always_inline]] inline OBJECT* plain_changeable_receiver(const CALL_ARG& receiver) {
    OBJECT* object = receiver.object;
    if (!fast_paths_on || object == nullptr || receiver.mode <= PASS::CONSTANT_OBJECT ||
        receiver.mode == PASS::VARIABLE_INPUT)
        return nullptr;
    TYPE_LETTER letter = lower_letter(object->type);
    if (letter == TYPE_LETTER::ANY || letter == TYPE_LETTER::INSTANCE || is_link_letter(letter) ||
        object->data.word == nullptr || object->hash_key != 0 || hold_count_of(object) != 0)
        return nullptr;
    return object;
}

}  // namespace

OBJECT* plain_changeable(const CALL_ARG& receiver) { return plain_changeable_receiver(receiver); }

OBJECT* METHOD_CALL::changeable_target(bool not_empty) const {
    if (!not_empty) {
        if (OBJECT* plain = plain_changeable_receiver(receiver)) return plain;
    }
    OBJECT* value = target(not_empty);
    check_mutable();
    check_not_iterated();
    return value;
}

void METHOD_CALL::check_code_args() const {
    check(check_arg_count(args, 2));
    check(check_all_args_defined(args));
    check(check_arg_is_variable(args, 0, false));
    check(check_arg_type(args, 1, TYPE_LETTER::CODE, false));
}

void METHOD_CALL::check_pairs() const {
    if (args->count == 0 || args->count % 2 != 0) fail_message("anzargposger");
}

void hand_out(const METHOD_CALL& call, RESULT_LIST* results, OBJECT* element, ASSIGN mode, bool input, bool output) {
    call.check(results->append(element, mode, input, output));
}

void hand_out_int(RESULT_LIST* results, long value) { results->append(CALL_ARG::of_int(value)); }

const char* replace_value(OBJECT* target, OBJECT* source, ASSIGN mode, bool reset_first) {
    SCOPE_FLAG flag(target);
    if (!object_reaches(target, source)) {
        if (reset_first) target->reset();
        return target->assign(source, mode);
    }
    // The source is the target or lies inside it: build the new value first.
    OBJECT fresh(TYPE_LETTER::ANY);
    {
        SCOPE_FLAG fresh_flag(&fresh);
        if (const char* refusal = fresh.assign(source, mode)) return refusal;
    }
    if (reset_first) target->reset();
    return target->assign(&fresh, ASSIGN::LINK_OR_MOVE);
}

void fail_for_storage(const METHOD_CALL& call, RESULT_LIST* results, int keep, long long count) {
    release_values_past(results, keep);
    release_spare_storage();
    call.fail(storage_refusal(count).text());
}

void check_slots_available(const METHOD_CALL& call, long long count, int factors) {
    if (storage_within_reach(count, sizeof(OBJECT*))) return;
    BIG_INT product(*argument_value(call.args, 0)->int_payload());
    for (int i = 1; i < factors; i++) product.multiply_assign(*argument_value(call.args, i)->int_payload());
    call.fail(storage_refusal(product.text()).text());
}

void stored_form(const METHOD_CALL& call, int i, bool transfer, OBJECT*& object, ASSIGN& mode) {
    resolve_call_arg(call.args, call.node, i, transfer, false, object, mode);
}

WALK_HOLD::WALK_HOLD(const METHOD_CALL& call, OBJECT* target, int* counter)
    : call_(call), target_(target), payload_(target->data.word), counter_(counter) {
    // Destroying the target turns this alias into an `any` without value.
    watch_.link_to(target_, TYPE_LETTER::ALIAS);
    ++*counter_;
    ++held_values;
    copy_proof_lapse();
}

WALK_HOLD::~WALK_HOLD() {
    // A payload that is gone took the raised count with it.
    if (intact() && *counter_ > 0) --*counter_;
    --held_values;
}

bool WALK_HOLD::intact() const {
    return watch_.type == held_letter(TYPE_LETTER::ALIAS) && watch_.data.target == target_ &&
           target_->data.word == payload_;
}

void WALK_HOLD::check_intact() const {
    if (!intact()) call_.fail_message("unzwaeite");
}

CODE_WALK::CODE_WALK(const METHOD_CALL& call, const CALL_ARG& context, OBJECT* target, int* counter, PASS loop_mode,
                     int code_index)
    : call_(call), context_(context), hold_(call, target, counter), loop_mode_(loop_mode) {
    variable_ = call.args->items[0].object;
    if (variable_->type == TYPE_LETTER::CALL_ALIAS || variable_->type == held_letter(TYPE_LETTER::CALL_ALIAS))
        variable_ = variable_->data.target;
    code_ = argument_value(call.args, code_index)->data.code->code;
}

namespace {

// The variable is an alias of the last element, nothing links to it, and the
// next element is of the same built-in type: binding it anew passes every
// check of a new alias as the last binding did, and comes down to moving the
// link, which is done here. False, and nothing done, otherwise.
bool rebound_in_place(OBJECT* variable, OBJECT* element) {
    if (!fast_paths_on || lower_letter(variable->type) != TYPE_LETTER::ALIAS || variable->has_referrers() ||
        element == variable)
        return false;
    TYPE_LETTER letter = lower_letter(element->type);
    if (lower_letter(variable->data.target->type) != letter || is_link_letter(letter) ||
        letter == TYPE_LETTER::INSTANCE || letter == TYPE_LETTER::ANY)
        return false;
    variable->unlink_from_target();
    variable->data.target = element;
    element->add_alias(variable);
    return true;
}

}  // namespace

void CODE_WALK::bind(OBJECT* element) {
    if (code_ == nullptr || code_->is_empty_node()) call_.fail_message("leeargtypcodniceva");
    if (rebound_in_place(variable_, element)) return;
    SCOPE_FLAG flag(variable_);
    call_.check(variable_->assign(element, ASSIGN::ALIAS));
}

bool CODE_WALK::matches(OBJECT* element) {
    bind(element);
    LOOP_MODE mode(variable_, loop_mode_);
    bool outcome;
    if (direct_code_condition(code_, outcome, context_)) return outcome;
    CODE_RUNNING running(code_);
    EVAL_ARGS values(code_, context_, true);
    if (values.count == 0) call_.fail_message("erwevacod");
    if (values.count > 1) call_.fail_message("erwcodmitgeneinwer");
    OBJECT* value = values.value(0);
    if (is_link_letter(value->type)) value = value->data.target;
    if (lower_letter(value->type) != TYPE_LETTER::BOOL) call_.fail_message("erwcodmitboower");
    return value->bool_value() != 0;
}

namespace {

// The arithmetic operator of a code node whose operands are read as words
// (a code node keeps no handler of its own: its operator tells); NONE for
// every other node.
NODE_OP code_word_operator(const TREE_NODE* code) {
    if (code->text != nullptr || code->number() != nullptr || code->left == nullptr || code->right == nullptr)
        return NODE_OP::NONE;
    switch (code->op) {
    case NODE_OP::PLUS:
    case NODE_OP::MINUS:
    case NODE_OP::TIMES:
    case NODE_OP::DIVIDE:
    case NODE_OP::MODULO: return code->op;
    default: return NODE_OP::NONE;
    }
}

// The key of code that reads in place as int arithmetic in a machine word
// (`{x.stamp % 1000 + x.key}`), the usual key, made as the general way
// makes it from the one value; null, with nothing done, for any other code.
// Reading in place runs no program code and raises nothing.
OBJECT* word_key_in_place(TREE_NODE* code, const CALL_ARG& context) {
    if (!fast_paths_on || argument_cache_depth(code) != 0) return nullptr;
    NODE_OP op = code_word_operator(code);
    long long a;
    long long b;
    long long word;
    if (op == NODE_OP::NONE || small_int_value(code->left, a, context) != SMALL_READ::WORD ||
        small_int_value(code->right, b, context) != SMALL_READ::WORD || !small_operation(op, a, b, word))
        return nullptr;
    OBJECT number(TYPE_LETTER::INT);
    number.set_int_value(word);
    OBJECT* key = new OBJECT(TYPE_LETTER::ANY);
    if (key->assign_value(&number) != nullptr) {
        delete key;
        return nullptr;
    }
    return key;
}

}  // namespace

OBJECT* CODE_WALK::key_of(OBJECT* element) {
    bind(element);
    LOOP_MODE mode(variable_, loop_mode_);
    if (OBJECT* key = word_key_in_place(code_, context_)) return key;
    CODE_RUNNING running(code_);
    EVAL_ARGS values(code_, context_, true);
    if (values.count == 0) call_.fail_message("erwevacod");
    if (values.count == 1) {
        OBJECT* key = new OBJECT(TYPE_LETTER::ANY);
        if (const char* refusal = key->assign_value(values.value(0))) {
            delete key;
            call_.fail(refusal);
        }
        return key;
    }
    OBJECT* key = new OBJECT(TYPE_LETTER::LIST);
    for (int i = 0; i < values.count; i++) key->data.list->append(values.value(i), ASSIGN::VALUE);
    return key;
}

SORT_KEYS::~SORT_KEYS() {
    for (OBJECT* key : keys) delete key;
}

namespace {

// Whether comparing can call a user type's operator `<`: an object is (or
// refers to) an instance or a list that may hold one.
bool may_run_code(const std::vector<OBJECT*>& objects) {
    for (OBJECT* object : objects) {
        TYPE_LETTER letter = lower_letter(object->final_target()->type);
        if (letter == TYPE_LETTER::INSTANCE || letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARGS) return true;
    }
    return false;
}

}  // namespace

void watch_sort_objects(std::vector<OBJECT*>& objects, SORT_KEYS& watchers) {
    if (!may_run_code(objects)) return;
    for (OBJECT*& object : objects) {
        OBJECT* watcher = new OBJECT(TYPE_LETTER::ANY);
        watchers.keys.push_back(watcher);
        watcher->link_to(object, TYPE_LETTER::ALIAS);
        object = watcher;
    }
}

std::vector<int> positions_before_deletions(const std::vector<int>& indices) {
    std::vector<int> removed;
    for (int index : indices) {
        int position = index;
        auto at = removed.begin();
        for (; at != removed.end() && *at <= position; ++at) position++;
        removed.insert(at, position);
    }
    return removed;
}

bool key_held(const METHOD_CALL& call, VALUE_HASH* hash, int i) {
    if (check_arg_defined(call.args, i) != nullptr) return false;
    OBJECT* key;
    ASSIGN key_mode;
    stored_form(call, i, false, key, key_mode);
    REFUSABLE<bool> present = hash->contains(key, key_mode == ASSIGN::REFERENCE);
    return !present.refused() && present.value;
}
