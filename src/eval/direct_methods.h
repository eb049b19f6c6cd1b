// Built-in method reads made in place. A call `v.size()`, `t.get(i)`,
// `l.get(i)`, `h.def(k)` or `h[k]` whose receiver v is a plain variable
// holding a value of its own (no link) of a built-in type, and whose
// arguments are plain variables or ints computed in place, reaches one
// known handler of that type, and nothing of the program runs on the way.
// The readers here give that handler's one result where it stands, without
// argument frames, signature keys or result objects. Whatever they cannot
// prove to end exactly as the general call would (another type, an index
// outside, a missing key, a refusal to raise) they decline, with nothing
// done, and the general call runs. Each reads the node in the context in
// which it is evaluated.
#pragma once

#include "object/call_arg.h"

class BIG_INT;
class OBJECT;
struct TREE_NODE;

// `v.size()` of a str, list or hash: the size, in `storage`, and a pointer
// to it; null for every other node.
const BIG_INT* direct_method_int(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context);

// `t.get(i)` of a str, the index inside the text: its character, in `c`;
// false for every other node.
bool direct_method_char(TREE_NODE* node, char& c, const CALL_ARG& context);

// `h.def(k)` of a hash with one key that is a str, int or char variable
// with a value: whether the hash holds the key, in `outcome`; false for
// every other node.
bool direct_method_bool(TREE_NODE* node, bool& outcome, const CALL_ARG& context);

// `l.get(i)` of a list, the index inside the list, the element a value of
// its own (no link): the element itself, of which the call hands out a
// copy; null for every other node.
OBJECT* direct_list_element(TREE_NODE* node, const CALL_ARG& context);

// `l.get(i)`, or `l[i]` of a list that the call may change, the index
// inside the list, the element an int with a value of its own (no link):
// its number, which the call hands out as a copy or through an alias; null
// for every other node.
const BIG_INT* direct_list_int(TREE_NODE* node, const CALL_ARG& context);

// `h[k]` of a hash that the call may change, with one key as for
// direct_method_bool that the hash holds, its value an int with a value:
// that value, which the call hands out through an alias (a link result);
// null for every other node.
OBJECT* direct_hash_int_value(TREE_NODE* node, const CALL_ARG& context);

// The str handler notes the key of every call it answers, since its errors
// name the latest one; the str reads here note theirs through this entry,
// which types/ registers at start-up, with keys that live as long as the
// program. Until then str is read the general way.
extern void (*note_str_function_call)(const char* key);
