// What a call site of a built-in type's method found out on its last call,
// kept in the record of the call's routine (eval/routine_record.h), not on
// the node.
//
// A call on a receiver of a built-in type is answered by the handlers that
// the receiver's held type registered, with the signature key of the call's
// name and of its values' held types; nothing the program defines takes such
// a call first. So the receiver's letter, the form (function or procedure)
// and the values' letters decide the handler and the key alone: a call that
// repeats them takes both from its site, without building or matching the
// key, and the row that the handler's table found for that key with them.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "front/tree_node.h"

struct CALL_ARGS;
class OBJECT;
struct IN_PLACE_METHOD;
struct METHOD_HANDLERS;
enum class IN_PLACE_FORM : char;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

struct BUILTIN_CALL_SITE {
    // Calls with more values are not bound.
    static constexpr int MAX_VALUES = 8;

    // The inputs of the binding. `handlers` null: nothing bound.
    const METHOD_HANDLERS* handlers = nullptr;
    TYPE_LETTER receiver{};  // held type of the receiver, lower case
    bool procedure = false;
    std::int8_t count = 0;
    TYPE_LETTER values[MAX_VALUES]{};  // each value's held type, lower case
    // For a value of a user type, its definition; a user type's part of the
    // key is its name as the running statement shows it, so a binding with
    // one holds only for that statement.
    const TREE_NODE* definitions[MAX_VALUES]{};
    bool names_user_type = false;
    const TREE_NODE* shown_from = nullptr;
    // The key that those inputs make, kept to the end of the run
    // (eval/signature_key_memo.h), with its serial.
    const STRING* key = nullptr;
    std::uint64_t key_serial = 0;

    // The row of a built-in type's method table that the key with this
    // serial found last time (eval/method_table.h): a table's answer
    // depends on nothing but the key.
    const void* method_index = nullptr;  // the table's index; null: none
    int method_row = -1;
    std::uint64_t method_key_serial = 0;

    // The method that runs in place (eval/method_handlers.h) which the call
    // named, without values, on a receiver of the held type
    // `in_place_receiver` in the form `in_place_form`; null: none. A
    // receiver of another type, or the other form, asks again.
    const IN_PLACE_METHOD* in_place = nullptr;
    TYPE_LETTER in_place_receiver{};
    IN_PLACE_FORM in_place_form{};

    // The letter of the built-in type that the name `type_name` (the text of
    // the type node of a call T:name(...), which lives as long as the tree)
    // names; null: not looked up yet.
    const char* type_name = nullptr;
    TYPE_LETTER type_letter{};

    // The objects of the str literals among the call's value nodes, by the
    // node's place, for a method that only reads its values
    // (eval/shared_literals.h); null: none made yet. The run owns them.
    OBJECT* shared_texts[MAX_VALUES]{};
};
