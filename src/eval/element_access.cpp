#include "eval/element_access.h"

#include <cstddef>
#include <cstdint>

#include "base/fast_paths.h"
#include "eval/activation_frames.h"
#include "eval/arg_cache.h"
#include "eval/builtin_method_call.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "eval/eval_dispatch.h"
#include "eval/member_operator.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// Whether the object's own value is a collection whose elements are read
// and stored here; a user type's `get` or `set` is its own routine.
bool holds_elements(const OBJECT* object) {
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::HASH: return true;
    default: return false;
    }
}

ELEMENT_FORM form_of_name(const char* text) {
    if (text[0] == 'g' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::GET;
    if (text[0] == '[' && text[1] == ']' && text[2] == 0) return ELEMENT_FORM::LINK;
    if (text[0] == 's' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::SET;
    if (text[0] == 'd' && text[1] == 'e' && text[2] == 'f' && text[3] == 0) return ELEMENT_FORM::DEF;
    if (text[0] == 'i' && text[1] == 'n' && text[2] == 's' && text[3] == 0) return ELEMENT_FORM::INS;
    if (text[0] == 'G' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::GET_FROM_END;
    if (text[0] == 'S' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::SET_FROM_END;
    return ELEMENT_FORM::NONE;
}

// The form of the call node. A call whose argument nodes are not made yet
// is decided on a later run.
ELEMENT_FORM form_of(TREE_NODE* call) {
    if (call->element_form != ELEMENT_FORM::UNDECIDED) return call->element_form;
    if (call->left == nullptr || call->left->argument_nodes() == nullptr) return ELEMENT_FORM::NONE;
    bool method = call->is_call() && !call->module_qualified;
    call->element_form = method ? form_of_name(call->text) : ELEMENT_FORM::NONE;
    return call->element_form;
}

// The argument nodes of a call of an element form, when no running call left
// values on the call or its arguments (which a run would take instead of
// evaluating the nodes); null otherwise.
const FIXED_NODE_LIST* idle_arguments(TREE_NODE* call) {
    TREE_NODE* arguments = call->left;
    if (argument_cache_depth(call) != 0 || argument_cache_depth(arguments) != 0) return nullptr;
    return arguments->argument_nodes();
}

// Whether the handler would let the call change the receiver: a variable
// receiver that is no hash key (the mutability check passes without a word).
bool may_change(const CALL_ARG& receiver) {
    PASS mode = receiver.mode;
    return mode > PASS::CONSTANT_OBJECT && mode != PASS::VARIABLE_INPUT && receiver.object->hash_key == 0;
}

/*
 * The collection behind a receiver that is a link (a parameter bound by
 * reference, a walk's variable), as the handlers reach it: the end of the
 * alias chain, then one reference. `mode` comes in as the holder's and
 * leaves as the handler checks a change there, constant where the way
 * reaches a hash key. Null where the way ends in no collection of its own.
 * Out of line: the usual receiver holds its collection itself.
 */
[[gnu::noinline]] OBJECT* collection_behind_link(OBJECT* link, PASS& mode) {
    OBJECT* end = link->follow_alias_chain();
    mode = receiver_mode(end, mode);
    OBJECT* value = is_reference_letter(end->type) ? end->data.target : end;
    if (is_link_letter(value->type) || !holds_elements(value)) return nullptr;
    // A key's value is read, never changed, in place.
    if (end->hash_key != 0 && !is_constant_mode(mode)) mode = PASS::CONSTANT_MEMBER;
    return value;
}

// The 32-bit value of an int, as the handlers take an index: a canonical
// value of at most one limb directly, any other by the general reading.
long long index_value(const BIG_INT& index) {
    if (index.kept_text() == nullptr && index.limb_count() <= 1 && !index.is_negative())
        return index.limb_count() == 0 ? 0 : index.limb_data()[0];
    return int_value_32(index);
}

// index_value of the int that holds the word.
long long word_index_value(long long word) {
    if (word >= 0) return word <= static_cast<long long>(UINT32_MAX) ? word : INT32_MAX;
    return word < INT32_MIN ? INT32_MIN : word;
}

// index_value of an int with a value, read where it keeps its number:
// a number in the word takes no number record made for it.
long long int_index_value(const OBJECT* object) {
    return object->int_in_word() ? word_index_value(object->int_word()) : index_value(*object->int_payload());
}

[[gnu::noinline]] bool computed_index(TREE_NODE* argument, long long& value, const CALL_ARG& context) {
    long long word;
    if (direct_int_word(argument, word, context)) {
        value = word_index_value(word);
        return true;
    }
    BIG_INT storage;
    const BIG_INT* index = direct_int_ref(argument, storage, context);
    if (index == nullptr) return false;
    value = index_value(*index);
    return true;
}

// The place that an index value names among `length` places, counted from
// where `from` says; false when it lies outside.
bool place_of(long long value, int length, INDEX_FROM from, int& position) {
    if (from == INDEX_FROM::END) value = static_cast<long long>(length) - 1 - value;
    if (value < 0 || value >= length) return false;
    position = static_cast<int>(value);
    return true;
}

// The object of a variable node bound as named (a variable of the running
// code, no member of a type), when no running call left values on it.
OBJECT* named_variable_object(const TREE_NODE* variable) { return declared_variable_object(variable->definition); }

// Whether the plain variable node, holding `object` that has no elements
// read here, never holds any: it is declared with a type (its letter is
// that type's for as long as the run lasts), an instance or a str. A call on it is then decided once; the variables of
// a type's members are left out, as the receiver of their code varies.
bool never_holds_elements(TREE_NODE* variable, const OBJECT* object) {
    TYPE_LETTER letter = object->type;
    return is_typed_letter(letter) && !is_link_letter(letter) && variable->definition->member_index() < 0;
}

// The key that the argument node gives a hash or a set, when it is read in
// place: a simple_key, or an int computed in place into a scratch object
// of its own, which stands for the argument's value as the handler would
// store it (a copy). Null otherwise.
OBJECT* key_in_place(TREE_NODE* argument, const CALL_ARG& context) {
    if (OBJECT* key = simple_key(argument, context)) return key;
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::INT);
    return direct_int_value(argument, *scratch->int_payload(), context) ? scratch : nullptr;
}

// The key that a variable object gives a hash as simple_key takes it; null
// for any other value.
OBJECT* simple_key_object(OBJECT* key) {
    if (key == nullptr || key->data.word == nullptr) return nullptr;
    switch (key->type) {
    case TYPE_LETTER::STR:
    case TYPE_LETTER::CHAR: return key;
    case TYPE_LETTER::INT: return holds_plain_int(key) ? key : nullptr;
    default: return nullptr;
    }
}

/*
 * How the argument nodes of an element access are read. ANY_ARGUMENTS
 * takes every node that is read in place (an int literal or variable,
 * arithmetic, a size, an element) and checks its kind on every run;
 * NAMED_ARGUMENTS serves the nodes that binding found to be variables of
 * the running code, no members of a type, or word arithmetic of such
 * variables and literals, and reads the objects from the activation at
 * once. Either declines what it cannot read, and the general
 * way reads it.
 */
struct ANY_ARGUMENTS {
    // Each node is asked for frames as it is read.
    static constexpr bool frames_checked = false;
    // A stored value is read by the direct readers (stored_scalar).
    static constexpr bool word_values = false;
    static bool index(TREE_NODE* argument, long long& value, const CALL_ARG& context) {
        if (const BIG_INT* literal = direct_int_literal(argument)) {
            value = index_value(*literal);
            return true;
        }
        if (const OBJECT* object = direct_int_variable(argument, context)) {
            value = int_index_value(object);
            return true;
        }
        return computed_index(argument, value, context);
    }
    static OBJECT* key(TREE_NODE* argument, const CALL_ARG& context) { return key_in_place(argument, context); }
};

// The index that a variable object holds after its alias chain and one
// reference, as direct_int_operand reads it; false when it holds no int.
bool linked_index(OBJECT* object, long long& value) {
    object = object->follow_alias_chain_then_reference();
    if (!holds_plain_int(object)) return false;
    value = int_index_value(object);
    return true;
}

// An index of word arithmetic (a literal, or arithmetic of variables of the
// running code, literals and such element reads), computed in a machine
// word. A value outside 32 bits declines: the handlers read such an index
// their own way.
bool word_index(const TREE_NODE* argument, long long& value) {
    long long computed;
    if (!word_operand_value(argument, computed) || computed < INT32_MIN || computed > INT32_MAX) return false;
    value = computed;
    return true;
}

// What the index readers give where they decline: no index is read as it.
constexpr long long NO_INDEX = INT64_MIN;

// A named index that is not an int variable holding a small canonical
// number (`object` is the variable's, null for no variable): word
// arithmetic, or a variable read through its links; NO_INDEX to decline.
// Returned, not stored: the usual index then stays in a register.
[[gnu::noinline]] long long other_named_index(const TREE_NODE* argument, OBJECT* object) {
    long long value;
    if (argument->text == nullptr) return word_index(argument, value) ? value : NO_INDEX;
    return object != nullptr && linked_index(object, value) ? value : NO_INDEX;
}

struct NAMED_ARGUMENTS {
    // The bound forms asked every node of the access for frames before
    // reading any (element_nodes_idle).
    static constexpr bool frames_checked = true;
    static constexpr bool word_values = false;
    [[gnu::always_inline]] static bool index(TREE_NODE* argument, long long& value, const CALL_ARG&) {
        // A node without text is a literal number or arithmetic.
        OBJECT* object = nullptr;
        if (argument->text != nullptr) {
            object = named_variable_object(argument);
            // The usual index, an int variable holding a small canonical
            // number of at least 0, is read at once.
            if (object != nullptr && object->type == TYPE_LETTER::INT) {
                if (object->has_int_payload() && object->int_small_index(value)) return true;
            }
        }
        value = other_named_index(argument, object);
        return value != NO_INDEX;
    }
    static OBJECT* key(TREE_NODE* argument, const CALL_ARG& context) {
        if (argument->text != nullptr) {
            if (OBJECT* key = simple_key_object(named_variable_object(argument))) return key;
        }
        return key_in_place(argument, context);
    }
};

// NAMED_ARGUMENTS for a store whose value node is word arithmetic
// (element_store_value_is_word), which is computed in a machine word first.
struct WORD_VALUE_ARGUMENTS : NAMED_ARGUMENTS {
    static constexpr bool word_values = true;
};

template <class ARGUMENTS>
[[gnu::always_inline]] inline bool position_read(TREE_NODE* argument, int length, int& position,
                                                 const CALL_ARG& context, INDEX_FROM from) {
    long long value;
    return ARGUMENTS::index(argument, value, context) && place_of(value, length, from, position);
}

// The value under the key that the one argument node gives the hash. `[]`
// enters a missing key with an empty value first, as its handler does,
// unless the hash is held (the handler then refuses). Null to decline.
template <class ARGUMENTS>
[[gnu::noinline]] OBJECT* hash_value(OBJECT* target, TREE_NODE* argument, int count, ELEMENT_FORM form,
                                     const CALL_ARG& context) {
    OBJECT* key = count == 1 ? ARGUMENTS::key(argument, context) : nullptr;
    if (key == nullptr) return nullptr;
    VALUE_HASH* hash = target->data.hash;
    REFUSABLE<VALUE_HASH::PLACE> place = hash->locate(key, false);
    if (place.refused()) return nullptr;
    if (place.value.node != nullptr) return &place.value.node->value;
    if (form != ELEMENT_FORM::LINK || hold_count_of(target) != 0) return nullptr;
    REFUSABLE<OBJECT*> made = hash->insert_without_value_at(place.value, key, ASSIGN::VALUE);
    return made.refused() ? nullptr : made.value;
}

INDEX_FROM origin_of(ELEMENT_FORM form) {
    return form == ELEMENT_FORM::GET_FROM_END || form == ELEMENT_FORM::SET_FROM_END ? INDEX_FROM::END
                                                                                    : INDEX_FROM::START;
}

// Whether the form reads an element: `get`, `Get` or `[]`.
bool reads_element(ELEMENT_FORM form) {
    return form == ELEMENT_FORM::GET || form == ELEMENT_FORM::GET_FROM_END || form == ELEMENT_FORM::LINK;
}

// The element at the address that the first `count` argument nodes give in
// the collection; null when the address is of another shape, is not read
// in place, lies outside or names no element.
template <class ARGUMENTS>
OBJECT* addressed_element(OBJECT* target, const FIXED_NODE_LIST* nodes, ELEMENT_FORM form, const CALL_ARG& context) {
    TREE_NODE* first = nodes->count > 0 ? nodes->head->node : nullptr;
    INDEX_FROM from = origin_of(form);
    switch (lower_letter(target->type)) {
    case TYPE_LETTER::ARRAY: {
        ARRAY* array = target->data.array;
        int index;
        if (nodes->count != 1 || !position_read<ARGUMENTS>(first, array->size(), index, context, from)) return nullptr;
        return array->element_inside(index);
    }
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* table = target->data.array2;
        int row;
        int column;
        if (nodes->count != 2 || !position_read<ARGUMENTS>(first, table->row_count(), row, context, from) ||
            !position_read<ARGUMENTS>(nodes->head->next->node, table->column_count(), column, context, from))
            return nullptr;
        // Both lie inside: the table has cells.
        return table->element_inside(row, column);
    }
    case TYPE_LETTER::LIST: {
        VALUE_LIST* list = target->data.list;
        int index;
        if (nodes->count != 1 || !position_read<ARGUMENTS>(first, list->count, index, context, from)) return nullptr;
        REFUSABLE<OBJECT*> element = list->at(index);
        return element.refused() ? nullptr : element.value;
    }
    case TYPE_LETTER::HASH:
        if (from == INDEX_FROM::END) return nullptr;
        return hash_value<ARGUMENTS>(target, first, nodes->count, form, context);
    default: return nullptr;
    }
}

OBJECT* new_truth(int16_t truth) {
    OBJECT* object = new OBJECT(TYPE_LETTER::BOOL);
    object->set_bool_value(truth);
    return object;
}

// The objects that stand for `false` and `true`, made on first use.
OBJECT* truth_objects[2] = {nullptr, nullptr};

[[gnu::noinline]] OBJECT* new_truth_object(bool truth) {
    truth_objects[0] = new_truth(0);
    truth_objects[1] = new_truth(1);
    return truth_objects[truth ? 1 : 0];
}

// The object that stands for `true` or `false` when the node is one of
// them; null otherwise. Inline: a store of a truth, the usual store into a
// large array of bools, asks it first. `frames_checked`: the caller knows
// that no running call left values on the node.
template <bool frames_checked>
[[gnu::always_inline]] inline OBJECT* truth_literal(const TREE_NODE* node) {
    TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
    bool truth = handler == EVAL_HANDLER::eval_true;
    if (!truth && handler != EVAL_HANDLER::eval_false) return nullptr;
    if (!frames_checked && argument_cache_depth(node) != 0) return nullptr;
    OBJECT* object = truth_objects[truth ? 1 : 0];
    return object != nullptr ? object : new_truth_object(truth);
}

// direct_variable_object of a value node, without asking for frames where
// the caller knows that none lie on the node.
template <bool frames_checked>
[[gnu::always_inline]] inline OBJECT* value_variable_object(TREE_NODE* node, const CALL_ARG& context) {
    if (!frames_checked) return direct_variable_object(node, context);
    if (node->eval_handler != EVAL_HANDLER::eval_variable) return nullptr;
    return declared_node_object(node, node->definition, context);
}

// The value node as the handler would store it, by value: an int computed
// in place (into a scratch object of its own), `true` or `false`, or a
// plain variable holding a scalar (an `any` too), or an alias of one (a loop
// variable: the handler stores the value at the alias chain's end). Null
// otherwise.
// The object that stands for an int computed in place as a stored value.
// Asked only where one is computed: the usual stores of a variable or a
// truth pass no test of its making.
[[gnu::always_inline]] inline OBJECT* stored_int_scratch() {
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::INT);
    return scratch;
}

// The word that keeps the value of a value node as an element, where it is
// read without an object: `true` or `false`, or with word values the word
// arithmetic when it gives a number of one limb. 0 otherwise.
template <class ARGUMENTS>
[[gnu::always_inline]] inline ELEMENT_WORD kept_value_word(TREE_NODE* node) {
    if constexpr (ARGUMENTS::word_values) {
        long long word;
        return word_operand_value(node, word) ? inline_int_word(word) : 0;
    } else {
        TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
        bool truth = handler == EVAL_HANDLER::eval_true;
        if (!truth && handler != EVAL_HANDLER::eval_false) return 0;
        if (!ARGUMENTS::frames_checked && argument_cache_depth(node) != 0) return 0;
        return inline_truth_word(truth);
    }
}

template <class ARGUMENTS>
[[gnu::always_inline]] inline OBJECT* stored_scalar(TREE_NODE* node, const CALL_ARG& context) {
    if constexpr (ARGUMENTS::word_values) {
        long long word;
        if (word_operand_value(node, word)) {
            OBJECT* scratch = stored_int_scratch();
            scratch->int_payload()->set_machine_value(word);
            return scratch;
        }
    }
    if (OBJECT* truth = truth_literal<ARGUMENTS::frames_checked>(node)) return truth;
    if (OBJECT* variable = value_variable_object<ARGUMENTS::frames_checked>(node, context)) {
        variable = variable->follow_alias_chain();
        switch (lower_letter(variable->type)) {
        case TYPE_LETTER::INT:
        case TYPE_LETTER::BOOL:
        case TYPE_LETTER::CHAR:
        case TYPE_LETTER::REAL:
        case TYPE_LETTER::STR: return variable;
        default: return nullptr;
        }
    }
    OBJECT* scratch = stored_int_scratch();
    return direct_int_value(node, *scratch->int_payload(), context) ? scratch : nullptr;
}

// Whether the source is the element or lies inside it (a loop variable
// bound to a part of the element): the handler then builds the new value
// apart first. Only a value that holds others is walked.
bool lies_within(OBJECT* element, OBJECT* source) {
    switch (lower_letter(element->type)) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::STR:
    case TYPE_LETTER::ANY: return element == source;
    default: return object_reaches(element, source);
    }
}

// A list element replaced as the handler replaces it: the element counts as
// a variable of a scope for the assignment. False, with the element as it
// was, where the assignment refuses; the handler then reports.
bool replaced_in_place(OBJECT* element, OBJECT* source) {
    std::uint8_t saved = element->scope_variable;
    element->note_proof_change();
    element->scope_variable = 1;
    const char* refusal = element->assign(source, ASSIGN::VALUE);
    element->scope_variable = saved;
    return refusal == nullptr;
}

// `set` of one key that the hash holds already, when the key and the value
// are read in place: the value replaced as the handler replaces it. False,
// with nothing done, for a missing key (the handler reports it), a hash
// being walked, or a value that is a link or holds the source.
template <class ARGUMENTS>
bool set_in_hash(OBJECT* target, const FIXED_NODE_LIST* nodes, const CALL_ARG& context) {
    if (nodes->count != 2 || hold_count_of(target) != 0) return false;
    OBJECT* key = ARGUMENTS::key(nodes->head->node, context);
    if (key == nullptr) return false;
    VALUE_HASH* hash = target->data.hash;
    REFUSABLE<VALUE_HASH::PLACE> place = hash->locate(key, false);
    if (place.refused() || place.value.node == nullptr) return false;
    OBJECT* slot = &place.value.node->value;
    if (is_link_letter(slot->type)) return false;
    OBJECT* source = stored_scalar<ARGUMENTS>(nodes->head->next->node, context);
    if (source == nullptr || lies_within(slot, source)) return false;
    hash->drop_element_array();
    return replaced_in_place(slot, source);
}

// stored_into_slot on an array.
template <class ARGUMENTS>
[[gnu::always_inline]] inline bool stored_into_array(ARRAY* array, const FIXED_NODE_LIST* nodes, INDEX_FROM from,
                                                     const CALL_ARG& context) {
    int index;
    if (nodes->count != 2 || !position_read<ARGUMENTS>(nodes->head->node, array->size(), index, context, from))
        return false;
    OBJECT* source = stored_scalar<ARGUMENTS>(nodes->head->next->node, context);
    // An alias of the slot's own element: the element is rebuilt from
    // itself, which only the handler's way does safely.
    if (source == nullptr || object_word(source) == array->word_inside(index)) return false;
    array->set_scalar_inside(index, source);
    return true;
}

// stored_into_slot on every other collection, or an array held by an `any`.
template <class ARGUMENTS>
[[gnu::noinline]] bool stored_into_other_slot(OBJECT* target, const FIXED_NODE_LIST* nodes, INDEX_FROM from,
                                              const CALL_ARG& context) {
    TREE_NODE* first = nodes->count > 0 ? nodes->head->node : nullptr;
    switch (lower_letter(target->type)) {
    case TYPE_LETTER::ARRAY: return stored_into_array<ARGUMENTS>(target->data.array, nodes, from, context);
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* table = target->data.array2;
        int row;
        int column;
        const NODE_LIST_CELL* second = nodes->count == 3 ? nodes->head->next : nullptr;
        if (second == nullptr || !position_read<ARGUMENTS>(first, table->row_count(), row, context, from) ||
            !position_read<ARGUMENTS>(second->node, table->column_count(), column, context, from))
            return false;
        OBJECT* source = stored_scalar<ARGUMENTS>(second->next->node, context);
        if (source == nullptr || object_word(source) == table->word_inside(row, column)) return false;
        table->set_scalar_inside(table->place_inside(row, column), source);
        return true;
    }
    case TYPE_LETTER::LIST: {
        VALUE_LIST* list = target->data.list;
        int index;
        if (nodes->count != 2 || !position_read<ARGUMENTS>(first, list->count, index, context, from)) return false;
        REFUSABLE<OBJECT*> element = list->at(index);
        // An element that is a link may reach the source: the handler then
        // builds the new value apart first.
        if (element.refused() || is_link_letter(element.value->type)) return false;
        OBJECT* source = stored_scalar<ARGUMENTS>(nodes->head->next->node, context);
        return source != nullptr && !lies_within(element.value, source) && replaced_in_place(element.value, source);
    }
    case TYPE_LETTER::HASH: return from == INDEX_FROM::START && set_in_hash<ARGUMENTS>(target, nodes, context);
    default: return false;
    }
}

// `set` with the argument nodes on the collection, when every part is read
// in place and the slot lies inside. A variable declared as an array, the
// usual receiver, is served at once.
template <class ARGUMENTS>
[[gnu::always_inline]] inline bool stored_into_slot(OBJECT* target, const FIXED_NODE_LIST* nodes, INDEX_FROM from,
                                                    const CALL_ARG& context) {
    if (target->type == TYPE_LETTER::ARRAY)
        return stored_into_array<ARGUMENTS>(target->data.array, nodes, from, context);
    return stored_into_other_slot<ARGUMENTS>(target, nodes, from, context);
}

// `ins` of the one key that the argument nodes give into a set, as its
// handler enters it: a key present already leaves the set as it is. False,
// with nothing done, where the handler would refuse or the key is not read
// in place.
bool inserted_into_set(OBJECT* target, const FIXED_NODE_LIST* nodes, const CALL_ARG& context) {
    if (lower_letter(target->type) != TYPE_LETTER::SET || nodes->count != 1 || hold_count_of(target) != 0) return false;
    OBJECT* key = key_in_place(nodes->head->node, context);
    if (key == nullptr) return false;
    VALUE_HASH* set = target->data.hash;
    REFUSABLE<VALUE_HASH::PLACE> place = set->locate(key, false);
    if (place.refused()) return false;
    return place.value.node != nullptr || set->insert_key_at(place.value, key, ASSIGN::VALUE) == nullptr;
}

// Whether a member node is `c.def(k)` on a hash or set c held by a plain
// variable, with a key read in place: whether c holds the key, in `truth`.
// False to decline.
bool key_presence(TREE_NODE* member, const CALL_ARG& context, bool& truth) {
    TREE_NODE* call = member->right;
    if (call == nullptr || !call->is_call() || form_of(call) != ELEMENT_FORM::DEF) return false;
    const FIXED_NODE_LIST* nodes = idle_arguments(call);
    OBJECT* target = direct_variable_object(member->left, context);
    if (nodes == nullptr || nodes->count != 1 || target == nullptr || target->data.word == nullptr) return false;
    TYPE_LETTER letter = lower_letter(target->type);
    if (letter != TYPE_LETTER::HASH && letter != TYPE_LETTER::SET) return false;
    OBJECT* key = key_in_place(nodes->head->node, context);
    if (key == nullptr) return false;
    REFUSABLE<bool> present = target->data.hash->contains(key, false);
    if (present.refused()) return false;
    truth = present.value;
    return true;
}

}  // namespace

bool position_inside(TREE_NODE* argument, int length, int& position, const CALL_ARG& context, INDEX_FROM from) {
    return position_read<ANY_ARGUMENTS>(argument, length, position, context, from);
}

OBJECT* simple_key(TREE_NODE* argument, const CALL_ARG& context) {
    return simple_key_object(direct_variable_object(argument, context));
}

OBJECT* element_in_place(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, PASS& mode) {
    if (!fast_paths_on) return nullptr;
    ELEMENT_FORM form = form_of(call);
    if (!reads_element(form)) return nullptr;
    OBJECT* target = receiver.object;
    if (target == nullptr) return nullptr;
    PASS holder_mode = receiver.mode;
    if (!holds_elements(target)) {
        if (!is_link_letter(target->type)) return nullptr;
        target = collection_behind_link(target, holder_mode);
        if (target == nullptr) return nullptr;
    }
    const FIXED_NODE_LIST* nodes = idle_arguments(call);
    if (nodes == nullptr || target->data.word == nullptr) return nullptr;
    if (form == ELEMENT_FORM::LINK && !may_change(CALL_ARG(target, holder_mode, false))) return nullptr;
    OBJECT* element = addressed_element<ANY_ARGUMENTS>(target, nodes, form, context);
    mode = form == ELEMENT_FORM::LINK ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT;
    return element;
}

namespace {

// Whether no running call left values on the nodes of a bound element read:
// the member node, its receiver, the call, its arguments and each argument
// node (a run would take such values instead of evaluating the nodes).
// Only nodes that the analysis numbered hold frames, and a node made later
// only while such nodes hold frames; the named forms are bound only where
// the member node and the call's argument node are the numbered ones
// (frames_only_at_call), and those two are watched (arg_cache.h), so that
// the usual test is one.
[[gnu::noinline]] bool unnumbered_nodes_idle(TREE_NODE* member) {
    TREE_NODE* call = member->right;
    if (argument_cache_depth(member) != 0 || argument_cache_depth(member->left) != 0 ||
        argument_cache_depth(call) != 0 || argument_cache_depth(call->left) != 0)
        return false;
    for (const NODE_LIST_CELL* cell = call->left->argument_nodes()->head; cell != nullptr; cell = cell->next) {
        if (argument_cache_depth(cell->node) != 0) return false;
    }
    return true;
}

[[gnu::always_inline]] inline bool element_nodes_idle(TREE_NODE* member) {
    return watched_frames_held == 0 || unnumbered_nodes_idle(member);
}

// A receiver variable that holds no collection and never will (declared
// with another type): the node is rebound to the general handler, and no
// later run asks again.
void settle_without_elements(TREE_NODE* member, const OBJECT* receiver) {
    if (holds_elements(receiver) || !never_holds_elements(member->left, receiver)) return;
    member->eval_handler = EVAL_HANDLER::eval_member_general;
    member->right->element_form = ELEMENT_FORM::NONE;
}

// No context: the named forms read no member of a type.
const CALL_ARG no_context;

// The element of an array or an array2 that a bound named read addresses,
// read here without the walk of addressed_element: the usual reads of word
// arithmetic. Null to decline, as addressed_element declines.
[[gnu::always_inline]] inline OBJECT* named_table_element(OBJECT* target, TYPE_LETTER letter,
                                                          const FIXED_NODE_LIST* nodes, INDEX_FROM from) {
    if (letter == TYPE_LETTER::ARRAY) {
        ARRAY* array = target->data.array;
        int index;
        if (nodes->count != 1 ||
            !position_read<NAMED_ARGUMENTS>(nodes->head->node, array->size(), index, no_context, from))
            return nullptr;
        return array->element_inside(index);
    }
    ARRAY2* table = target->data.array2;
    int row;
    int column;
    if (nodes->count != 2 ||
        !position_read<NAMED_ARGUMENTS>(nodes->head->node, table->row_count(), row, no_context, from) ||
        !position_read<NAMED_ARGUMENTS>(nodes->head->next->node, table->column_count(), column, no_context, from))
        return nullptr;
    return table->element_inside(row, column);
}

// addressed_element of a list or a hash read by names, apart from the
// arrays' way, and of any collection behind a link.
[[gnu::noinline]] OBJECT* named_sequence_element(OBJECT* target, const FIXED_NODE_LIST* nodes, ELEMENT_FORM form,
                                                 const CALL_ARG& context) {
    return addressed_element<NAMED_ARGUMENTS>(target, nodes, form, context);
}

// named_element on a receiver variable that is a link: the collection
// behind it is read as bound_element reads it.
[[gnu::noinline]] OBJECT* named_element_behind_link(TREE_NODE* member, OBJECT* link, PASS& mode,
                                                    const CALL_ARG& context) {
    PASS holder_mode = variable_pass_mode(member->left->definition, link);
    OBJECT* target = collection_behind_link(link, holder_mode);
    if (target == nullptr || target->data.word == nullptr) return nullptr;
    ELEMENT_FORM form = member->right->element_form;
    if (form == ELEMENT_FORM::LINK && !may_change(CALL_ARG(target, holder_mode, false))) return nullptr;
    mode = form == ELEMENT_FORM::LINK ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT;
    return named_sequence_element(target, member->right->left->argument_nodes(), form, context);
}

// named_element on a receiver variable that holds no collection itself:
// the collection behind a link, or none. Out of line: the usual receiver
// holds its collection.
[[gnu::noinline]] OBJECT* named_element_elsewhere(TREE_NODE* member, OBJECT* target, PASS& mode,
                                                  const CALL_ARG& context) {
    if (is_link_letter(target->type)) return named_element_behind_link(member, target, mode, context);
    settle_without_elements(member, target);
    return nullptr;
}

// The element of a read bound to eval_element_read_named: the receiver is a
// variable of the running code, and so is every index or word arithmetic
// of such variables and literals, read from the activation.
[[gnu::always_inline]] inline OBJECT* named_element(TREE_NODE* member, PASS& mode, const CALL_ARG& context) {
    if (!element_nodes_idle(member)) return nullptr;
    TREE_NODE* declaration = member->left->definition;
    OBJECT* target = declared_variable_object(declaration);
    if (target == nullptr) return nullptr;
    // A variable declared as an array or an array2, the usual receiver,
    // has its letter at once. A link is no collection: its reads are
    // dispatched through it.
    TYPE_LETTER letter = target->type;
    if (letter != TYPE_LETTER::ARRAY && letter != TYPE_LETTER::ARRAY2) {
        if (!holds_elements(target)) return named_element_elsewhere(member, target, mode, context);
        letter = lower_letter(letter);
    }
    if (target->data.word == nullptr) return nullptr;
    TREE_NODE* call = member->right;
    ELEMENT_FORM form = call->element_form;
    if (form == ELEMENT_FORM::LINK && !may_change(CALL_ARG(target, variable_pass_mode(declaration, target), false)))
        return nullptr;
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    mode = form == ELEMENT_FORM::LINK ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT;
    return letter == TYPE_LETTER::ARRAY || letter == TYPE_LETTER::ARRAY2
               ? named_table_element(target, letter, nodes, origin_of(form))
               : named_sequence_element(target, nodes, form, context);
}

// The element of a read bound to eval_element_read: a receiver that is a
// variable (a member of the context's object too) or itself an element
// read in place, and arguments of any kind read in place.
[[gnu::noinline]] OBJECT* bound_element(TREE_NODE* member, PASS& mode, const CALL_ARG& context) {
    if (argument_cache_depth(member) != 0) return nullptr;
    CALL_ARG receiver;
    if (direct_variable_arg(member->left, receiver, context)) {
        if (!holds_elements(receiver.object) && !is_link_letter(receiver.object->type)) {
            settle_without_elements(member, receiver.object);
            return nullptr;
        }
    } else {
        PASS holder_mode;
        OBJECT* holder = member_element_in_place(member->left, context, holder_mode);
        if (holder == nullptr) return nullptr;
        receiver = CALL_ARG(holder, holder_mode, false);
    }
    return element_in_place(member->right, receiver, context, mode);
}

// element_of_member with an element that is a link too, for readers that
// take one type alone.
[[gnu::always_inline]] inline OBJECT* element_or_link_of_member(TREE_NODE* member, const CALL_ARG& context,
                                                                PASS& mode) {
    if (member == nullptr) return nullptr;
    TREE_NODE::EVAL_HANDLER handler = member->eval_handler;
    if (handler == EVAL_HANDLER::eval_element_read_named) return named_element(member, mode, context);
    if (handler == EVAL_HANDLER::eval_element_read) return bound_element(member, mode, context);
    if (handler == EVAL_HANDLER::eval_member_named) return member_field_in_place(member, context, mode);
    return nullptr;
}

// The element that a member node bound to an element read reads in place,
// or the member variable that one bound to eval_member_named reads there
// (member_operator.h), which its readers take as they take an element;
// null for every other node, and to decline. An element that is a link is
// left to the general way.
[[gnu::always_inline]] inline OBJECT* element_of_member(TREE_NODE* member, const CALL_ARG& context, PASS& mode) {
    OBJECT* element = element_or_link_of_member(member, context, mode);
    return element != nullptr && !is_link_letter(element->type) ? element : nullptr;
}

}  // namespace

OBJECT* member_element_in_place(TREE_NODE* member, const CALL_ARG& context, PASS& mode) {
    return element_of_member(member, context, mode);
}

bool linked_element_in_place(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& element) {
    TREE_NODE::EVAL_HANDLER handler = member->eval_handler;
    if (handler != EVAL_HANDLER::eval_element_read_named && handler != EVAL_HANDLER::eval_element_read) return false;
    PASS mode;
    OBJECT* found = element_of_member(member, context, mode);
    if (found == nullptr || mode != PASS::LINK_RESULT) return false;
    element = CALL_ARG(found, mode, false);
    return true;
}

bool is_named_element_read(TREE_NODE* member) {
    // An operator node: the word readers tell it from a leaf by that.
    if (member == nullptr || !member->has_op(NODE_OP::MEMBER) || !member->is_operator() ||
        member->bracket_kind != BRACKET_KIND::PLAIN)
        return false;
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(member);
    if (handler == EVAL_HANDLER::eval_member) handler = member_handler_of(member);
    return handler == EVAL_HANDLER::eval_element_read_named;
}

bool may_read_sequence_element(TREE_NODE* member) {
    const OBJECT* receiver = declared_variable_object(member->left->definition);
    if (receiver == nullptr || !is_typed_letter(receiver->type) || is_link_letter(receiver->type)) return true;
    switch (receiver->type) {
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::LIST: return true;
    default: return false;
    }
}

namespace {

// The value of a named index that is an int variable, or an alias of an
// int (a walk's loop variable), holding a small canonical number of at
// least 0; -1 for every other.
[[gnu::always_inline]] inline long long usual_variable_index(const TREE_NODE* argument) {
    OBJECT* object = named_variable_object(argument);
    if (object == nullptr) return -1;
    if (object->type != TYPE_LETTER::INT) {
        // One step of the alias chain, which must end there.
        if (!is_alias_letter(object->type)) return -1;
        object = object->data.target;
        if (!is_either_case_of(object->type, TYPE_LETTER::INT)) return -1;
    }
    if (!object->has_int_payload()) return -1;
    long long value;
    return object->int_small_index(value) ? value : -1;
}

// A neighbour's index, `v + k` or `v - k` with v such a variable and k an
// int literal of a machine word, as word arithmetic computes it; -1 for
// every other node. The named form holds only variables, int literals and
// word arithmetic of them (is_word_operand), so the node's operator and
// kind tell them apart.
[[gnu::always_inline]] inline long long neighbour_index(const TREE_NODE* argument) {
    NODE_OP op = argument->op;
    if ((op != NODE_OP::PLUS && op != NODE_OP::MINUS) || argument_cache_depth(argument) != 0) return -1;
    const TREE_NODE* variable = argument->left;
    const TREE_NODE* literal = argument->right;
    long long step;
    if (variable->text == nullptr || !literal->number_node || argument_cache_depth(variable) != 0 ||
        argument_cache_depth(literal) != 0 || !literal->number_value->digits().word_value(step) || step < INT32_MIN ||
        step > INT32_MAX)
        return -1;
    long long value = usual_variable_index(variable);
    if (value < 0) return -1;
    value = op == NODE_OP::PLUS ? value + step : value - step;
    return value >= 0 ? value : -1;
}

// The slot of the usual named index: an int variable, or an alias of an
// int (a walk's loop variable), holding a small canonical number of at
// least 0, inside `length` places counted from the first; -1 for every
// other index, which the whole way reads.
[[gnu::always_inline]] inline long long usual_index(const TREE_NODE* argument, int length) {
    if (argument->text == nullptr) return -1;
    long long value = usual_variable_index(argument);
    return value < length ? value : -1;
}

// usual_index, or such a variable's neighbour (neighbour_index).
[[gnu::always_inline]] inline long long usual_or_neighbour_index(const TREE_NODE* argument, int length) {
    long long value = argument->text != nullptr ? usual_variable_index(argument) : neighbour_index(argument);
    return value < length ? value : -1;
}

// The slot that a usual read addresses: its row and its place there; no
// row to decline.
struct USUAL_SLOT {
    ELEMENT_ROW* row = nullptr;
    std::size_t place = 0;
};

/*
 * The usual read of named_element_int made whole, with nothing out of line:
 * `get` on a variable declared as an array or an array2, every index one
 * that INDEX reads, no watched frame held. No row where any part differs, for the
 * whole way to read, which then decides as if this had not looked: it
 * changes nothing.
 */
template <long long (*INDEX)(const TREE_NODE*, int)>
[[gnu::always_inline]] inline USUAL_SLOT table_slot(TREE_NODE* member) {
    OBJECT* target = declared_variable_object(member->left->definition);
    if (target == nullptr || watched_frames_held != 0 || target->data.word == nullptr) return {};
    TREE_NODE* call = member->right;
    if (call->element_form != ELEMENT_FORM::GET) return {};
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    if (target->type == TYPE_LETTER::ARRAY) {
        ARRAY* array = target->data.array;
        long long index = nodes->count == 1 ? INDEX(nodes->head->node, array->size()) : -1;
        if (index < 0) return {};
        return {&array->row(), static_cast<std::size_t>(index)};
    }
    if (target->type != TYPE_LETTER::ARRAY2 || nodes->count != 2) return {};
    ARRAY2* table = target->data.array2;
    long long row = INDEX(nodes->head->node, table->row_count());
    if (row < 0) return {};
    long long column = INDEX(nodes->head->next->node, table->column_count());
    if (column < 0) return {};
    return {&table->row(), table->place_inside(static_cast<int>(row), static_cast<int>(column))};
}

[[gnu::always_inline]] inline USUAL_SLOT usual_table_slot(TREE_NODE* member) { return table_slot<usual_index>(member); }

// The same where an index may also be a neighbour of a variable (`t.get(i
// - 1, j)`, the reads of a table built from its own earlier cells): asked
// by the whole way, so that the usual read stays as short as it was.
[[gnu::always_inline]] inline USUAL_SLOT neighbour_table_slot(TREE_NODE* member) {
    return table_slot<usual_or_neighbour_index>(member);
}

// The element in a usual slot that is an int with a value, made an object
// where its slot keeps it; null for every other element and for none.
[[gnu::always_inline]] inline const OBJECT* usual_slot_int(const USUAL_SLOT& slot) {
    ELEMENT_WORD word = slot.row->word(slot.place);
    if (word == 0 || (is_inline_element(word) && inline_kind(word) != INLINE_KIND::INT)) return nullptr;
    OBJECT* element = slot.row->element(slot.place);
    return holds_plain_int(element) ? element : nullptr;
}

// The number that named_element_int reads an int kept in a word (its
// slot's or its object's) into.
BIG_INT read_number;

// named_element_int the whole way.
[[gnu::noinline]] const BIG_INT* named_element_int_whole(TREE_NODE* member);

// The number of an int element in a neighbour's slot (neighbour_table_slot);
// null for every other read. Out of line: the whole way's other reads keep
// the frame they had.
[[gnu::noinline]] const BIG_INT* neighbour_number(TREE_NODE* member);

// The number of the element in a slot that is an int with a value; null
// for every other element and for none. An int kept in the slot's word is
// read without making the element an object, which would cost the slot's
// one word its object and number.
[[gnu::always_inline]] inline const BIG_INT* slot_number(const USUAL_SLOT& slot) {
    ELEMENT_WORD word = slot.row->word(slot.place);
    if (is_inline_element(word) && inline_kind(word) == INLINE_KIND::INT) {
        read_number.set_machine_value(inline_int(word));
        return &read_number;
    }
    const OBJECT* element = usual_slot_int(slot);
    return element != nullptr ? &element->int_number(read_number) : nullptr;
}

}  // namespace

const BIG_INT* named_element_int(TREE_NODE* member) {
    // A node rebound to the general way holds no collection.
    if (member->eval_handler == EVAL_HANDLER::eval_member_general) return nullptr;
    USUAL_SLOT slot = usual_table_slot(member);
    return slot.row != nullptr ? slot_number(slot) : named_element_int_whole(member);
}

bool named_element_word(TREE_NODE* member, long long& value) {
    if (member->eval_handler == EVAL_HANDLER::eval_member_general) return false;
    USUAL_SLOT slot = usual_table_slot(member);
    if (slot.row != nullptr) {
        ELEMENT_WORD word = slot.row->word(slot.place);
        if (is_inline_element(word) && inline_kind(word) == INLINE_KIND::INT) {
            value = inline_int(word);
            return true;
        }
        const OBJECT* element = usual_slot_int(slot);
        return element != nullptr && element->int_word_value(value);
    }
    const BIG_INT* number = named_element_int_whole(member);
    return number != nullptr && number->word_value(value);
}

namespace {

const BIG_INT* neighbour_number(TREE_NODE* member) {
    USUAL_SLOT slot = neighbour_table_slot(member);
    return slot.row != nullptr ? slot_number(slot) : nullptr;
}

// named_element of a receiver variable that is a link, for
// named_element_int_whole: what named_element asks first, then the
// collection behind the link.
[[gnu::noinline]] OBJECT* linked_named_element(TREE_NODE* member, OBJECT* link) {
    if (!element_nodes_idle(member)) return nullptr;
    PASS mode;
    return named_element_behind_link(member, link, mode, no_context);
}

const BIG_INT* named_element_int_whole(TREE_NODE* member) {
    OBJECT* target = declared_variable_object(member->left->definition);
    if (target == nullptr) return nullptr;
    // A variable declared as an array or an array2, the usual receiver,
    // has its letter at once.
    TYPE_LETTER letter = target->type;
    bool table = letter == TYPE_LETTER::ARRAY || letter == TYPE_LETTER::ARRAY2;
    if (table) {
        if (const BIG_INT* number = neighbour_number(member)) return number;
    } else {
        letter = lower_letter(letter);
        table = letter == TYPE_LETTER::ARRAY || letter == TYPE_LETTER::ARRAY2;
    }
    OBJECT* element;
    if (table) {
        // What named_element asks first, in its order.
        if (!element_nodes_idle(member) || target->data.word == nullptr) return nullptr;
        ELEMENT_FORM form = member->right->element_form;
        if (form == ELEMENT_FORM::LINK &&
            !may_change(CALL_ARG(target, variable_pass_mode(member->left->definition, target), false)))
            return nullptr;
        element = named_table_element(target, letter, member->right->left->argument_nodes(), origin_of(form));
    } else if (letter == TYPE_LETTER::LIST) {
        PASS mode;
        element = named_element(member, mode, no_context);
    } else if (is_link_letter(letter)) {
        element = linked_named_element(member, target);
    } else {
        return nullptr;
    }
    return element != nullptr && holds_plain_int(element) ? &element->int_number(read_number) : nullptr;
}

}  // namespace

const OBJECT* member_element_int(TREE_NODE* member, const CALL_ARG& context) {
    // A member variable, the usual one, is read without the mode it would be
    // handed on in.
    if (member != nullptr && member->eval_handler == EVAL_HANDLER::eval_member_named)
        return member_int_in_place(member, context);
    // The usual element read is read whole first (usual_table_slot).
    if (member != nullptr && member->eval_handler == EVAL_HANDLER::eval_element_read_named) {
        USUAL_SLOT slot = usual_table_slot(member);
        if (slot.row != nullptr) {
            if (const OBJECT* element = usual_slot_int(slot)) return element;
        }
    }
    // An int is no link.
    PASS mode;
    OBJECT* element = element_or_link_of_member(member, context, mode);
    return element != nullptr && holds_plain_int(element) ? element : nullptr;
}

namespace {

// The truth of an element that is a bool with a value, in `truth`; false
// for every other element and for none.
bool element_truth(const OBJECT* element, bool& truth) {
    if (element == nullptr || lower_letter(element->type) != TYPE_LETTER::BOOL || element->data.word == nullptr)
        return false;
    int16_t value = element->bool_value();
    if (value != 0 && value != 1) return false;
    truth = value != 0;
    return true;
}

// member_element_truth the whole way.
[[gnu::noinline]] bool member_element_truth_whole(TREE_NODE* member, const CALL_ARG& context, bool& truth) {
    if (member != nullptr && member->eval_handler == EVAL_HANDLER::eval_key_defined)
        return argument_cache_depth(member) == 0 && key_presence(member, context, truth);
    // A bool is no link.
    PASS mode;
    return element_truth(element_or_link_of_member(member, context, mode), truth);
}

}  // namespace

bool member_element_truth(TREE_NODE* member, const CALL_ARG& context, bool& truth) {
    // The usual read is read whole first (usual_table_slot).
    if (member != nullptr && member->eval_handler == EVAL_HANDLER::eval_element_read_named) {
        USUAL_SLOT slot = usual_table_slot(member);
        if (slot.row != nullptr) {
            ELEMENT_WORD word = slot.row->word(slot.place);
            if (inline_truth(word, truth)) return true;
            if (!is_inline_element(word) && element_truth(element_object(word), truth)) return true;
        }
    }
    return member_element_truth_whole(member, context, truth);
}

bool element_appended(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST& values) {
    PASS mode;
    OBJECT* element = element_of_member(member, context, mode);
    if (element == nullptr) return false;
    // What the handler appends; a refusal is left to it to report.
    ASSIGN how = mode == PASS::LINK_RESULT ? ASSIGN::ALIAS : ASSIGN::REFERENCE_OR_VALUE;
    return values.append(element, how, false, false) == nullptr;
}

namespace {

// Whether the node is a variable whose handler is, or will be bound as,
// eval_variable; with `named` also a variable of the running code, no
// member of a type.
bool is_variable_node(const TREE_NODE* node, bool named) {
    if (node == nullptr || node->definition == nullptr || settled_eval_handler(node) != EVAL_HANDLER::eval_variable)
        return false;
    return !named || node->definition->member_index() < 0;
}

// Whether the argument node of an element access is read as a named index:
// a variable of the running code, or a literal number or arithmetic that
// word arithmetic computes (no str, no call, no power).
bool is_named_index(const TREE_NODE* node) {
    if (is_variable_node(node, true)) return true;
    return node != nullptr && node->text == nullptr && is_word_operand(node);
}

// Whether, of the nodes of an element access (a member node, its receiver,
// its call and the call's argument nodes), only the member node and the
// call's argument node may hold argument frames: the others have no number
// from the analysis. Asked once, when the access is bound to a named form.
bool frames_only_at_call(const TREE_NODE* member) {
    const TREE_NODE* call = member->right;
    if (member->left->cache_number >= 0 || call->cache_number >= 0) return false;
    for (const NODE_LIST_CELL* cell = argument_nodes_of(call->left)->head; cell != nullptr; cell = cell->next) {
        if (cell->node != call->left && cell->node->cache_number >= 0) return false;
    }
    return true;
}

// The nodes of a named form that may hold frames (frames_only_at_call),
// watched from its binding on.
void watch_element_nodes(const TREE_NODE* member) {
    watch_argument_cache(member);
    watch_argument_cache(member->right->left);
}

}  // namespace

TREE_NODE::EVAL_HANDLER member_handler_of(TREE_NODE* member) {
    TREE_NODE::EVAL_HANDLER general = EVAL_HANDLER::eval_member_general;
    TREE_NODE* call = member->right;
    TREE_NODE* receiver = member->left;
    if (fast_paths_on && member->has_op(NODE_OP::MEMBER) && receiver != nullptr && call != nullptr &&
        call->is_plain_name() && !call->module_qualified && call->bracket_kind == BRACKET_KIND::PLAIN)
        return EVAL_HANDLER::eval_member_named;
    if (!fast_paths_on || !member->has_op(NODE_OP::MEMBER) || receiver == nullptr || call == nullptr ||
        !call->is_call() || call->module_qualified || call->left == nullptr ||
        call->bracket_kind != BRACKET_KIND::PLAIN)
        return general;
    ELEMENT_FORM form = form_of_name(call->text);
    const FIXED_NODE_LIST* nodes = argument_nodes_of(call->left);
    call->element_form = form;
    if (form == ELEMENT_FORM::DEF)
        return nodes->count == 1 && is_variable_node(receiver, false) ? EVAL_HANDLER::eval_key_defined : general;
    if (!reads_element(form) || nodes->count < 1 || nodes->count > 2) return general;
    bool named = is_variable_node(receiver, true);
    for (const NODE_LIST_CELL* cell = nodes->head; cell != nullptr && named; cell = cell->next)
        named = is_named_index(cell->node);
    if (named && frames_only_at_call(member)) {
        watch_element_nodes(member);
        return EVAL_HANDLER::eval_element_read_named;
    }
    bool read_receiver = is_variable_node(receiver, false) || receiver->has_op(NODE_OP::MEMBER);
    return read_receiver ? EVAL_HANDLER::eval_element_read : general;
}

bool element_read_into(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, RESULT_LIST& values) {
    PASS mode;
    OBJECT* element = element_in_place(call, receiver, context, mode);
    if (element == nullptr) return false;
    // What the handler appends; a refusal is left to it to report.
    ASSIGN how = mode == PASS::LINK_RESULT ? ASSIGN::ALIAS : ASSIGN::REFERENCE_OR_VALUE;
    return values.append(element, how, false, false) == nullptr;
}

OBJECT* end_element_in_place(TREE_NODE* member, const CALL_ARG& context) {
    if (!fast_paths_on || member->op != NODE_OP::MEMBER || member->eval_handler != EVAL_HANDLER::eval_member_general ||
        argument_cache_depth(member) != 0)
        return nullptr;
    TREE_NODE* call = member->right;
    if (call == nullptr || !call->is_call() || call->module_qualified || !written_without_values(call)) return nullptr;
    const char* name = call->text;
    bool last = name[0] == 'G';
    // The four letters and the end tested at once, without a call.
    if ((name[0] != 'g' && !last) || name[1] != 'e' || name[2] != 't' || name[3] != '0' || name[4] != '\0')
        return nullptr;
    CALL_ARG holder;
    if (!variable_or_member_in_place(member->left, context, holder)) return nullptr;
    OBJECT* list = holder.object->follow_alias_chain();
    if (list->type != TYPE_LETTER::LIST || list->data.word == nullptr || list->data.list->count == 0) return nullptr;
    OBJECT* element = last ? list->data.list->last() : list->data.list->first();
    switch (lower_letter(element->type)) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::STR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::BOOL: return element;
    default: return nullptr;
    }
}

ELEMENT_FORM element_store_form(TREE_NODE* statement) {
    TREE_NODE* call = statement->right;
    if (!statement->has_op(NODE_OP::MEMBER) || call == nullptr || !call->is_call() || call->module_qualified ||
        call->left == nullptr)
        return ELEMENT_FORM::NONE;
    ELEMENT_FORM form = form_of_name(call->text);
    int count = argument_nodes_of(call->left)->count;
    switch (form) {
    case ELEMENT_FORM::SET:
    case ELEMENT_FORM::SET_FROM_END: return count == 2 || count == 3 ? form : ELEMENT_FORM::NONE;
    case ELEMENT_FORM::INS: return count == 1 ? form : ELEMENT_FORM::NONE;
    default: return ELEMENT_FORM::NONE;
    }
}

namespace {

// The receiver of an element store of a bound form, when its values let
// the store be made here: a variable holding a value of its own that the
// statement may change, with no running call's values left on the nodes.
// Null to decline.
OBJECT* store_target(TREE_NODE* statement, const CALL_ARG& context) {
    TREE_NODE* call = statement->right;
    if (argument_cache_depth(statement) != 0 || argument_cache_depth(call) != 0 ||
        argument_cache_depth(call->left) != 0)
        return nullptr;
    CALL_ARG receiver;
    if (!direct_variable_arg(statement->left, receiver, context)) return nullptr;
    OBJECT* target = receiver.object;
    if (target->data.word == nullptr || is_link_letter(target->type) || !may_change(receiver)) return nullptr;
    return target;
}

}  // namespace

bool element_set_in_place(TREE_NODE* statement, INDEX_FROM from, const CALL_ARG& context) {
    OBJECT* target = store_target(statement, context);
    return target != nullptr &&
           stored_into_slot<ANY_ARGUMENTS>(target, statement->right->left->argument_nodes(), from, context);
}

bool element_store_by_names(TREE_NODE* statement) {
    if (!is_variable_node(statement->left, true)) return false;
    const FIXED_NODE_LIST* nodes = argument_nodes_of(statement->right->left);
    for (const NODE_LIST_CELL* cell = nodes->head; cell != nullptr && cell->next != nullptr; cell = cell->next) {
        if (!is_named_index(cell->node)) return false;
    }
    if (!frames_only_at_call(statement)) return false;
    watch_element_nodes(statement);
    return true;
}

namespace {

// The usual receiver of element_set_by_names: a variable declared as an
// array that the statement may change, while no watched frame is held.
// Null where it differs.
[[gnu::always_inline]] inline ARRAY* usual_store_array(TREE_NODE* statement) {
    TREE_NODE* declaration = statement->left->definition;
    OBJECT* target = declared_variable_object(declaration);
    if (target == nullptr || target->type != TYPE_LETTER::ARRAY || watched_frames_held != 0 ||
        target->data.word == nullptr || !may_change(CALL_ARG(target, variable_pass_mode(declaration, target), false)))
        return nullptr;
    return target->data.array;
}

// The word that keeps the value of a value node that is an int literal
// or a plain variable (through its aliases) as an element; 0 for every
// other node and value. A literal with fraction digits is a real, which no
// word keeps: its digits alone are another number. Asked only by the store
// of a value that is no truth, which is out of line itself.
[[gnu::always_inline]] inline ELEMENT_WORD kept_leaf_word(TREE_NODE* value, const CALL_ARG& context) {
    if (value->number_node)
        return value->number_value->scale == 0 ? inline_number_word(value->number_value->digits()) : 0;
    if (value->eval_handler != EVAL_HANDLER::eval_variable) return 0;
    OBJECT* variable = declared_node_object(value, value->definition, context);
    return variable != nullptr ? inline_word_of(variable->follow_alias_chain()) : 0;
}

/*
 * The usual store of all: a value that a slot keeps in its word (`kept`:
 * a truth, a number of one limb written or held by a plain variable, or
 * word arithmetic giving one) into a usual receiver at the usual index
 * (usual_index), a slot that keeps its element in its word or has none.
 * Nothing is made or freed, no object of the slot can be the source, and
 * nothing is called. False, with nothing done, where any part differs.
 */
[[gnu::always_inline]] inline bool usual_kept_store(TREE_NODE* statement, const FIXED_NODE_LIST* nodes,
                                                    ELEMENT_WORD kept) {
    ARRAY* array = usual_store_array(statement);
    if (array == nullptr) return false;
    long long index = usual_index(nodes->head->node, array->size());
    return index >= 0 && array->row().set_kept(static_cast<std::size_t>(index), kept);
}

/*
 * The usual store whose value is an object read in place (stored_scalar)
 * into the slot's element: declined, with nothing done, as
 * usual_kept_store declines.
 */
template <class ARGUMENTS>
[[gnu::always_inline]] inline bool usual_array_store(TREE_NODE* statement, const CALL_ARG& context) {
    ARRAY* array = usual_store_array(statement);
    if (array == nullptr) return false;
    const FIXED_NODE_LIST* nodes = statement->right->left->argument_nodes();
    if (nodes->count != 2) return false;
    long long index = usual_index(nodes->head->node, array->size());
    if (index < 0) return false;
    OBJECT* source = stored_scalar<ARGUMENTS>(nodes->head->next->node, context);
    // An alias of the slot's own element: the element is rebuilt from
    // itself, which only the handler's way does safely.
    if (source == nullptr || object_word(source) == array->word_inside(static_cast<int>(index))) return false;
    array->set_scalar_inside(static_cast<int>(index), source);
    return true;
}

/*
 * The usual store into an array2 (three argument nodes): the value that a
 * cell keeps in its word, as usual_kept_store takes it (a truth, a number
 * of one limb written or held by a plain variable, or with word values word
 * arithmetic giving one), into a variable declared as an array2 that the
 * statement may change, at a row and a column that are usual indexes, a
 * cell that keeps its element in its word or has none. False, with
 * nothing done, where any part differs.
 */
template <class ARGUMENTS>
[[gnu::noinline]] bool usual_table_store(TREE_NODE* statement, const FIXED_NODE_LIST* nodes, const CALL_ARG& context) {
    TREE_NODE* value = nodes->head->next->next->node;
    ELEMENT_WORD kept = kept_value_word<ARGUMENTS>(value);
    if constexpr (!ARGUMENTS::word_values) {
        if (kept == 0) kept = kept_leaf_word(value, context);
    }
    if (kept == 0) return false;
    TREE_NODE* declaration = statement->left->definition;
    OBJECT* target = declared_variable_object(declaration);
    if (target == nullptr || target->type != TYPE_LETTER::ARRAY2 || watched_frames_held != 0 ||
        target->data.word == nullptr || !may_change(CALL_ARG(target, variable_pass_mode(declaration, target), false)))
        return false;
    ARRAY2* table = target->data.array2;
    long long row = usual_index(nodes->head->node, table->row_count());
    if (row < 0) return false;
    long long column = usual_index(nodes->head->next->node, table->column_count());
    return column >= 0 &&
           table->row().set_kept(table->place_inside(static_cast<int>(row), static_cast<int>(column)), kept);
}

// element_set_by_names the whole way.
template <class ARGUMENTS>
[[gnu::noinline]] bool element_set_by_names_whole(TREE_NODE* statement, const CALL_ARG& context) {
    if (!element_nodes_idle(statement)) return false;
    TREE_NODE* declaration = statement->left->definition;
    OBJECT* target = declared_variable_object(declaration);
    // A link is no collection: stored_into_slot declines it by its letter.
    if (target == nullptr || target->data.word == nullptr ||
        !may_change(CALL_ARG(target, variable_pass_mode(declaration, target), false)))
        return false;
    return stored_into_slot<ARGUMENTS>(target, statement->right->left->argument_nodes(), INDEX_FROM::START, context);
}

// element_set_by_names past the kept store, the general way last. Out of
// line: the kept store then saves no registers.
template <class ARGUMENTS>
[[gnu::noinline]] void element_set_by_names_rest(TREE_NODE* statement, const CALL_ARG& context,
                                                 GENERAL_STATEMENT general) {
    const FIXED_NODE_LIST* nodes = statement->right->left->argument_nodes();
    if (nodes->count == 3 && usual_table_store<ARGUMENTS>(statement, nodes, context)) return;
    if (!usual_array_store<ARGUMENTS>(statement, context) && !element_set_by_names_whole<ARGUMENTS>(statement, context))
        general(statement, context);
}

// element_set_by_names of a value that is no truth: a number literal or a
// variable is kept in the slot's word where it can be.
[[gnu::noinline]] void leaf_set_by_names(TREE_NODE* statement, const FIXED_NODE_LIST* nodes, const CALL_ARG& context,
                                         GENERAL_STATEMENT general) {
    ELEMENT_WORD kept = kept_leaf_word(nodes->head->next->node, context);
    if (kept != 0 && usual_kept_store(statement, nodes, kept)) return;
    element_set_by_names_rest<NAMED_ARGUMENTS>(statement, context, general);
}

}  // namespace

void element_set_by_names(TREE_NODE* statement, const CALL_ARG& context, GENERAL_STATEMENT general) {
    const FIXED_NODE_LIST* nodes = statement->right->left->argument_nodes();
    if (nodes->count == 2) {
        ELEMENT_WORD kept = kept_value_word<NAMED_ARGUMENTS>(nodes->head->next->node);
        if (kept == 0) return leaf_set_by_names(statement, nodes, context, general);
        if (usual_kept_store(statement, nodes, kept)) return;
    }
    element_set_by_names_rest<NAMED_ARGUMENTS>(statement, context, general);
}

bool element_store_value_is_word(TREE_NODE* statement) {
    TREE_NODE* value = argument_nodes_of(statement->right->left)->last()->node;
    return !is_word_leaf(value) && is_word_operand(value);
}

void element_word_set_by_names(TREE_NODE* statement, const CALL_ARG& context, GENERAL_STATEMENT general) {
    const FIXED_NODE_LIST* nodes = statement->right->left->argument_nodes();
    if (nodes->count == 2) {
        ELEMENT_WORD kept = kept_value_word<WORD_VALUE_ARGUMENTS>(nodes->head->next->node);
        if (kept != 0 && usual_kept_store(statement, nodes, kept)) return;
    }
    element_set_by_names_rest<WORD_VALUE_ARGUMENTS>(statement, context, general);
}

bool key_inserted_in_place(TREE_NODE* statement, const CALL_ARG& context) {
    OBJECT* target = store_target(statement, context);
    return target != nullptr && inserted_into_set(target, statement->right->left->argument_nodes(), context);
}
