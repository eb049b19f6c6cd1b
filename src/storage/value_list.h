// VALUE_LIST: the payload of `list` and `args` values and the bucket list of
// VALUE_HASH. A doubly linked list of nodes that each embed the value object;
// the nodes of a bucket list (a keyed list) embed a key object besides.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "base/chain_iterator.h"
#include "base/copy_proof.h"
#include "base/refusal.h"
#include "base/small_pool.h"
#include "object/object.h"
#include "storage/position_index.h"

/*
 * Representation
 *
 * Nodes are allocated one by one and never move, because the objects embedded
 * in them are pointed at by references and aliases. The list keeps a cursor:
 * the node last reached by position and its index. The methods resolve their
 * index arguments one after another, so consecutive positions, the first and
 * the last cost one step each instead of a walk from the head. A plain list
 * that is read far from its cursor gets a position index besides (see
 * POSITION_INDEX), made on the first such read and kept up by every change
 * of structure; short walks and hash buckets go without.
 *
 * Invariants: count is the number of nodes; head and tail are null together,
 * exactly when count is 0; a cursor index of 0 or more names the node held in
 * `cursor`, except after remove_node (see there).
 *
 * The iteration count is the last field: the number of for/For iterations over
 * the list that are running. The storage never touches it.
 */

struct VALUE_LIST_NODE {
    SMALL_POOL_ALLOCATED

    [[no_unique_address]] OBJECT value;  // the element (a hash bucket: the entry's value)
    // A hash bucket's node keeps the key index's tag of its entry here (see
    // KEY_INDEX), in bytes the value object leaves unused at its end; a
    // plain list's node leaves it alone.
    std::uint32_t index_tag = 0;
    VALUE_LIST_NODE* previous = nullptr;  // null at the head
    VALUE_LIST_NODE* next = nullptr;      // null at the tail

    VALUE_LIST_NODE(OBJECT* source, ASSIGN mode) : value(source, mode) {}
    struct EMPTY {};  // the value is an `any` without value
    explicit VALUE_LIST_NODE(EMPTY) : value(OBJECT::EMPTY_ANY{}) {}
    VALUE_LIST_NODE(const VALUE_LIST_NODE&) = delete;
    VALUE_LIST_NODE& operator=(const VALUE_LIST_NODE&) = delete;

    // The key: only a node of a keyed list has one (see KEYED_LIST_NODE).
    OBJECT& key();
    const OBJECT& key() const;
};

// What a hash entry keeps of its key's word (KEYED_LIST_NODE::key_word).
enum class KEY_WORD : std::uint8_t {
    NONE,  // nothing: the key is no usual int key of 32 bits
    KEPT,  // key_word is the word of the key
    // key_word is the word of the key, and the entry lies in the bucket that
    // the word folds to (an entry whose key was read with another text, such
    // as "05", lies in the bucket of that text)
    KEPT_IN_ITS_BUCKET,
};

// A node of a keyed list (a hash bucket): the key comes before the node, so
// it is made first and destroyed last (the value goes first). Plain lists
// carry no key at all: their nodes are smaller. In the bytes the key object
// leaves unused at its end, the hash keeps the word of the usual int key
// (word_int_key) when it fits 32 bits, so that a look-up compares the
// entry's key without reading its number, which lies elsewhere.
struct KEYED_LIST_NODE {
    SMALL_POOL_ALLOCATED

    [[no_unique_address]] OBJECT key;
    KEY_WORD key_word_kept = KEY_WORD::NONE;
    std::int32_t key_word = 0;
    VALUE_LIST_NODE node;

    KEYED_LIST_NODE(OBJECT* key_source, ASSIGN key_mode, OBJECT* value_source, ASSIGN value_mode)
        : key(key_source, key_mode), node(value_source, value_mode) {
        key.hash_key = 1;
    }
    struct KEY_ONLY {};  // the value is an `any` without value
    KEYED_LIST_NODE(KEY_ONLY, OBJECT* key_source, ASSIGN key_mode)
        : key(key_source, key_mode), node(VALUE_LIST_NODE::EMPTY{}) {
        key.hash_key = 1;
    }
    // key and value from plain sources (key an `any` without value)
    KEYED_LIST_NODE(OBJECT* value_source, ASSIGN value_mode)
        : key(OBJECT::EMPTY_ANY{}), node(value_source, value_mode) {
        key.hash_key = 1;
    }
    explicit KEYED_LIST_NODE(VALUE_LIST_NODE::EMPTY) : key(OBJECT::EMPTY_ANY{}), node(VALUE_LIST_NODE::EMPTY{}) {
        key.hash_key = 1;
    }
    KEYED_LIST_NODE(const KEYED_LIST_NODE&) = delete;
    KEYED_LIST_NODE& operator=(const KEYED_LIST_NODE&) = delete;

    bool key_is_word() const { return key_word_kept != KEY_WORD::NONE; }

    static KEYED_LIST_NODE* of(VALUE_LIST_NODE* node) {
        return reinterpret_cast<KEYED_LIST_NODE*>(reinterpret_cast<char*>(node) - offsetof(KEYED_LIST_NODE, node));
    }
    static const KEYED_LIST_NODE* of(const VALUE_LIST_NODE* node) {
        return reinterpret_cast<const KEYED_LIST_NODE*>(reinterpret_cast<const char*>(node) -
                                                        offsetof(KEYED_LIST_NODE, node));
    }
};

static_assert(sizeof(VALUE_LIST_NODE) == sizeof(OBJECT) + 2 * sizeof(void*),
              "the index tag lies in the value object's tail padding");
static_assert(sizeof(KEYED_LIST_NODE) == sizeof(OBJECT) + sizeof(VALUE_LIST_NODE),
              "the key's word lies in the key object's tail padding");

// The word of a usual int key that its entry keeps beside it, when it fits.
inline bool keeps_key_word(long long word) { return word >= INT32_MIN && word <= INT32_MAX; }

inline OBJECT& VALUE_LIST_NODE::key() { return KEYED_LIST_NODE::of(this)->key; }
inline const OBJECT& VALUE_LIST_NODE::key() const { return KEYED_LIST_NODE::of(this)->key; }

class VALUE_LIST {
public:
    SMALL_POOL_ALLOCATED

    int count = 0;                      // number of nodes
    int cursor_index = -1;              // position of `cursor`, -1 without a cursor
    VALUE_LIST_NODE* cursor = nullptr;  // the node at cursor_index
    VALUE_LIST_NODE* head = nullptr;
    VALUE_LIST_NODE* tail = nullptr;
    POSITION_INDEX* positions = nullptr;  // null until a far read needs it
    COPY_PROOF_STAMP copy_proof;          // see eval/result_takeover.cpp
    // Beside the iteration count, in the word it would leave half empty:
    // every list value has this record.
    bool keyed = false;       // its nodes are KEYED_LIST_NODEs: a hash bucket
    int iteration_count = 0;  // running for/For iterations over the list

    VALUE_LIST() = default;
    struct KEYED {};
    explicit VALUE_LIST(KEYED) : keyed(true) {}
    ~VALUE_LIST();
    VALUE_LIST(const VALUE_LIST&) = delete;
    VALUE_LIST& operator=(const VALUE_LIST&) = delete;

    // A range-for hands out the nodes from head to tail.
    using ITERATOR = CHAIN_ITERATOR<VALUE_LIST_NODE, CELL_ITSELF>;
    ITERATOR begin() const { return ITERATOR(head); }
    ITERATOR end() const { return ITERATOR(); }

    // Adds a node at the tail (append) or head (prepend) whose value is made
    // from the source by the assignment mode; in a keyed list the key is an
    // `any` without value. append_pair and append_key are for keyed lists.
    void append(OBJECT* source, ASSIGN mode);
    void prepend(OBJECT* source, ASSIGN mode);
    void append_pair(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode);
    // Appends a copy of each of the source's elements, in order, as append
    // with ASSIGN::REFERENCE_OR_VALUE makes it: the elements of a list
    // copied. Another list than this one.
    void append_copies_of(VALUE_LIST* source);
    // append (prepend) of a scalar temporary with ASSIGN::MOVE, made
    // without the general binding when it is a number, a text, a character,
    // a real or a truth (of no link), the usual such temporary.
    void append_taken_scalar(OBJECT* source);
    void prepend_taken_scalar(OBJECT* source);
    // append (prepend) with ASSIGN::MOVE of a temporary of the letter that
    // holds the payload, a plain scalar or a list, made without the
    // temporary: the node's value is an `any` that takes the payload over.
    // A list that is no hash bucket.
    void append_made_value(TYPE_LETTER letter, OBJECT::DATA payload);
    // append_taken_scalar of a plain scalar whose text, if it is a str, is
    // held in place, into a new node of the EMPTY form made beforehand:
    // nothing is allocated, so that a caller that made its nodes first takes
    // all of its scalars over or none. A list without a position index.
    void append_taken_scalar_in(VALUE_LIST_NODE* node, OBJECT* source);
    void prepend_made_value(TYPE_LETTER letter, OBJECT::DATA payload);
    // The same as append (prepend) of a plain int with ASSIGN::VALUE: a node
    // whose value is an `any` holding a copy of the number (without the text
    // it was read from), made without the general copy. The caller has made
    // sure that NESTING_GUARD::has_room(2).
    void append_int(const BIG_INT& number);
    void prepend_int(const BIG_INT& number);
    // The same for the number of a plain int object (with a value) and for
    // a machine word: a number kept in a word goes into the new node's
    // word as it is, without a BIG_INT made to carry it there.
    // Inline for a number kept in the object's word, the usual one, which
    // becomes the word of the new element: a loop that gathers numbers adds
    // one on every pass.
    // Without a call where the pool has a node ready, so that the caller
    // that adds as its last act saves no registers for it.
    void append_int(const OBJECT* source) {
        if (source->int_in_word() && !keyed && positions == nullptr) {
            if (void* place = small_pool_take_listed(sizeof(VALUE_LIST_NODE))) {
                link_at_plain_tail(plain_word_node_in(place, source->data));
                return;
            }
        }
        append_int_past_word(source);
    }
    void prepend_int(const OBJECT* source);
    void append_int(long long word);
    void prepend_int(long long word);

    // Moves every node of the other plain list over, leaving it empty: at
    // the tail in their order, or one after another at the head (the last
    // first), where appending (prepending) a copy of each element in turn
    // would put them. For elements that a copy reproduces exactly.
    void append_nodes_of(VALUE_LIST* other);
    void prepend_nodes_of(VALUE_LIST* other);

    // The value of the head (tail) node; the cursor moves there. Null when
    // empty. Inline: the reads of a list's ends ask them on every run.
    OBJECT* first() {
        if (head == nullptr) return nullptr;
        cursor = head;
        cursor_index = 0;
        return &head->value;
    }
    OBJECT* last() {
        if (tail == nullptr) return nullptr;
        cursor = tail;
        cursor_index = count - 1;
        return &tail->value;
    }

    // The value at the index, moving the cursor there; the index message
    // refuses an index outside 0 .. count - 1.
    REFUSABLE<OBJECT*> at(int index);
    [[nodiscard]] const char* set_at(int index, OBJECT* source, ASSIGN mode);
    [[nodiscard]] const char* insert_at(int index, OBJECT* source, ASSIGN mode);

    void remove_first();
    void remove_last();
    [[nodiscard]] const char* remove_at(int index);
    // Removes a node of this list. A cursor on a later node keeps its index.
    void remove_node(VALUE_LIST_NODE* node);
    // Raises "infeasible during iteration" when the node's value or key is
    // held: every removal asks before it changes anything.
    void refuse_removal(VALUE_LIST_NODE* node) const;

    // The first node whose key matches (by identity for reference keys with
    // by_reference, by value for the other keys without it), or null.
    [[nodiscard]] VALUE_LIST_NODE* find_key(OBJECT* key, bool by_reference) const;

    void clear();
    void reset_cursor();

    bool equals(VALUE_LIST* other);
    [[nodiscard]] const char* less(VALUE_LIST* other, bool* result);
    // Appends copies of the other list's elements; for the list itself the
    // elements it had when the call began.
    void append_all(VALUE_LIST* other);
    // Adds a node at the tail whose value is an `any` without value, to be
    // filled in its place; that value.
    OBJECT* append_empty();
    void reverse();
    // Reorders the nodes by sort keys given one per node in list order;
    // `nodes`, when not null, the nodes in that order as the caller met
    // them, which spares a second walk along a list spread over the memory.
    [[nodiscard]] const char* sort(OBJECT** objects, bool ascending, VALUE_LIST_NODE** nodes = nullptr);

    // For the hash storage: a node whose value is an `any` without value
    // (a set element, a united key); and moving a node between bucket lists
    // without destroying it.
    VALUE_LIST_NODE* append_key(OBJECT* key, ASSIGN key_mode);
    // append_key of a plain int key with ASSIGN::VALUE whose value is the
    // machine word and which keeps no text: the key is an `any` holding a
    // copy of the number, made without the general copy. The entry keeps
    // the word beside its key when it fits (KEYED_LIST_NODE::key_word).
    VALUE_LIST_NODE* append_word_key(long long word);
    // The same for a str key: the key is an `any` holding a copy of the text.
    VALUE_LIST_NODE* append_text_key(const STRING& text);
    // The entry of both: its key an `any` of the letter that takes over the
    // payload, made last so that a failure before leaves the payload to its
    // owner.
    VALUE_LIST_NODE* append_made_key(TYPE_LETTER letter, OBJECT::DATA payload);
    void unlink_node(VALUE_LIST_NODE* node);
    void append_node(VALUE_LIST_NODE* node);

private:
    VALUE_LIST_NODE* new_node(OBJECT* source, ASSIGN mode);
    static VALUE_LIST_NODE* new_taken_scalar_node(OBJECT* source);
    static VALUE_LIST_NODE* new_made_value_node(TYPE_LETTER letter, OBJECT::DATA payload);
    static VALUE_LIST_NODE* kept_as_it_is(VALUE_LIST_NODE* node);
    VALUE_LIST_NODE* new_int_node(const BIG_INT& number);
    // A node of a copy of the source int's number (which must exist).
    VALUE_LIST_NODE* new_int_node(const OBJECT* source);
    VALUE_LIST_NODE* new_int_node(long long word);
    VALUE_LIST_NODE* new_word_node(OBJECT::DATA word);
    // new_word_node of a list that is no hash bucket.
    static VALUE_LIST_NODE* new_plain_word_node(OBJECT::DATA word) {
        return plain_word_node_in(small_pool_take(sizeof(VALUE_LIST_NODE)), word);
    }
    // The same in storage taken from the pool for it.
    static VALUE_LIST_NODE* plain_word_node_in(void* place, OBJECT::DATA word) {
        VALUE_LIST_NODE* node = ::new (place) VALUE_LIST_NODE(VALUE_LIST_NODE::EMPTY{});
        node->value.type = held_letter(TYPE_LETTER::INT);
        node->value.data = word;
        return node;
    }
    // append_int of every other source.
    void append_int_past_word(const OBJECT* source);
    VALUE_LIST_NODE* detach_nodes();
    // Empties the list's fields and its index without touching the nodes.
    void forget_nodes();
    void destroy(VALUE_LIST_NODE* node);
    void link_at_tail(VALUE_LIST_NODE* node);
    void link_at_head(VALUE_LIST_NODE* node);
    // link_at_tail of a list without a position index to extend.
    void link_at_plain_tail(VALUE_LIST_NODE* node) {
        copy_proof.note_new_part();
        node->previous = tail;
        node->next = nullptr;
        if (tail != nullptr) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
        ++count;
    }
    REFUSABLE<VALUE_LIST_NODE*> node_at(int index);
    VALUE_LIST_NODE* walk_to(int index);
    void forget_positions_from(int position);
    void relink(VALUE_LIST_NODE** nodes);
};

static_assert(sizeof(VALUE_LIST) == 56, "a list value takes seven words");

// A key that is a reference (letter p or P): such keys are matched by identity.
inline bool is_reference_key(const OBJECT* key) { return is_reference_letter(key->type); }
