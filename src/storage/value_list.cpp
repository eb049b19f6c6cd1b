#include "storage/value_list.h"

#include "base/fast_paths.h"
#include "base/run_scoped.h"
#include "object/held_value.h"

#include <cassert>
#include <memory>
#include <new>

#include "base/str_data.h"
#include "number/big_int.h"
#include "storage/message_buffer.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"
#include "storage/scope_flag.h"
#include "object/element_services.h"

namespace {

RUN_SCOPED<MESSAGE_BUFFER> index_message;

void delete_node(void* item) { delete static_cast<VALUE_LIST_NODE*>(item); }
void delete_keyed_node(void* item) { delete KEYED_LIST_NODE::of(static_cast<VALUE_LIST_NODE*>(item)); }

// An object whose destruction reaches nothing else: a number or a text
// that nothing links to, or an `any` without value (a set's entry value).
bool is_plain_leaf(const OBJECT& object) {
    TYPE_LETTER letter = lower_letter(object.type);
    bool leaf = object.type == TYPE_LETTER::ANY || letter == TYPE_LETTER::INT || letter == TYPE_LETTER::STR;
    return leaf && !object.has_referrers();
}

// A node of a plain list whose value is a number that nothing links to, or
// an entry of a hash bucket whose key and value are plain leaves: its
// destruction reaches nothing else, so it needs no place in the queue (a
// hash of a million such entries would otherwise queue a million parts
// while it is freed).
bool dies_alone(const VALUE_LIST_NODE* node, bool keyed) {
    const OBJECT& value = node->value;
    if (keyed) return is_plain_leaf(value) && is_plain_leaf(node->key());
    return lower_letter(value.type) == TYPE_LETTER::INT && !value.has_referrers();
}

// Deletes such a node. An `any` holding the number dies as a typed int
// does, by the destructor's shortest way: the number goes with it.
[[gnu::always_inline]] inline void delete_alone(VALUE_LIST_NODE* node, bool keyed) {
    if (keyed) {
        delete KEYED_LIST_NODE::of(node);
        return;
    }
    // A number in its word that no listener waits on leaves the destructor
    // nothing to end: the block goes back without its call.
    const OBJECT& value = node->value;
    if (fast_paths_on && value.int_in_word() && value.links == nullptr && death_listeners == 0) {
        VALUE_LIST_NODE::operator delete(node, sizeof(VALUE_LIST_NODE));
        return;
    }
    node->value.type = TYPE_LETTER::INT;
    delete node;
}

// Deletes a detached chain of nodes from the head on.
template <bool KEYED>
void delete_chain(void* item) {
    for (auto* node = static_cast<VALUE_LIST_NODE*>(item); node != nullptr;) {
        VALUE_LIST_NODE* next = node->next;
        if (dies_alone(node, KEYED)) {
            delete_alone(node, KEYED);
        } else if (KEYED) {
            delete_keyed_node(node);
        } else {
            delete_node(node);
        }
        node = next;
    }
}

void join_chains(void* last, void* first) {
    static_cast<VALUE_LIST_NODE*>(last)->next = static_cast<VALUE_LIST_NODE*>(first);
}

const RELEASE_CHAIN_KIND plain_chain{delete_chain<false>, join_chains};
const RELEASE_CHAIN_KIND keyed_chain{delete_chain<true>, join_chains};

// A scalar whose payload a new element may take over as it stands: a
// number, a text, a character, a real or a truth, typed or in an `any`,
// which is no link to follow.
bool is_plain_scalar_letter(const OBJECT* source) {
    switch (lower_letter(source->type)) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::STR:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::BOOL: return true;
    default: return false;
    }
}

}  // namespace

// The usual element that a list takes over, a scalar temporary: the new
// `any` takes the payload as OBJECT::steal_payload hands it over, without
// the general binding's tests of the source.
VALUE_LIST_NODE* VALUE_LIST::new_taken_scalar_node(OBJECT* source) {
    auto* node = new VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
    OBJECT& value = node->value;
    source->note_proof_change();
    value.type = upper_letter(source->type);
    value.data = source->data;
    source->data.word = nullptr;
    return node;
}

// A text kept in a list, as a rule, stays as it is: a fitted block holds a
// word of a dozen characters in 16 bytes instead of the 256 of the block
// rule, which a list of a million words would pay a million times.
VALUE_LIST_NODE* VALUE_LIST::kept_as_it_is(VALUE_LIST_NODE* node) {
    OBJECT& value = node->value;
    if (lower_letter(value.type) == TYPE_LETTER::STR && value.data.str != nullptr) value.data.str->text.fit();
    return node;
}

VALUE_LIST_NODE* VALUE_LIST::new_node(OBJECT* source, ASSIGN mode) {
    if (keyed) return &(new KEYED_LIST_NODE(source, mode))->node;
    return kept_as_it_is(new VALUE_LIST_NODE(source, mode));
}

void VALUE_LIST::append_taken_scalar(OBJECT* source) {
    if (keyed || !is_plain_scalar_letter(source)) {
        append(source, ASSIGN::MOVE);
        return;
    }
    link_at_tail(kept_as_it_is(new_taken_scalar_node(source)));
}

VALUE_LIST_NODE* VALUE_LIST::new_made_value_node(TYPE_LETTER letter, OBJECT::DATA payload) {
    auto* node = new VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
    node->value.type = upper_letter(letter);
    node->value.data = payload;
    return kept_as_it_is(node);
}

void VALUE_LIST::append_made_value(TYPE_LETTER letter, OBJECT::DATA payload) {
    assert(!keyed);
    link_at_tail(new_made_value_node(letter, payload));
}

void VALUE_LIST::prepend_made_value(TYPE_LETTER letter, OBJECT::DATA payload) {
    assert(!keyed);
    link_at_head(new_made_value_node(letter, payload));
}

void VALUE_LIST::append_taken_scalar_in(VALUE_LIST_NODE* node, OBJECT* source) {
    assert(!keyed && positions == nullptr && is_plain_scalar_letter(source));
    OBJECT& value = node->value;
    source->note_proof_change();
    value.type = upper_letter(source->type);
    value.data = source->data;
    source->data.word = nullptr;
    link_at_plain_tail(node);
}

void VALUE_LIST::prepend_taken_scalar(OBJECT* source) {
    if (keyed || !is_plain_scalar_letter(source)) {
        prepend(source, ASSIGN::MOVE);
        return;
    }
    link_at_head(kept_as_it_is(new_taken_scalar_node(source)));
}

namespace {

// Hands an unlinked node to the release queue, so that a deeply nested
// element does not recurse on the native stack. Out of line: the usual node
// dies alone.
[[gnu::noinline]] void release_node_later(VALUE_LIST_NODE* node, bool keyed) {
    RELEASE_BATCH batch;
    release_later(node, keyed ? delete_keyed_node : delete_node);
}

}  // namespace

// Destroys an unlinked node: at once where it dies alone, else through the
// release queue.
void VALUE_LIST::destroy(VALUE_LIST_NODE* node) {
    if (dies_alone(node, keyed)) {
        delete_alone(node, keyed);
        return;
    }
    release_node_later(node, keyed);
}

void VALUE_LIST::refuse_removal(VALUE_LIST_NODE* node) const {
    if (held_values == 0) return;
    refuse_removal_of_held(&node->value);
    if (keyed) refuse_removal_of_held(&node->key());
}

VALUE_LIST::~VALUE_LIST() { clear(); }

void VALUE_LIST::link_at_tail(VALUE_LIST_NODE* node) {
    link_at_plain_tail(node);
    if (positions != nullptr && positions->known() == count - 1) positions->extend(node);
}

void VALUE_LIST::link_at_head(VALUE_LIST_NODE* node) {
    copy_proof.note_new_part();
    node->previous = nullptr;
    node->next = head;
    if (head != nullptr) {
        head->previous = node;
    } else {
        tail = node;
    }
    head = node;
    ++count;
    if (cursor_index >= 0) ++cursor_index;
    if (positions != nullptr) (void)positions->add_first(node);  // false: the index was emptied
}

namespace {

// Whether the new element that the mode makes of the source is a copy of a
// number that nothing links to, held by the element's `any`: every element
// of a list of numbers that is copied. Such a copy sets no copy mark, as
// the source has no side record, and the nesting has room for it.
// The caller sees to the room of the copy's nesting.
bool copies_as_number(const OBJECT* source, ASSIGN mode) {
    if (lower_letter(source->type) != TYPE_LETTER::INT || source->links != nullptr || !source->has_int_payload())
        return false;
    switch (mode) {
    case ASSIGN::LOOP_VALUE:
    case ASSIGN::VALUE:
    case ASSIGN::REFERENCE_OR_VALUE: return true;
    default: return false;
    }
}

}  // namespace

void VALUE_LIST::append(OBJECT* source, ASSIGN mode) {
    NESTING_GUARD guard;
    if (!keyed && copies_as_number(source, mode) && NESTING_GUARD::has_room(1)) {
        link_at_tail(new_int_node(source));
        return;
    }
    link_at_tail(new_node(source, mode));
}

void VALUE_LIST::append_copies_of(VALUE_LIST* source) {
    for (VALUE_LIST_NODE& node : *source) {
        // A number element needs the two levels that append and its copy
        // would take, without the guard of its own.
        if (!keyed && copies_as_number(&node.value, ASSIGN::REFERENCE_OR_VALUE) && NESTING_GUARD::has_room(2))
            link_at_tail(new_int_node(&node.value));
        else
            append(&node.value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

OBJECT* VALUE_LIST::append_empty() {
    if (keyed) {
        link_at_tail(&(new KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY{}))->node);
    } else {
        link_at_tail(new VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{}));
    }
    return &tail->value;
}

VALUE_LIST_NODE* VALUE_LIST::new_int_node(const OBJECT* source) {
    if (source->int_in_word()) return new_word_node(source->data);
    long long word;
    if (source->int_payload()->word_value(word) && OBJECT::fits_int_word(word))
        return new_word_node(OBJECT::int_word_data(word));
    return new_int_node(*source->int_payload());
}

// A node whose number lives in its word: one block.
VALUE_LIST_NODE* VALUE_LIST::new_word_node(OBJECT::DATA word) {
    if (!keyed) return new_plain_word_node(word);
    VALUE_LIST_NODE* node = &(new KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY{}))->node;
    node->value.type = held_letter(TYPE_LETTER::INT);
    node->value.data = word;
    return node;
}

VALUE_LIST_NODE* VALUE_LIST::new_int_node(const BIG_INT& number) {
    long long word;
    if (number.word_value(word) && OBJECT::fits_int_word(word)) return new_word_node(OBJECT::int_word_data(word));
    if (keyed) {
        std::unique_ptr<BIG_INT> value(new BIG_INT());
        value->copy_from(number);
        VALUE_LIST_NODE* node = &(new KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY{}))->node;
        node->value.type = held_letter(TYPE_LETTER::INT);
        node->value.set_int_payload(value.release());
        return node;
    }
    // The node and its number side by side: a read of the element by
    // position reaches both with one miss. Each dies on its own as usual.
    void* places[2];
    small_pool_take_together({sizeof(VALUE_LIST_NODE), sizeof(BIG_INT)}, places);
    void* node_place = places[0];
    BIG_INT* value = ::new (places[1]) BIG_INT();
    try {
        value->copy_from(number);
    } catch (...) {
        delete value;
        small_pool_give(node_place, sizeof(VALUE_LIST_NODE));
        throw;
    }
    VALUE_LIST_NODE* node = ::new (node_place) VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
    node->value.type = held_letter(TYPE_LETTER::INT);
    node->value.set_int_payload(value);
    return node;
}

void VALUE_LIST::append_int(const BIG_INT& number) { link_at_tail(new_int_node(number)); }

void VALUE_LIST::prepend_int(const BIG_INT& number) { link_at_head(new_int_node(number)); }

void VALUE_LIST::append_int_past_word(const OBJECT* source) { link_at_tail(new_int_node(source)); }

void VALUE_LIST::prepend_int(const OBJECT* source) { link_at_head(new_int_node(source)); }

void VALUE_LIST::append_int(long long word) { link_at_tail(new_int_node(word)); }

void VALUE_LIST::prepend_int(long long word) { link_at_head(new_int_node(word)); }

VALUE_LIST_NODE* VALUE_LIST::new_int_node(long long word) {
    if (OBJECT::fits_int_word(word)) return new_word_node(OBJECT::int_word_data(word));
    BIG_INT number;
    number.set_machine_value(word);
    return new_int_node(number);
}

// The chain of all nodes, head first; the list is left empty.
VALUE_LIST_NODE* VALUE_LIST::detach_nodes() {
    assert(!keyed);
    VALUE_LIST_NODE* first = head;
    forget_nodes();
    return first;
}

void VALUE_LIST::forget_nodes() {
    head = tail = nullptr;
    count = 0;
    reset_cursor();
    delete positions;
    positions = nullptr;
}

void VALUE_LIST::append_nodes_of(VALUE_LIST* other) {
    assert(!keyed && other != this);
    // Without positions to extend, the chain moves over whole, with what
    // linking its nodes one by one would leave.
    if (positions == nullptr && other->head != nullptr) {
        VALUE_LIST_NODE* last = other->tail;
        int moved = other->count;
        VALUE_LIST_NODE* first = other->detach_nodes();
        for (VALUE_LIST_NODE* node = first; node != nullptr; node = node->next) kept_as_it_is(node);
        copy_proof.note_new_part();
        first->previous = tail;
        if (tail != nullptr) {
            tail->next = first;
        } else {
            head = first;
        }
        tail = last;
        count += moved;
        return;
    }
    for (VALUE_LIST_NODE* node = other->detach_nodes(); node != nullptr;) {
        VALUE_LIST_NODE* next = node->next;
        link_at_tail(kept_as_it_is(node));
        node = next;
    }
}

void VALUE_LIST::prepend_nodes_of(VALUE_LIST* other) {
    assert(!keyed && other != this);
    for (VALUE_LIST_NODE* node = other->detach_nodes(); node != nullptr;) {
        VALUE_LIST_NODE* next = node->next;
        link_at_head(kept_as_it_is(node));
        node = next;
    }
}

void VALUE_LIST::prepend(OBJECT* source, ASSIGN mode) {
    NESTING_GUARD guard;
    link_at_head(new_node(source, mode));
}

void VALUE_LIST::append_pair(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode) {
    assert(keyed);
    NESTING_GUARD guard;
    link_at_tail(&(new KEYED_LIST_NODE(key, key_mode, value, value_mode))->node);
}

REFUSABLE<VALUE_LIST_NODE*> VALUE_LIST::node_at(int index) {
    if (index < 0 || index >= count) return {nullptr, index_message.format("unzindlislae", index, count)};
    if (index == cursor_index) return {cursor};
    if (cursor != nullptr && index == cursor_index + 1) {
        cursor = cursor->next;
        cursor_index = index;
        return {cursor};
    }
    if (cursor != nullptr && index == cursor_index - 1) {
        cursor = cursor->previous;
        cursor_index = index;
        return {cursor};
    }
    if (index == 0) {
        first();
        return {cursor};
    }
    if (index == count - 1) {
        last();
        return {cursor};
    }
    VALUE_LIST_NODE* node = walk_to(index);
    cursor = node;
    cursor_index = index;
    return {node};
}

// The node at an index inside the list by the position index, or a walk
// that extends it; short walks from the head (and hash buckets, which stay
// short) keep no index.
VALUE_LIST_NODE* VALUE_LIST::walk_to(int index) {
    constexpr int short_walk = 16;
    int known = positions != nullptr ? positions->known() : 0;
    if (index < known) return positions->node(index);
    if (keyed || index < short_walk) {
        VALUE_LIST_NODE* node = head;
        for (int i = 0; i < index; ++i) node = node->next;
        return node;
    }
    if (positions == nullptr) positions = new POSITION_INDEX;
    VALUE_LIST_NODE* node = known > 0 ? positions->node(known - 1)->next : head;
    for (;; node = node->next, ++known) {
        positions->extend(node);
        if (known == index) return node;
    }
}

void VALUE_LIST::forget_positions_from(int position) {
    if (positions != nullptr) positions->cut(position);
}

REFUSABLE<OBJECT*> VALUE_LIST::at(int index) {
    REFUSABLE<VALUE_LIST_NODE*> node = node_at(index);
    if (node.refused()) return {nullptr, node.refusal};
    return {&node.value->value};
}

const char* VALUE_LIST::set_at(int index, OBJECT* source, ASSIGN mode) {
    REFUSABLE<VALUE_LIST_NODE*> found = node_at(index);
    if (found.refused()) return found.refusal;
    VALUE_LIST_NODE* node = found.value;
    SCOPE_FLAG_GUARD as_variable(&node->value);
    return node->value.assign(source, mode);
}

const char* VALUE_LIST::insert_at(int index, OBJECT* source, ASSIGN mode) {
    if (index == count) {
        append(source, mode);
        return nullptr;
    }
    REFUSABLE<VALUE_LIST_NODE*> found = node_at(index);
    if (found.refused()) return found.refusal;
    VALUE_LIST_NODE* at_index = found.value;
    if (index == 0) {
        prepend(source, mode);
        return nullptr;
    }
    NESTING_GUARD guard;
    VALUE_LIST_NODE* node = new_node(source, mode);
    copy_proof.note_new_part();
    node->previous = at_index->previous;
    node->next = at_index;
    at_index->previous->next = node;
    at_index->previous = node;
    cursor = node;  // the cursor index stays: the new node took the position
    ++count;
    forget_positions_from(index);
    return nullptr;
}

void VALUE_LIST::remove_first() {
    if (head == nullptr) return;
    refuse_removal(head);
    if (cursor_index == 0) {
        reset_cursor();
    } else if (cursor_index > 0) {
        --cursor_index;
    }
    VALUE_LIST_NODE* node = head;
    head = node->next;
    if (head != nullptr) {
        head->previous = nullptr;
    } else {
        tail = nullptr;
    }
    --count;
    if (positions != nullptr) positions->drop_first();
    destroy(node);
}

void VALUE_LIST::remove_last() {
    if (tail == nullptr) return;
    refuse_removal(tail);
    if (cursor_index == count - 1) reset_cursor();
    VALUE_LIST_NODE* node = tail;
    tail = node->previous;
    if (tail != nullptr) {
        tail->next = nullptr;
    } else {
        head = nullptr;
    }
    --count;
    forget_positions_from(count);
    destroy(node);
}

const char* VALUE_LIST::remove_at(int index) {
    REFUSABLE<VALUE_LIST_NODE*> found = node_at(index);
    if (found.refused()) return found.refusal;
    VALUE_LIST_NODE* node = found.value;
    refuse_removal(node);
    if (index == 0) {
        remove_first();
    } else if (index == count - 1) {
        remove_last();
    } else {
        node->previous->next = node->next;
        node->next->previous = node->previous;
        cursor = node->previous;
        cursor_index = index - 1;
        --count;
        forget_positions_from(index);
        destroy(node);
    }
    return nullptr;
}

void VALUE_LIST::remove_node(VALUE_LIST_NODE* node) {
    refuse_removal(node);
    unlink_node(node);
    destroy(node);
}

void VALUE_LIST::unlink_node(VALUE_LIST_NODE* node) {
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        head = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        tail = node->previous;
    }
    if (node == cursor) reset_cursor();
    --count;
    forget_positions_from(0);  // its position is not known here
    node->previous = node->next = nullptr;
}

void VALUE_LIST::append_node(VALUE_LIST_NODE* node) {
    assert(keyed);
    link_at_tail(node);
}

VALUE_LIST_NODE* VALUE_LIST::append_key(OBJECT* key, ASSIGN key_mode) {
    assert(keyed);
    NESTING_GUARD guard;
    VALUE_LIST_NODE* node = &(new KEYED_LIST_NODE(KEYED_LIST_NODE::KEY_ONLY{}, key, key_mode))->node;
    link_at_tail(node);
    return node;
}

VALUE_LIST_NODE* VALUE_LIST::append_word_key(long long word) {
    std::unique_ptr<BIG_INT> number;
    OBJECT::DATA data;
    if (OBJECT::fits_int_word(word)) {
        data = OBJECT::int_word_data(word);
    } else {
        number.reset(new BIG_INT());
        number->set_machine_value(word);
        data = OBJECT::int_payload_data(number.get());
    }
    VALUE_LIST_NODE* node = append_made_key(TYPE_LETTER::INT, data);
    number.release();
    KEYED_LIST_NODE* entry = KEYED_LIST_NODE::of(node);
    if (keeps_key_word(word)) {
        entry->key_word_kept = KEY_WORD::KEPT;
        entry->key_word = static_cast<std::int32_t>(word);
    }
    return node;
}

VALUE_LIST_NODE* VALUE_LIST::append_text_key(const STRING& text) {
    int block_size = STRING::fitted_block_size(text.length());
    if (block_size > 0 && small_pool_room(sizeof(KEYED_LIST_NODE)) + small_pool_room(sizeof(STR_DATA)) +
                                  small_pool_room(static_cast<std::size_t>(block_size)) +
                                  small_pool_room(sizeof(BIG_INT)) <=
                              SMALL_POOL_LIMIT) {
        // The entry, its key's text record and the text side by side: a
        // look-up compares the key by reading all three. The entry's value
        // is most often a number made right after the entry: the room for
        // it goes back to the pool at once, where the next number made
        // takes it, beside the entry.
        assert(keyed);
        NESTING_GUARD guard;
        void* places[4];
        small_pool_take_together(
            {sizeof(KEYED_LIST_NODE), sizeof(STR_DATA), static_cast<std::size_t>(block_size), sizeof(BIG_INT)}, places);
        small_pool_give(places[3], sizeof(BIG_INT));
        STR_DATA* data = ::new (places[1]) STR_DATA();
        data->text.assign_fitted_at(text, static_cast<char*>(places[2]));
        KEYED_LIST_NODE* entry = ::new (places[0]) KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
        entry->key.type = held_letter(TYPE_LETTER::STR);
        entry->key.data.str = data;
        link_at_tail(&entry->node);
        return &entry->node;
    }
    std::unique_ptr<STR_DATA> data(new STR_DATA());
    data->text.assign_fitted(text);
    VALUE_LIST_NODE* node = append_made_key(TYPE_LETTER::STR, OBJECT::DATA{.str = data.get()});
    data.release();
    return node;
}

VALUE_LIST_NODE* VALUE_LIST::append_made_key(TYPE_LETTER letter, OBJECT::DATA payload) {
    assert(keyed);
    NESTING_GUARD guard;
    KEYED_LIST_NODE* entry = new KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
    entry->key.type = held_letter(letter);
    entry->key.data = payload;
    link_at_tail(&entry->node);
    return &entry->node;
}

VALUE_LIST_NODE* VALUE_LIST::find_key(OBJECT* key, bool by_reference) const {
    for (VALUE_LIST_NODE& node : *this) {
        OBJECT* candidate = &node.key();
        if (is_reference_key(candidate) != by_reference) continue;
        if (by_reference ? objects_identical(candidate, key) : objects_equal(candidate, key, true)) return &node;
    }
    return nullptr;
}

void VALUE_LIST::clear() {
    VALUE_LIST_NODE* first = head;
    VALUE_LIST_NODE* last = tail;
    forget_nodes();
    if (first == nullptr) return;
    RELEASE_BATCH batch;
    release_chain_later(first, last, keyed ? keyed_chain : plain_chain);
}

void VALUE_LIST::reset_cursor() {
    cursor_index = -1;
    cursor = nullptr;
}

bool VALUE_LIST::equals(VALUE_LIST* other) {
    if (count != other->count) return false;
    NESTING_GUARD guard;
    for (VALUE_LIST_NODE *a = head, *b = other->head; a != nullptr; a = a->next, b = b->next) {
        if (!objects_equal(&a->value, &b->value, false)) return false;
    }
    return true;
}

const char* VALUE_LIST::less(VALUE_LIST* other, bool* result) {
    NESTING_GUARD guard;
    VALUE_LIST_NODE* a = head;
    VALUE_LIST_NODE* b = other->head;
    for (;; a = a->next, b = b->next) {
        if (b == nullptr) {
            *result = false;
            return nullptr;
        }
        if (a == nullptr) {
            *result = true;
            return nullptr;
        }
        bool decided = false;
        if (const char* message = op_less(&a->value, &b->value, decided)) return message;
        if (decided) {
            *result = true;
            return nullptr;
        }
        if (const char* message = op_greater(&a->value, &b->value, decided)) return message;
        if (decided) {
            *result = false;
            return nullptr;
        }
    }
}

void VALUE_LIST::append_all(VALUE_LIST* other) {
    // Take the count first: appending a list to itself copies exactly the
    // elements it had, instead of chasing its own growing tail.
    int remaining = other->count;
    for (VALUE_LIST_NODE* node = other->head; remaining > 0; node = node->next, --remaining) {
        append(&node->value, ASSIGN::VALUE);
    }
}

void VALUE_LIST::relink(VALUE_LIST_NODE** nodes) {
    // After a sort the nodes come in an order that the memory does not
    // foresee: each is fetched a few places before it is written.
    constexpr int AHEAD = 8;
    for (int i = 0; i < count; ++i) {
        if (i + AHEAD < count) __builtin_prefetch(nodes[i + AHEAD], 1);
        nodes[i]->previous = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->next = i + 1 < count ? nodes[i + 1] : nullptr;
    }
    head = nodes[0];
    tail = nodes[count - 1];
    forget_positions_from(0);
}

void VALUE_LIST::reverse() {
    if (count < 2) return;
    reset_cursor();
    std::unique_ptr<VALUE_LIST_NODE*[]> nodes(new VALUE_LIST_NODE*[count]);
    int i = count;
    for (VALUE_LIST_NODE& node : *this) nodes[--i] = &node;
    relink(nodes.get());
}

const char* VALUE_LIST::sort(OBJECT** objects, bool ascending, VALUE_LIST_NODE** nodes) {
    reset_cursor();
    if (count < 2) return nullptr;
    std::unique_ptr<int[]> permutation(new int[count]);
    for (int i = 0; i < count; ++i) permutation[i] = i;
    const char* message = sort_objects(objects, permutation.get(), count, ascending);
    std::unique_ptr<VALUE_LIST_NODE*[]> walked;
    if (nodes == nullptr) {
        walked.reset(new VALUE_LIST_NODE*[count]);
        int i = 0;
        for (VALUE_LIST_NODE& node : *this) walked[i++] = &node;
        nodes = walked.get();
    }
    std::unique_ptr<VALUE_LIST_NODE*[]> new_order(new VALUE_LIST_NODE*[count]);
    for (int i = 0; i < count; ++i) new_order[i] = nodes[permutation[i]];
    relink(new_order.get());
    return message;
}
