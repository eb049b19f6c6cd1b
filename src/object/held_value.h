// Values that built-in code holds while program code runs, and the one guard
// that keeps program code from destroying them.
#pragma once

#include "base/copy_proof.h"
#include "object/instance.h"
#include "object/object.h"

/*
 * A value is held while built-in code keeps a pointer into it across a call
 * of program code: a for/For walk, a search or a sort running code, a stream
 * member calling a user `out` or `in`, a member routine running on its
 * instance. The mark is a count on the payload (the iteration count of each
 * iterable payload, the hold count of an instance header), so that it stays
 * with the value whichever object comes to own it.
 *
 * Every path by which a value dies or changes shape asks here first:
 * assignment, movement and linking onto an object (they refuse with the
 * text), emptying an object, and the removal of elements in the storage
 * (they raise at the statement being executed). The walk over the value
 * that is about to go costs no more than its destruction, and while nothing
 * is held anywhere (`held_values` is 0) every check returns at once.
 */
extern int held_values;

// The hold count of the object's own payload, or null for an object
// without a payload that can be held.
int* hold_counter_of(const OBJECT* object);
// The same count's value (0 for a payload that cannot be held).
inline int hold_count_of(const OBJECT* object) {
    const int* count = hold_counter_of(object);
    return count != nullptr ? *count : 0;
}
// Whether an object of the letter can be or hold a held payload; false for
// the scalars, held by an `any` or not, and for an `any` without a value (a
// function's output before its result is given): the usual targets of the
// assignments that ask while a member routine holds its receiver or a walk
// its value, and the usual elements of a list that loses one meanwhile.
// Inline: asked before the call of holds_held_value_inside.
inline bool letter_may_hold_held_value(TYPE_LETTER letter) {
    switch (lower_letter(letter)) {
    case TYPE_LETTER::INT:
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::REAL:
    case TYPE_LETTER::ANY: return false;
    default: return true;
    }
}
// Whether the object's payload, or a payload anywhere inside it, is held,
// for an object whose letter may hold one. Links are not followed.
bool holds_held_value_inside(OBJECT* object);
inline bool holds_held_value(OBJECT* object) {
    return held_values != 0 && letter_may_hold_held_value(object->type) && holds_held_value_inside(object);
}
// holds_held_value of a str with a value, which has no parts: the count of
// its own payload (the test of every str append).
bool str_payload_held(const OBJECT* text);
inline bool str_holds_held_value(const OBJECT* text) { return held_values != 0 && str_payload_held(text); }
// "infeasible during iteration" when the object holds a held value, else
// null: for the paths that answer with a refusal.
const char* held_value_text();
[[nodiscard]] inline const char* held_value_refusal(OBJECT* object) {
    return holds_held_value(object) ? held_value_text() : nullptr;
}
// Raises "infeasible during iteration" at the statement being executed when
// the object holds a held value: for the storage paths, before they change
// anything.
[[noreturn]] void raise_held_value();
inline void refuse_removal_of_held(OBJECT* object) {
    if (holds_held_value(object)) raise_held_value();
}

// Raises a payload's hold count, and the count of held values, for as long
// as it lives.
class HOLD_COUNT {
public:
    explicit HOLD_COUNT(int& count) : count_(count) {
        ++count_;
        ++held_values;
        copy_proof_lapse();
    }
    ~HOLD_COUNT() {
        --count_;
        --held_values;
    }
    HOLD_COUNT(const HOLD_COUNT&) = delete;
    HOLD_COUNT& operator=(const HOLD_COUNT&) = delete;

private:
    int& count_;
};

// Holds the value that a routine runs on or is given, for as long as it
// lives: the receiver (`this`) of a member routine, whatever its type, and
// both operands of a user-defined operator. The value is the end of the
// object's alias chain and one reference hop; an object without a payload
// that can be held (a number, no object at all) holds nothing.
class VALUE_HOLD {
public:
    VALUE_HOLD() = default;
    explicit VALUE_HOLD(OBJECT* object) { hold(object); }
    ~VALUE_HOLD() {
        if (count_ == nullptr) return;
        --*count_;
        --held_values;
    }
    VALUE_HOLD(const VALUE_HOLD&) = delete;
    VALUE_HOLD& operator=(const VALUE_HOLD&) = delete;

    // Holds the object's value, for a guard that holds nothing yet: one
    // made empty where its place is made before the value is known. The
    // receiver of every member routine and the operands of user operators
    // are instances, whose header is never null: their count is taken
    // inline, without the walk over the letters.
    void hold(OBJECT* object) {
        if (object == nullptr) return;
        // The usual value is an instance itself, whose chain ends at once.
        if (is_either_case_of(object->type, TYPE_LETTER::INSTANCE)) {
            take(&object->data.instance->hold_count);
            return;
        }
        OBJECT* value = object->follow_alias_chain_then_reference();
        if (lower_letter(value->type) == TYPE_LETTER::INSTANCE)
            take(&value->data.instance->hold_count);
        else
            hold_payload(value);
    }

private:
    // Holds the payload of a value other than an instance, if it has one.
    void hold_payload(OBJECT* value);
    void take(int* count) {
        count_ = count;
        ++*count_;
        ++held_values;
        copy_proof_lapse();
    }

    int* count_ = nullptr;
};
