// One assignment as the assignment statements perform it, for the other
// places that carry out an assignment operator on a target and a source
// (the method `exec` of operator values).
#pragma once

#include "front/tree_node.h"
#include "object/call_arg.h"

// The operation behind one assignment operator; null or the refusal's text.
using ASSIGN_OPERATION = const char* (*)(OBJECT* target, OBJECT* source);

// The operation of the assignment operator with these two characters (the
// second 0 for one character): = @ $ ? ~ += -= *= /= %= ^=; null for any
// other operator.
ASSIGN_OPERATION assignment_operation(char first, char second);

// Target op source with the checks of the statements: user-defined compound
// operators first, the restrictions of output and input objects and args
// values, changeability; every refusal is raised at the node.
void assign_one(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& source, ASSIGN_OPERATION operation,
                const char* operator_text);

// Whether the statement node with this statement handler runs as `=`:
// bound to it on the first run, or to one of the handlers of its shapes.
bool runs_plain_assignment(const TREE_NODE* node, TREE_NODE::STMT_HANDLER handler);
