// Assignments with one side read in place beyond plain variables and int
// arithmetic (those are the statements' own): a char, or a str literal,
// into a str or char variable, an element of a list appended to a str
// variable, and int arithmetic on the int value of a hash entry. Each
// hands the one target and the one source to the statements' assign_one,
// exactly as the general pairing would; only the value lists and the
// temporary objects of the general evaluation are left out.
#pragma once

#include "exec/assignment.h"

struct TREE_NODE;

// Performs the assignment when both sides can be read in place; false,
// and nothing done, otherwise.
bool assigned_through_direct_reads(TREE_NODE* node, ASSIGN_OPERATION operation, const char* operator_text);
