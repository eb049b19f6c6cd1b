// CALL_ARGS: the argument record of one call, its signature key and its
// values, which every type handler and every argument check reads; and the
// argument checks with their standard messages.
//
// The checks return null when the test passes and otherwise the finished
// message, valid until the next failing check of this family (the checks
// here and the lookups of built-in arguments); the caller raises it at once
// under its own routine name.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "object/call_arg.h"

class BIG_INT;
struct TREE_NODE;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

/*
 * The signature key of one call. A call that repeats a key remembered
 * before (eval/signature_key_memo.h) shares the remembered text, which
 * lives to the end of the run, instead of copying it: every call of a
 * built-in method in a loop would otherwise allocate and free a copy of
 * its key. A key that is built or changed for the call alone is its own.
 * It reads as a STRING; whoever writes it makes it the call's own first.
 */
class CALL_KEY {
public:
    CALL_KEY() = default;
    CALL_KEY(const CALL_KEY& other) : own_(other.view()), shared_(nullptr) {}
    CALL_KEY& operator=(const CALL_KEY& other) {
        if (this != &other) *this = other.view();
        return *this;
    }
    CALL_KEY& operator=(const STRING& text) {
        if (&text != &own_) own_ = text;
        shared_ = nullptr;
        return *this;
    }
    CALL_KEY& operator=(const char* text) {
        own_ = text;
        shared_ = nullptr;
        return *this;
    }

    const STRING& view() const { return shared_ != nullptr ? *shared_ : own_; }
    operator const STRING&() const { return view(); }
    const char* text() const { return view().text(); }
    int length() const { return view().length(); }
    bool empty() const { return view().empty(); }
    bool equals(const char* s, int n) const { return view().equals(s, n); }
    bool starts_with(const char* s) const { return view().starts_with(s); }

    // Shares a remembered key that outlives the call.
    void share(const STRING* remembered) {
        // A record's own key is mostly empty, and the clear is a call.
        if (!own_.empty()) own_.clear();
        shared_ = remembered;
    }
    // The key as the call's own text, to be changed.
    STRING& own() {
        if (shared_ != nullptr) {
            own_ = *shared_;
            shared_ = nullptr;
        }
        return own_;
    }
    void append_char(char c) { own().append_char(c); }

private:
    STRING own_;
    const STRING* shared_ = nullptr;
};

/*
 * key    the call's signature key: the escaped name, 0xA7, each argument's
 *        type name and ";" (a "::" in a type name as the byte 0x1B), and a
 *        closing 0xA7 when there is an argument
 * items  the argument values in call order, the receiver not among them;
 *        copies of the values' CALL_ARGs, whose objects belong to the frame
 *        in which they were evaluated, never to this record
 * count  the number of items
 * key_serial  a number that only keys of the same text carry, given by the
 *        memory of built keys (eval/signature_key_memo.h); 0 for a key made
 *        without it, which is then known by no number. Whoever changes the
 *        key sets it to 0.
 * key_name  null, or the name part, as given, of a key that is built only
 *        where its text is read (complete_signature_key): the search of a
 *        user operator that its sorts and searches call again and again
 *        then finds its routine by the key's serial alone
 */
struct CALL_ARGS {
    CALL_KEY key;
    CALL_ARG* items = nullptr;
    int count = 0;
    std::uint64_t key_serial = 0;
    const char* key_name = nullptr;
};

// The object of an argument as the argument checks see it: the chain end,
// one reference hop, and one more step when that lands on a link.
OBJECT* argument_value(const CALL_ARGS* args, int i);

[[nodiscard]] const char* check_arg_count(const CALL_ARGS* args, int n);
[[nodiscard]] const char* check_arg_count_range(const CALL_ARGS* args, int min, int max);
[[nodiscard]] const char* check_arg_defined(const CALL_ARGS* args, int i);
[[nodiscard]] const char* check_all_args_defined(const CALL_ARGS* args);
[[nodiscard]] const char* check_arg_not_empty(const CALL_ARGS* args, int i);
[[nodiscard]] const char* check_all_args_not_empty(const CALL_ARGS* args);
[[nodiscard]] const char* check_arg_type(const CALL_ARGS* args, int i, TYPE_LETTER letter, bool not_empty);
[[nodiscard]] const char* check_arg_type_either(const CALL_ARGS* args, int i, TYPE_LETTER letter1, TYPE_LETTER letter2,
                                                bool not_empty);
// The components of the any2 argument i must be ints (through one link);
// their 32-bit values go to first and second, written only on success.
[[nodiscard]] const char* check_arg_pair_types(const CALL_ARGS* args, int i, int& first, int& second);
[[nodiscard]] const char* check_arg_is_variable(const CALL_ARGS* args, int i, bool check_defined);

// The object behind argument i and the binding mode with which to store or
// bind it: VALUE (a copy), REFERENCE or CALL_ALIAS. With
// `transfer` an argument that may not be changed is refused by raising
// ("Transfer to input variable ..." with `input`, else "Transfer to
// variable output object of type 'args' ...").
void resolve_call_arg(const CALL_ARGS* args, TREE_NODE* node, int i, bool transfer, bool input, OBJECT*& object,
                      ASSIGN& binding_mode);

// The 32-bit value of an int, saturating at the ends of the range.
int int_value_32(const OBJECT* int_object);
int int_value_32(const BIG_INT& value);
// The value of an int as far as 64 bits hold it, saturating beyond: the
// size a program asked for, for messages that name it.
long long int_value_64(const OBJECT* int_object);

// The argument buffer, for the lookups that share it.
STRING& argument_message_buffer();
