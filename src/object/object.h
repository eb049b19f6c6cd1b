// OBJECT: the value of every variable, element, member and temporary of a
// running program, and the links (references, aliases, call-aliases) that
// point from one object at another.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/copy_proof.h"
#include "base/fast_paths.h"
#include "base/small_pool.h"
#include "number/big_int.h"
#include "object/call_arg.h"
#include "object/death_watch.h"
#include "object/instance.h"

class STRING;
class BIG_INT;
class BIG_REAL;
class STR_DATA;
class FILE_DATA;
class ERROR;
class ARRAY;
class ARRAY2;
class VALUE_LIST;
class VALUE_HASH;
class GRAPH;
class TREE_NODE;
struct ANY2;
struct INSTANCE_HEADER;
struct CODE_VALUE;
struct DIR_VALUE;

// How an assignment binds its target to the source.
enum class ASSIGN : int {
    LOOP_VALUE = -1,         // a copy of the value, for a loop variable
    VALUE = 0,               // a copy of the value
    REFERENCE = 1,           // a reference on the source
    MOVE = 2,                // the source's value moved over
    ALIAS = 3,               // an alias of the source
    REFERENCE_OR_VALUE = 4,  // a reference stays a reference, else a copy
    LINK_OR_MOVE = 5,        // a link stays the same kind of link, else a movement
    LINK_OR_VALUE = 6,       // a link stays the same kind of link, else a copy
    CALL_ALIAS = 7,          // a call-alias of the source
};

// What a new alias or call-alias of an alias or call-alias links to: that
// link's target, as everywhere, or (argument binding of a call-alias
// parameter) the argument object itself.
enum class ALIAS_OF_LINK : bool { ITS_TARGET, ITSELF };

// Whether releasing a value first resets the links that point at the object
// (it dies, or its value goes for good) or leaves them pointing at it.
enum class REFERRERS : bool { KEEP, DETACH };

// What a link that stops being one holds afterwards: nothing (its owner
// gives it a value next) or the empty value of its target's type.
enum class DROPPED_LINK : bool { NO_VALUE, EMPTY_VALUE };

// The type letters of the lower-case (typed) forms and of the `any` and link
// states (object/type_letters.inc); an `any` that holds a type has the
// upper-case letter of that type (see `held_letter`).
enum class TYPE_LETTER : char {
#define TYPE_LETTER_ROW(name, letter, type_name, kind) name = letter,
#include "object/type_letters.inc"
    NONE = 0,  // no letter: a name that is no type, a member without one
};

// What the data word of an object of a lower-case letter holds.
enum class LETTER_KIND : char { PAYLOAD, INSTANCE, STATE, LINK };
// The kind of a lower-case letter of the list; STATE for NONE.
constexpr LETTER_KIND letter_kind(TYPE_LETTER letter) {
    switch (letter) {
        // clang-format off
#define TYPE_LETTER_ROW(name, letter, type_name, kind) case TYPE_LETTER::name: return LETTER_KIND::kind;
#include "object/type_letters.inc"
        // clang-format on
    default: return LETTER_KIND::STATE;
    }
}

// The letter as a byte, where text is built from it (signature keys, the
// value writer, messages).
constexpr char type_letter_char(TYPE_LETTER letter) { return static_cast<char>(letter); }
// Whether the byte is a letter that an object can carry: a letter of the
// list, or the upper-case letter of a lower-case one other than `any`'s (an
// `any` holding that type or link).
constexpr bool is_type_letter_char(char c) {
    for (char known : {
#define TYPE_LETTER_ROW(name, letter, type_name, kind) letter,
#include "object/type_letters.inc"
         }) {
        if (c == known || (known != 'v' && known >= 'a' && known <= 'z' && c == known - 'a' + 'A')) return true;
    }
    return false;
}
// The letter of a byte read back from text; NONE for a byte that is no
// letter.
constexpr TYPE_LETTER type_letter_from_char(char c) {
    return is_type_letter_char(c) ? static_cast<TYPE_LETTER>(c) : TYPE_LETTER::NONE;
}
// The letter of an `any` that holds a value of the type (or is that link).
constexpr TYPE_LETTER held_letter(TYPE_LETTER letter) {
    char c = type_letter_char(letter);
    return (c >= 'a' && c <= 'z' && c != 'v') ? static_cast<TYPE_LETTER>(c - 'a' + 'A') : letter;
}

/*
 * Representation
 *
 * An object names its type by one letter (`type`, see below) and keeps its
 * value in one word (`data`): a pointer to the payload record of its type,
 * or, for a link, the target object. The small scalars (bool, char, oper,
 * sys) live in the word itself, tagged with its lowest bit so that a word of
 * 0 always means "no payload" (after a movement or a release), as it does for
 * the pointer payloads. So does the number of an int that a machine word
 * holds without a kept text, and an int without a value, until something
 * asks for its BIG_INT: a list of numbers is then one block per element.
 *
 * The links that point at an object are kept in three lists, one per kind,
 * threaded through the links themselves (`prev_referrer`, `next_referrer`;
 * the first link's `prev_referrer` is the target). So when an object dies its
 * links can be turned into independent objects instead of pointing at freed
 * storage. Because links point at objects, an object never moves: it has no
 * copy or move constructor, and whoever embeds it (list nodes, graph nodes
 * and edges, pairs, frames) allocates the holder on its own.
 *
 * Most objects are elements and numbers that no link ever touches, so the
 * list heads and threads live in a side record (OBJECT_LINKS) that an object
 * gets when it first becomes a link or the target of one, and keeps until it
 * dies. The marks of a deep copy, a comparison and the value writer live
 * there too: each of them matters only for an object that links point at
 * (a copy retargets the links into the copied value, a comparison pairs
 * links with links, the writer numbers the targets of references), so an
 * object without the record needs none of them. An object is then three
 * words: its value, the side record and the bytes of letter, mode and marks.
 *
 * Type letters: a array, b bool, c char, d dir, e error, f file, g graph,
 * h hash, i int, k instance of a user-defined type, l list, m set, n sys,
 * o oper, r real, s str, u any2, v any without a value, x code, y args,
 * z array2; p reference, q alias, j call-alias. An upper-case letter marks an
 * object declared `any` that holds that type (P, Q, J: an `any` made a link);
 * V an `any` whose value was released.
 *
 * Invariants.
 *
 *   address         an object never moves while it lives: links and marks
 *                   hold its address.
 *   data.word       0 only for no payload (moved from, released, or an `any`
 *                   without value); never 0 for k, whose header stays while
 *                   its members come and go. A bool of -1 is the empty bool
 *                   (declared, never given a value), not a third truth value.
 *   links           null until the object is a link or a target; then
 *                   freed when the last link leaves with no mark set, else
 *                   kept until the object dies.
 *   copy            set on a source during one deep copy, cleared before the
 *                   copy ends; read only to retarget links.
 *   partner         set while one comparison pairs links, cleared by it.
 *   serial          -1 except while the value writer writes the value.
 *   in_output       set only while the object is written as text (a cycle
 *                   guard), cleared on every way out.
 *   in_assignment   set only while the object is the target of a running
 *                   assignment statement.
 *   scope_variable  set once the object is a variable of a scope (or an
 *                   element bound as one); cleared only when an int is
 *                   renewed as a fresh one.
 *   hash_key        set when the object becomes a key or set element; the
 *                   program never changes such an object.
 *   copy_proven     set by the takeover proof on a part it found copyable;
 *                   cleared when a mark, link or value of it changes.
 */
class OBJECT;

// Counts the links made and the marks set on side records, everything that
// can fill a field of a record: while it stays, a record found empty stays
// so but for fields that unlinking clears. A walk whose variable moved on
// as the one link of its element asks it instead of the whole of both
// records at the next element.
inline std::uint64_t links_made = 0;

// The side record of an object that is a link or that links point at.
struct OBJECT_LINKS {
    SMALL_POOL_ALLOCATED

    OBJECT* first_reference = nullptr;   // referrers of kind p
    OBJECT* first_alias = nullptr;       // referrers of kind q
    OBJECT* first_call_alias = nullptr;  // referrers of kind j
    OBJECT* prev_referrer = nullptr;     // the previous link, or the target for the first
    OBJECT* next_referrer = nullptr;
    OBJECT* copy = nullptr;     // the copy made of the object during a deep copy
    OBJECT* partner = nullptr;  // the object paired with it while comparing
    int serial = -1;            // numbering of the value writer

    // Whether the record says nothing: no link, no mark.
    bool is_unused() const {
        return first_reference == nullptr && first_alias == nullptr && first_call_alias == nullptr &&
               prev_referrer == nullptr && next_referrer == nullptr && copy == nullptr && partner == nullptr &&
               serial == -1;
    }
};

class OBJECT {
public:
    SMALL_POOL_ALLOCATED

    union DATA {
        void* word;
        std::uintptr_t scalar;      // b, c, o, n: value << 8 | 1
        OBJECT* target;             // p, q, j and P, Q, J
        BIG_INT* int_value;         // i, unless the word holds the number (int_in_word)
        BIG_REAL* real_value;       // r
        STR_DATA* str;              // s
        FILE_DATA* file;            // f
        DIR_VALUE* dir;             // d
        ERROR* error;               // e
        ARRAY* array;               // a
        ARRAY2* array2;             // z
        VALUE_LIST* list;           // l, y
        VALUE_HASH* hash;           // h, m
        GRAPH* graph;               // g
        ANY2* pair;                 // u
        INSTANCE_HEADER* instance;  // k: the header, never null for k
        CODE_VALUE* code;           // x
    };

    // The words first and the bytes last, so that no padding lies between
    // them: every value of a program is an object.
    // Every constructor starts them as `start_fresh` leaves them.
    DATA data;
    OBJECT_LINKS* links;  // null until the object is a link or linked to
    TYPE_LETTER type;
    PASS mode;                        // passing mode with which a name hands it on
    std::uint8_t in_output : 1;       // set while written as text
    std::uint8_t in_assignment : 1;   // target of an assignment from a link
    std::uint8_t scope_variable : 1;  // only these may become aliases and call-aliases
    // A key of a hash or an element of a set: its bucket follows from its
    // value, so the program never changes it, not through a variable left
    // an alias of it by a walk or a search either.
    std::uint8_t hash_key : 1;
    // Found to copy as itself by a walk of the takeover proof: a proof kept
    // on a payload around it may count on that (base/copy_proof.h).
    std::uint8_t copy_proven : 1;
    // Named by a watch on its death (object/death_watch.h).
    std::uint8_t watched : 1;

    // Constructors: by type letter; as a fresh deep copy of a source; around
    // an existing instance header (letter k, owning it); bound to a source by
    // an assignment mode without checks (a new `any`).
    explicit OBJECT(TYPE_LETTER letter);
    // An `any` without value, as the letter's constructor makes it, without
    // looking for a payload to make: every hash entry starts with one or two.
    struct EMPTY_ANY {};
    explicit OBJECT(EMPTY_ANY) : type(TYPE_LETTER::ANY) {
        start_fresh();
        data.word = nullptr;
    }
    explicit OBJECT(OBJECT* source);
    explicit OBJECT(INSTANCE_HEADER* header);
    OBJECT(OBJECT* source, ASSIGN assignment_mode);
    ~OBJECT();

    OBJECT(const OBJECT&) = delete;
    OBJECT(OBJECT&&) = delete;
    OBJECT& operator=(const OBJECT&) = delete;
    OBJECT& operator=(OBJECT&&) = delete;

    // Payload.
    // Frees the value (payload, members, or the link it is: as drop_reference
    // with NO_VALUE); a typed letter stays, an `any` becomes V; links to it
    // are reset with DETACH, with KEEP they stay and see no payload.
    void release(REFERRERS referrers);
    // Forgets the payload without freeing it (another object took it over);
    // letter and links stay.
    void forget_payload();
    bool is_defined() const;
    bool is_empty();
    // Empties the value in place (an instance takes its prototype's value, a
    // link becomes an empty value of its target's type, an `any` loses its
    // value); frees what it held, refused while any of that is held; links
    // to it stay and see the empty value.
    void reset();
    void allocate_payload_like(OBJECT* model);
    // Makes a link an independent object of its final target's type: out of
    // its target's list, holding what `result` says; links to it stay.
    void drop_reference(DROPPED_LINK result);
    // An int that dies with nothing linking to it becomes a fresh int again,
    // as the constructor makes it (no value, every mark cleared), to serve
    // as a new variable instead of being freed and allocated; false, and
    // nothing changed, for every other object.
    bool renew_as_fresh_int();

    // Copy, movement and assignment. The message results are null on
    // success, otherwise the finished text for the caller to raise.
    [[nodiscard]] const char* assign(OBJECT* source, ASSIGN assignment_mode,
                                     ALIAS_OF_LINK alias_of_link = ALIAS_OF_LINK::ITS_TARGET);
    [[nodiscard]] const char* assign_value(OBJECT* source);
    [[nodiscard]]  // assign_value of a char object holding the value: a plain char takes it in
    [[nodiscard]]  // place, as the copy would set it, without the object.
    [[nodiscard]] const char*
    assign_char(char value);
    [[nodiscard]] const char* move_from(OBJECT* source);
    // move_from where the source can not contain this object (an object
    // just made, which nothing links to and no value holds; or a target
    // marked in_assignment while its source passed the takeover check,
    // which refuses a marked part): the walk that looks for it there is
    // left out.
    [[nodiscard]] const char* move_into_new(OBJECT* source);
    // move_from of a value just built apart (what pin read), which nothing
    // outside it links to and nothing holds, and which can not contain this
    // object: no walk over it looks for a held part or for this object.
    [[nodiscard]] const char* move_from_built(OBJECT* source);
    // move_from where this object may be a part of the source's value (an
    // element, a member, what a link leads to): such a movement would leave
    // the value inside itself, out of every name's reach, and is refused.
    // `root` is a variable that this object was reached from, or null: the
    // check then costs what the smaller of the root and the source costs
    // to walk, the whole source otherwise.
    [[nodiscard]] const char* move_into_part(OBJECT* source, OBJECT* root);
    // move_from into a variable, which lies inside no value.
    [[nodiscard]] const char* move_into_variable(OBJECT* source);
    // assign_value from a str temporary that is freed right after: both
    // plain str objects, nothing referring to the source. Takes over the
    // source's text instead of copying it (the source is left empty) and
    // returns true; in every other case does nothing and returns false.
    bool take_text_of_temporary(OBJECT* source);
    void steal_payload(OBJECT* source);
    void copy_value(OBJECT* source, bool fresh);

private:
    // Where the target may lie inside the source: as an instance only, as
    // any part, or nowhere.
    enum class CONTAINMENT : char { INSTANCE, ANY_PART, IMPOSSIBLE };
    // Whether the source's value may hold a held part, and is walked for one.
    enum class SOURCE_HELD : bool { MAYBE, NEVER };
    [[nodiscard]] const char* move_checked(OBJECT* source, CONTAINMENT containment, OBJECT* root = nullptr,
                                           SOURCE_HELD held = SOURCE_HELD::MAYBE);

public:
    // Links.
    [[nodiscard]] const char* make_link(OBJECT* target, TYPE_LETTER kind,
                                        ALIAS_OF_LINK alias_of_link = ALIAS_OF_LINK::ITS_TARGET);
    void link_to(OBJECT* target, TYPE_LETTER kind);
    // An alias already made and checked for the target: moved onto it.
    // Inline: a walk moves its loop variable so at every element.
    void re_point_alias(OBJECT* target);
    // What this object is an alias of, when make_link(target, ALIAS) would
    // only move it from there to the target, the types being equal: it is
    // an alias of a plain value, that no link points at, and the target is
    // no link. Null otherwise.
    const OBJECT* re_pointable_alias_target(const OBJECT* target) const;
    // make_link(target, ALIAS) when it only re-points the alias (see
    // re_pointable_alias_target) to a target of its bound value's type;
    // false, with nothing done, otherwise.
    bool re_point_alias_of_same_type(OBJECT* target);
    void add_reference(OBJECT* referrer);
    void add_alias(OBJECT* referrer);
    void add_call_alias(OBJECT* referrer);
    void unlink_from_target();
    // Resets every link to this object and takes this object out of its
    // target's list. Most objects that die have neither: they skip the call.
    void detach_referrers() {
        if (links != nullptr) detach_all_referrers();
    }
    bool has_typed_referrer() const;

    // The referrer lists and threads (null without a side record).
    OBJECT* first_reference() const;
    OBJECT* first_alias() const;
    OBJECT* first_call_alias() const;
    OBJECT* prev_referrer() const;
    OBJECT* next_referrer() const;
    // Whether links of any kind point at the object.
    bool has_referrers() const;
    // Whether links point at it or it is itself in a target's list.
    bool is_linked() const { return has_referrers() || prev_referrer() != nullptr; }
    // The side record, made on first need; freed when the last link leaves
    // it with no mark set (an element read once through an alias goes back
    // to three words).
    OBJECT_LINKS& link_record();
    void drop_unused_link_record() {
        if (links != nullptr && links->is_unused()) {
            delete links;
            links = nullptr;
        }
    }

    // The mark of a deep copy: the copy made of this object, kept only for
    // an object that links point at (only links are retargeted by it).
    OBJECT* copy_mark() const;
    void set_copy_mark(OBJECT* copy);
    // The mark of a comparison: the object paired with this one, kept only
    // for links and the objects they point at.
    OBJECT* partner() const;
    void set_partner(OBJECT* partner);
    // The number the value writer gives the target of a reference: -1
    // outside the value written, 0 inside it, from 1 on for a target.
    int serial() const;
    void set_serial(int serial);

    // The three rules by which operations resolve links.
    OBJECT* follow_one_link();
    OBJECT* follow_alias_chain();
    OBJECT* follow_alias_chain_then_reference();
    OBJECT* final_target();  // through every link to the first non-link

    // The number of an int (letter i, or I in an `any`). Code reaches an
    // int's number only through here, so that where the number is kept can
    // change in one place. A number that a machine word holds, without a
    // kept text, and the number without a value live in the data word
    // itself (see set_int_word); the first call here gives such a number a
    // BIG_INT of its own, which the object keeps from then on. The pointer
    // stays valid until the object's value changes.
    BIG_INT* int_payload() const {
        if ((data.scalar & INT_WORD_TAG) != 0) [[unlikely]]
            return box_int_word();
        return data.int_value;
    }
    // Whether the int has a number at all (none after a movement or a
    // release), without reaching it.
    bool has_int_payload() const { return data.word != nullptr; }
    // The int takes the number over; the one it held, if any, is its
    // owner's to free.
    void set_int_payload(BIG_INT* number) { data.int_value = number; }
    // The data word of an int holding the number, for a payload handed on
    // before its object is made.
    static DATA int_payload_data(BIG_INT* number) {
        DATA data;
        data.int_value = number;
        return data;
    }

    // The number kept in the word: |value| < INT_WORD_LIMIT, the numbers
    // that BIG_INT reads as machine values, and a zero only without sign.
    // The tag bit tells the word from a pointer, which the allocator
    // aligns, and from 0, "no payload".
    static constexpr std::uintptr_t INT_WORD_TAG = 1;
    static constexpr long long INT_WORD_LIMIT = 1000000000000000000LL;
    // The int without a value: a tagged word that no number in range makes.
    static constexpr std::uintptr_t EMPTY_INT_WORD = (std::uintptr_t{1} << 63) | INT_WORD_TAG;
    static constexpr bool fits_int_word(long long value) { return value > -INT_WORD_LIMIT && value < INT_WORD_LIMIT; }
    static constexpr std::uintptr_t int_word_of(long long value) {
        return (static_cast<std::uintptr_t>(value) << 1) | INT_WORD_TAG;
    }
    static DATA int_word_data(long long value) {
        DATA data;
        data.scalar = int_word_of(value);
        return data;
    }
    static DATA empty_int_data() {
        DATA data;
        data.scalar = EMPTY_INT_WORD;
        return data;
    }
    // Whether the number lives in the word (a value, or none).
    bool int_in_word() const { return (data.scalar & INT_WORD_TAG) != 0; }
    // Whether the word holds a value, which int_word gives.
    bool holds_int_word() const { return int_in_word() && data.scalar != EMPTY_INT_WORD; }
    long long int_word() const { return static_cast<long long>(static_cast<std::intptr_t>(data.scalar) >> 1); }
    // A value that fits_int_word, into an int whose number is no BIG_INT
    // (none yet, or kept in the word): nothing is freed.
    void set_int_word(long long value) { data.scalar = int_word_of(value); }
    // The value of a machine word into an int that has a number, kept in
    // the word where it fits and the number is no BIG_INT already (whose
    // pointer someone may hold).
    void set_int_value(long long value) {
        if (int_in_word() && fits_int_word(value)) {
            set_int_word(value);
            return;
        }
        int_payload()->set_machine_value(value);
    }
    // BIG_INT::word_value of the number, which must exist, without making
    // a BIG_INT for a number kept in the word.
    [[gnu::always_inline]] bool int_word_value(long long& value) const {
        if (int_in_word()) {
            value = int_word();
            return data.scalar != EMPTY_INT_WORD;
        }
        return data.int_value->word_value(value);
    }
    // BIG_INT::small_index of the number, which must exist, read in place
    // for a number kept in the word: one limb, at least 0, no kept text.
    [[gnu::always_inline]] bool int_small_index(long long& value) const {
        if (int_in_word()) {
            value = int_word();
            // The empty word reads as a number below 0: one test refuses
            // it with every other number outside.
            return static_cast<unsigned long long>(value) < static_cast<unsigned long long>(LIMB_BASE);
        }
        return data.int_value->small_index(value);
    }
    // Whether the int's number is empty, a number kept in the word read in
    // place.
    bool int_is_empty() const { return int_in_word() ? data.scalar == EMPTY_INT_WORD : data.int_value->is_empty(); }
    // Whether the number keeps a text of its own ("007", "-0", "+5").
    bool int_has_kept_text() const { return !int_in_word() && data.int_value->has_text(); }
    // The number for a reading that keeps no pointer: the BIG_INT itself,
    // or `scratch` given the value of the word.
    const BIG_INT& int_number(BIG_INT& scratch) const;
    // copy_from of the source's number (which must exist) into this int's
    // (which must exist too): kept in the word where the value allows it
    // and this number is no BIG_INT already.
    void copy_int_number(const OBJECT* source);
    // The number's text as BIG_INT::append_text gives it, nothing for an
    // empty one.
    void append_int_text(std::string& out) const;
    // BIG_INT::equals and less of two ints' numbers, which must exist.
    bool int_equals(const OBJECT* other) const;
    bool int_less(const OBJECT* other) const;
    // copy_from of the number into this int's (which must exist): kept in
    // the word where its value allows it and this number is no BIG_INT
    // already.
    void copy_int_number(const BIG_INT& number) {
        long long value;
        if (int_in_word() && number.word_value(value) && fits_int_word(value)) {
            set_int_word(value);
            return;
        }
        int_payload()->copy_from(number);
    }
    // Frees the int's number, in whatever form; the word is left as it was.
    void free_int_payload() {
        if (!int_in_word()) delete data.int_value;
    }

    // The scalars held in the data word.
    int16_t bool_value() const { return static_cast<int16_t>(static_cast<std::intptr_t>(data.scalar) >> 8); }
    void set_bool_value(int16_t value) { set_scalar(value); }
    char char_value() const { return static_cast<char>((data.scalar >> 8) & 0xFF); }
    void set_char_value(char value) { set_scalar(static_cast<unsigned char>(value)); }
    char oper_first() const { return static_cast<char>((data.scalar >> 8) & 0xFF); }
    char oper_second() const { return static_cast<char>((data.scalar >> 16) & 0xFF); }
    void set_oper(char first, char second) {
        set_scalar(static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8));
    }

private:
    // re_point_alias where the old target's record stays: the alias leaves
    // its list for the new target's.
    void re_point_listed_alias(OBJECT* target);
    void bind(OBJECT* source, ASSIGN assignment_mode);
    // make_link of an object that is a link already.
    void relink_to(OBJECT* target, TYPE_LETTER kind);
    // Takes a link that is in its target's referrer list out of it; its own
    // side record stays.
    void leave_referrer_list();
    void detach_all_referrers();
    void discard_partial_value();
    void set_scalar(std::intptr_t value) { data.scalar = (static_cast<std::uintptr_t>(value) << 8) | 1u; }
    // Gives a number kept in the word a BIG_INT of its own. Out of line:
    // the readers that reach it are cold.
    [[gnu::noinline]] BIG_INT* box_int_word() const;
    // Tells the code contexts and the watches that name the object that it
    // is gone.
    void announce_death() {
        if (death_listeners != 0) tell_death_listeners();
    }
    void tell_death_listeners();
    // The state of a new object apart from its value and letter: no side
    // record, handed on as a plain variable, no mark set.
    void start_fresh() {
        links = nullptr;
        mode = PASS::VARIABLE;
        in_output = 0;
        in_assignment = 0;
        scope_variable = 0;
        hash_key = 0;
        copy_proven = 0;
        watched = 0;
    }

public:
    // Whether the object is in that state still: an object that nothing but
    // its holder knows, which may take a new value in place of a new object.
    bool in_fresh_state() const {
        return links == nullptr && mode == PASS::VARIABLE && in_output == 0 && in_assignment == 0 &&
               scope_variable == 0 && hash_key == 0 && copy_proven == 0 && watched == 0;
    }
    // A mark, a link or a value of the object is about to change: a proof
    // that counted on the object lapses.
    void note_proof_change() {
        if (copy_proven != 0) [[unlikely]] {
            copy_proven = 0;
            copy_proof_lapse();
        }
    }
    // A mark is about to be set on the object's side record: the proof
    // lapses, and links_made counts the filled field.
    void note_mark_set() {
        note_proof_change();
        links_made++;
    }
};

// Whether program code may destroy the object while it runs: a variable
// lives as long as the code of its scope, which runs it; a member, an
// element or a value that only a link reaches may die (object/death_watch.h).
inline bool may_die_while_code_runs(const OBJECT* object) { return object != nullptr && !object->scope_variable; }

// Every element of every collection is one: keep it at three words.
static_assert(sizeof(OBJECT) <= 3 * sizeof(void*), "an object is its value, its side record and its bytes");
// int_small_index counts on it.
static_assert((static_cast<std::intptr_t>(OBJECT::EMPTY_INT_WORD) >> 1) < 0, "the empty int word reads below 0");

inline OBJECT* OBJECT::first_reference() const { return links != nullptr ? links->first_reference : nullptr; }
inline OBJECT* OBJECT::first_alias() const { return links != nullptr ? links->first_alias : nullptr; }
inline OBJECT* OBJECT::first_call_alias() const { return links != nullptr ? links->first_call_alias : nullptr; }
inline OBJECT* OBJECT::prev_referrer() const { return links != nullptr ? links->prev_referrer : nullptr; }
inline OBJECT* OBJECT::next_referrer() const { return links != nullptr ? links->next_referrer : nullptr; }
inline bool OBJECT::has_referrers() const {
    return links != nullptr &&
           (links->first_reference != nullptr || links->first_alias != nullptr || links->first_call_alias != nullptr);
}
inline OBJECT_LINKS& OBJECT::link_record() {
    if (links == nullptr) links = new OBJECT_LINKS;
    return *links;
}
inline OBJECT* OBJECT::copy_mark() const { return links != nullptr ? links->copy : nullptr; }
inline void OBJECT::set_copy_mark(OBJECT* copy) {
    if (links == nullptr) return;
    if (copy != nullptr) note_mark_set();
    links->copy = copy;
}
inline OBJECT* OBJECT::partner() const { return links != nullptr ? links->partner : nullptr; }
inline void OBJECT::set_partner(OBJECT* partner) {
    if (links == nullptr) return;
    if (partner != nullptr) note_mark_set();
    links->partner = partner;
}
inline int OBJECT::serial() const { return links != nullptr ? links->serial : -1; }
inline void OBJECT::set_serial(int serial) {
    if (links == nullptr) return;
    if (serial != -1) note_mark_set();
    links->serial = serial;
}

// Letter classes.
constexpr TYPE_LETTER lower_letter(TYPE_LETTER letter) {
    char c = type_letter_char(letter);
    return (c >= 'A' && c <= 'Z') ? static_cast<TYPE_LETTER>(c - 'A' + 'a') : letter;
}
constexpr TYPE_LETTER upper_letter(TYPE_LETTER letter) {
    char c = type_letter_char(letter);
    return (c >= 'a' && c <= 'z') ? static_cast<TYPE_LETTER>(c - 'a' + 'A') : letter;
}
constexpr bool is_upper_letter(TYPE_LETTER letter) {
    return type_letter_char(letter) >= 'A' && type_letter_char(letter) <= 'Z';
}
// Whether the letter is the lower-case letter `lower` or its upper case:
// lower_letter(letter) == lower in one step, as every resolution of a link
// asks it. Setting the case bit turns exactly those two bytes into `lower`.
constexpr bool is_either_case_of(TYPE_LETTER letter, TYPE_LETTER lower) {
    return (type_letter_char(letter) | 0x20) == type_letter_char(lower);
}
constexpr bool either_case_agrees_with_lower_letter(TYPE_LETTER lower) {
    for (int c = -128; c < 128; c++) {
        auto letter = static_cast<TYPE_LETTER>(c);
        if (is_either_case_of(letter, lower) != (lower_letter(letter) == lower)) return false;
    }
    return true;
}
static_assert(either_case_agrees_with_lower_letter(TYPE_LETTER::INT) &&
              either_case_agrees_with_lower_letter(TYPE_LETTER::REFERENCE) &&
              either_case_agrees_with_lower_letter(TYPE_LETTER::ALIAS) &&
              either_case_agrees_with_lower_letter(TYPE_LETTER::CALL_ALIAS));
constexpr bool is_reference_letter(TYPE_LETTER letter) { return is_either_case_of(letter, TYPE_LETTER::REFERENCE); }
constexpr bool is_alias_letter(TYPE_LETTER letter) {
    return is_either_case_of(letter, TYPE_LETTER::ALIAS) || is_either_case_of(letter, TYPE_LETTER::CALL_ALIAS);
}
constexpr bool is_link_letter(TYPE_LETTER letter) { return is_reference_letter(letter) || is_alias_letter(letter); }

// Inline: every operation resolves its operands' links, mostly none.
inline OBJECT* OBJECT::follow_alias_chain() {
    OBJECT* object = this;
    while (is_alias_letter(object->type)) object = object->data.target;
    return object;
}

inline OBJECT* OBJECT::follow_alias_chain_then_reference() {
    OBJECT* object = follow_alias_chain();
    return is_reference_letter(object->type) ? object->data.target : object;
}

// Inline: a call's remembered routine is matched by the final type of each
// value.
inline OBJECT* OBJECT::final_target() {
    OBJECT* object = this;
    while (is_link_letter(object->type)) object = object->data.target;
    return object;
}

// Inline: a walk binds its variable so at every element.
inline const OBJECT* OBJECT::re_pointable_alias_target(const OBJECT* target) const {
    if (lower_letter(type) != TYPE_LETTER::ALIAS || is_link_letter(target->type)) return nullptr;
    if (links == nullptr || links->prev_referrer == nullptr) return nullptr;
    // What make_link refuses on an alias that links point at.
    if (links->first_alias != nullptr || links->first_reference != nullptr || !scope_variable) return nullptr;
    const OBJECT* bound = data.target;
    return is_link_letter(bound->type) ? nullptr : bound;
}

bool same_type(const OBJECT* a, const OBJECT* b);  // object/type_id.h

// A link holds no value that could be held, a plain target can be neither
// the object nor on a chain through it, and equal types leave nothing to
// refuse: the general way would only drop the link and its records to make
// them again. Built-in types are equal exactly when their letters are.
// Leaves the referrer list of the old target for the new one's; the
// object's own side record stays, as the link does.
inline void OBJECT::re_point_alias(OBJECT* target) {
    target->note_proof_change();
    // The old target's record, when this alias is all that it records, goes
    // over to a new target that has none, rather than being freed and made
    // again for it.
    OBJECT_LINKS* record = data.target->links;
    if (target->links == nullptr && record->first_alias == this && links->next_referrer == nullptr) {
        record->first_alias = nullptr;
        if (record->is_unused()) {
            data.target->links = nullptr;
            record->first_alias = this;
            target->links = record;
            links->prev_referrer = target;
            data.target = target;
            return;
        }
        record->first_alias = this;
    }
    re_point_listed_alias(target);
}

inline bool OBJECT::re_point_alias_of_same_type(OBJECT* target) {
    const OBJECT* bound = re_pointable_alias_target(target);
    if (bound == nullptr) return false;
    TYPE_LETTER letter = lower_letter(target->type);
    TYPE_LETTER bound_letter = lower_letter(bound->type);
    bool types_equal;
    if (letter != TYPE_LETTER::INSTANCE && bound_letter != TYPE_LETTER::INSTANCE) {
        types_equal = bound_letter == letter;
    } else if (letter == bound_letter) {
        // Two instances, neither a link: same_type compares their definitions.
        const INSTANCE_HEADER* bound_header = bound->data.instance;
        const INSTANCE_HEADER* header = target->data.instance;
        types_equal =
            (bound_header != nullptr ? bound_header->type : nullptr) == (header != nullptr ? header->type : nullptr);
    } else {
        types_equal = same_type(bound, target);
    }
    if (!types_equal) return false;
    re_point_alias(target);
    return true;
}

// A typed object: declared with a type other than `any`.
constexpr bool is_typed_letter(TYPE_LETTER letter) {
    return type_letter_char(letter) >= 'a' && type_letter_char(letter) <= 'z' && letter != TYPE_LETTER::ANY;
}
constexpr bool is_any_letter(TYPE_LETTER letter) { return letter == TYPE_LETTER::ANY || is_upper_letter(letter); }

// Whether the object or something it contains is the instance with this
// header; whether the object is or contains the other object. Links are not
// followed.
bool object_contains(OBJECT* object, INSTANCE_HEADER* header);
bool object_reaches(OBJECT* object, OBJECT* other);
// Whether the target lies inside the value (without following links);
// `root`, a variable that the target was reached from, or null.
bool part_of_value(OBJECT* target, OBJECT* value, OBJECT* root);

// Structural equality of two values (the comparison unit); `is_empty`
// compares an instance with its type's prototype through it.
bool objects_equal(OBJECT* left, OBJECT* right, bool top_level);
