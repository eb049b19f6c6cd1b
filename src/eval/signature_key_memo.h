// A memory of recently built signature keys. A call's key is a function of
// its name and of the type of each value (a user type's as the running
// statement names it), so a key remembered for the same name and the same
// types is the very key that building it again would give. The calls of built-in methods in a loop thus
// copy their key instead of escaping the name and joining the type names on
// every step.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "object/call_arg.h"

struct TREE_NODE;

// Sets `key` to the key remembered for this name and these values, when
// one is, and `serial` to its serial; the call node only chooses the slot.
// A remembered key keeps its serial while it stays in its slot, and no
// other text ever gets that serial.
bool remembered_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count, STRING& key,
                              std::uint64_t& serial);

// The serial of the key remembered for this name and these values, without
// its text; 0 when none is.
std::uint64_t remembered_signature_serial(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count);

// Remembers the key built for this name and these values, unless there are
// too many values; its new serial, or 0 when it is not remembered.
std::uint64_t remember_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count,
                                     const STRING& key);
