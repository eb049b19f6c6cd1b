// Test support: a program text parsed and analysed as the program run does
// it, with access to its top-level statements and their values.
#pragma once

#include <memory>
#include <string>

#include "base/error.h"
#include "eval/activation_frames.h"
#include "object/call_arg.h"

struct TREE_NODE;

// Sets up the program's globals with the program file "t.zel" for the
// lifetime of a test, and frees the tree, the values and any pending
// exception it leaves.
class EVAL_FIXTURE {
public:
    EVAL_FIXTURE();
    ~EVAL_FIXTURE();
    EVAL_FIXTURE(const EVAL_FIXTURE&) = delete;
    EVAL_FIXTURE& operator=(const EVAL_FIXTURE&) = delete;

    // Parses and analyses the program and allocates its top-level
    // variables; the report of a failure, or "".
    std::string load(const char* source);
    // The i-th top-level statement (from 0).
    TREE_NODE* statement(int i) const;
    TREE_NODE* root = nullptr;

private:
    std::unique_ptr<BODY_ACTIVATION> variables_;  // the program root's
};

// The message of the ERROR that the callable throws, "" when none.
template <class F>
std::string raised(F run) {
    try {
        run();
    } catch (const ERROR& error) {
        return error.message.text();
    }
    return "";
}

// Releases the owned objects of the list's items and empties it.
void release_items(RESULT_LIST& values);
