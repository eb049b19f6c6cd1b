// What the object model and the collection storage need of the program's
// syntax tree and of statement execution, which live in the layers above
// them: the front end and the statement runner register these functions at
// start-up (front/front_services.h, exec/run_services.h). The object model
// keeps tree nodes only as pointers (the type of an instance, the tree of a
// code value) and asks through here whatever it must know about them.
#pragma once

#include <string>

#include "base/string.h"
#include "object/call_outcome.h"

class OBJECT;
class RESULT_LIST;
struct CALL_ARG;
struct ROUTINE_PARTS;
struct TREE_NODE;

// A user type's `<` made ready once for the many questions of one sort: the
// routine that a pair of instances of one type found, with the parts that
// run it at once, taken again by every later pair of that type at that
// statement. The object model keeps one per sort and hands it over; only
// the statement runner fills and reads it (exec/user_operator.h).
struct READY_LESS {
    const TREE_NODE* statement = nullptr;
    // The type of both sides; null while not ready.
    const TREE_NODE* type = nullptr;
    TREE_NODE* routine = nullptr;
    ROUTINE_PARTS* parts = nullptr;
    // The pairs of one type that may still ask to make it ready: the
    // search remembers a routine only after its first calls, which make its
    // parts, so one of the first few pairs finds them if they are ever made.
    int tries_left = 8;
};

struct TREE_SERVICES {
    // The prototype instance of a user type's definition; null when it has
    // none.
    OBJECT* (*prototype_of)(TREE_NODE* type_definition) = nullptr;
    // Whether the user type was defined as a `smalltype`.
    bool (*is_small_type)(TREE_NODE* type_definition) = nullptr;
    // Structural equality of two code trees.
    bool (*trees_equal)(const TREE_NODE* a, const TREE_NODE* b) = nullptr;
    // The name of a user type as seen from a node.
    std::string (*type_display_name)(TREE_NODE* from, TREE_NODE* definition) = nullptr;
    // The file index and line of a node, for errors raised at it.
    void (*node_position)(const TREE_NODE* node, int& file_index, int& line) = nullptr;
    // Runs the operator routine of a user type (see exec/user_operator.h).
    using USER_OPERATOR = CALL_OUTCOME (*)(TREE_NODE* node, const char* operator_text, const CALL_ARG& receiver,
                                           const CALL_ARG& operand, RESULT_LIST* results, OPERATOR_TRUTH* truth);
    USER_OPERATOR call_user_operator = nullptr;
    // `<` of two defined instances of one type letter read as a truth
    // through the sort's ready call (see exec/user_operator.h); false, with
    // nothing run, where the pair takes call_user_operator.
    using READY_USER_LESS = bool (*)(READY_LESS& ready, OBJECT* left, OBJECT* right, RESULT_LIST& results,
                                     OPERATOR_TRUTH& truth);
    READY_USER_LESS run_ready_less = nullptr;
};

extern TREE_SERVICES tree_services;

// Raises a system error with the text at the statement being executed, or
// without a position when none runs.
[[noreturn]] void raise_at_current_statement(const char* text);
