// Built-in method reads made in place. A call `v.size()`, `t.get(i)` or
// `h.def(k)` whose receiver v is a plain variable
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

// `v.size()` of a str, list or hash, or another method without values
// whose row that runs in place gives its int as a word (`s.int()` of a
// plain decimal text): the int, in `storage`, and a pointer to it; null for
// every other node.
const BIG_INT* direct_method_int(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context);
// The same int as a machine word, for word arithmetic; false for every
// other node.
bool direct_method_word(TREE_NODE* node, long long& value, const CALL_ARG& context);

// `t.get(i)` of a str, the index inside the text: its character, in `c`;
// false for every other node.
bool direct_method_char(TREE_NODE* node, char& c, const CALL_ARG& context);

// The character at `position` of a str (an object of str, either case, with
// a value) as `get` with that one int gives it, the call noted as its
// handler notes it; false, with nothing done, for a position outside the
// text, where the handler refuses.
bool str_char_in_place(OBJECT* str, long long position, char& c);

// `h.def(k)` of a hash with one key that is a str, int or char variable
// with a value: whether the hash holds the key, in `outcome`; false for
// every other node.
bool direct_method_bool(TREE_NODE* node, bool& outcome, const CALL_ARG& context);
// Whether direct_method_bool may answer for the node, by its form alone: a
// member node whose item is a call named `def`. A reader of a condition of
// another form asks it once, when it binds its handler, and then never
// calls direct_method_bool.
bool may_be_keyed_test(const TREE_NODE* node);

// The str handler notes the key of every call it answers, since its errors
// name the latest one; the str reads here note theirs through this entry,
// which types/ registers at start-up, with keys that live as long as the
// program. Until then str is read the general way.
extern void (*note_str_function_call)(const char* key);
