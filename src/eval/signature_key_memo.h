// A memory of recently built signature keys. A call's key is a function of
// its name and of the type of each value (a user type's as the running
// statement names it), so a key remembered for the same name and the same
// types is the very key that building it again would give. The calls of
// built-in methods in a loop thus share their key instead of escaping the
// name and joining the type names on every step.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "eval/call_args.h"
#include "object/call_arg.h"

struct TREE_NODE;

// Makes `key` share the key remembered for this name and these values,
// when one is, and sets `serial` to its serial; the call node only chooses
// the slot. A key text keeps its serial to the end of the run, and no other
// text ever gets that serial.
bool remembered_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count, CALL_KEY& key,
                              std::uint64_t& serial);

// The serial of the key remembered for this name and these values, without
// its text; 0 when none is.
std::uint64_t remembered_signature_serial(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count);

// Remembers the key built for this name and these values, unless there are
// too many values, and makes `key` share the remembered text; its serial,
// or 0 when it is not remembered.
std::uint64_t remember_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count,
                                     CALL_KEY& key);
