// Display texts of routines and names, and the checks that built-in methods
// and statements make before they change an argument.
//
// Signature keys are internal texts (name, 0xA7, each argument type and
// ";", a closing 0xA7; module parts separated by 0x1B; ";", "\" and 0xA7
// inside names escaped by "\"). Messages show them as `real:set_prec(int)`
// or `a::b::x`. Every returned text lives in a buffer of this unit that the
// next call of the same operation overwrites.
#pragma once

struct CALL_ARG;
struct TREE_NODE;
class OBJECT;

// The key as display text: escapes dropped, 0x1B shown as "::", 0xFF as
// "\0". `position` receives the index of the first separator 0xA7 in the
// result, -1 when there is none.
const char* decode_key_text(const char* key, int& position);

// "prefix:" (when the prefix is not empty) and the decoded key cut at its
// first separator; with `with_arguments` the argument types follow as
// "(t1,t2)", or "()" when there are none.
const char* display_name(const char* prefix, const char* key, bool with_arguments);

// The name with each ";", "\" and 0xA7 escaped by a backslash.
const char* escape_key_text(const char* name);

// The text with each 0x1B shown as "::". Selector 0 and any other selector
// use two buffers, so two names can stand in one message.
const char* module_qualified_name(const char* text, int selector);

// "Procedure", "Function", "Type procedure" or "Type function".
const char* routine_kind_word(bool type_routine, bool procedure);

// Raises "<context> <text>" (system error at the node) when the argument
// may not be changed: a literal or a constant expression always; with
// `strict` also constant objects and results and a variable input object of
// type args. The context is display_name(prefix, key) or, with an empty
// prefix, the key as given.
// Which object a change reaches: the end of the alias chain, or past it one
// reference hop, as a method, a member access or a compound assignment
// writes.
enum class KEY_PATH { THROUGH_REFERENCE, ALIAS_CHAIN };
// Whether a variable leads to a hash key or set element on the path: the
// end of its alias chain is one (a walk or a search leaves its variable an
// alias of a key, and an alias made to that variable leads there too), or,
// through a reference, the end of the chain is a reference to one.
bool reaches_hash_key(OBJECT* variable, KEY_PATH path);

// A hash key or set element is refused on the path by which a change
// writes: the alias chain and one reference hop.
void check_mutable(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key, bool strict);
// The strict check for a change of the variable's own link rather than of
// what it refers to (`del` and `clear` of a reference drop the reference):
// a key is refused only at the end of the alias chain.
void check_link_mutable(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key);

// Raises "<context> infeasible during iteration" when an iteration runs
// over the argument's value.
void check_not_iterated(TREE_NODE* node, CALL_ARG argument, const char* prefix, const char* key);
// The same for replacing, moving or freeing a whole value: refused while
// the value or any value inside it is being iterated.
void check_not_iterated_value(TREE_NODE* node, OBJECT* object, const char* prefix, const char* key);
// Refuses to change a hash key or set element through a variable that is
// an alias of it or a reference to one ("infeasible for variable of
// constant object").
void check_not_hash_key(TREE_NODE* node, OBJECT* variable, const char* prefix, const char* key);
