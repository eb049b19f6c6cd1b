// Elements of the built-in collections read and stored where they stand.
#pragma once

#include <cstdint>

#include "front/tree_node.h"
#include "object/call_arg.h"

class BIG_INT;
class OBJECT;

/*
 * One way in for every call that reads or stores one element of a
 * collection: `get` and `[]` of a list or an array with one index, of an
 * array2 with a row and a column, of a hash with one key that is a str,
 * int or char variable or an int computed in place (`[]` enters a missing
 * key as its handler does); `set` of an array, an array2 or a list with
 * the address and a value (`Get` and `Set` of them counting from the
 * end), or of a hash with one such key that it holds; `def` of a hash or
 * a set and `ins` of a set with one such key. Such a call reaches one known handler of the
 * receiver's type. When its indices are ints read in place
 * (direct_operands.h) and its value a scalar read in place, the slot is
 * found here, without argument frames, signature keys or the handler's
 * walk of checks, and the element is read where it stands or the value is
 * stored into the slot.
 *
 * What a member node reads (`get`, `Get`, `[]`, `def` or none) is decided
 * once, on its first run, from its tree alone, and kept as the handler it
 * binds to (member_operator.h); what a member statement stores (`set`,
 * `Set`, `ins` or none) is decided the same way. Where the receiver is a
 * variable of the running code, no member of a type, and every index is
 * one too or word arithmetic of such variables and literals, the bound
 * handler says so too: the objects are taken from the activation and the
 * arithmetic computed in a machine word, without asking the nodes again. The receiver's type, the
 * indices and the slot are looked at on every run. Whatever cannot be
 * shown to end
 * as the handler would end (another type, an index outside, an undefined
 * slot, a missing key, a receiver that may not change, an element that is
 * a link) is declined with nothing done, and the general call runs and
 * reports exactly as before. With the fast-path switch off everything here
 * declines.
 *
 * An element read in place is the collection's own object. It is used
 * before any code of the program runs (the operand readers compute with it
 * at once), or copied: a value list, which may outlive program code that
 * empties, resizes or retypes the collection, gets the copy or the alias
 * that the handler would hand out, and from then on the held-values guard
 * and the links of the alias take care of it as they do for the handler's.
 */

// The element that the call reads on the receiver (an object at the end of
// its alias chain, as a member node hands it to its items, or a link to a
// collection, read behind it as the handler reads it), in place, and in
// `mode` how the call hands it out: CONSTANT_RESULT for `get` (a copy),
// LINK_RESULT for `[]` (an alias). Null to decline.
OBJECT* element_in_place(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, PASS& mode);

// The same for a member node `c.get(...)` or `c[...]` whose receiver c is a
// plain variable holding a collection of its own or a link to one (a
// parameter, a walk's variable), or itself such an element
// read in place (`l.get(0).get(1, 2)`) or a member variable read in place
// (`x.c`, with `mode` the member mode that the general way hands it on in);
// null also for an element that is a link.
OBJECT* member_element_in_place(TREE_NODE* member, const CALL_ARG& context, PASS& mode);

// The element that a member node bound to an element read reads in place
// through `[]`, as `element`, in the mode of the alias that the call hands
// out: the holder of a member read in place (`h[k].count`), which the
// general way reaches through that alias. False, with nothing read, for
// `get`, an element that is a link, and to decline.
bool linked_element_in_place(TREE_NODE* member, const CALL_ARG& context, CALL_ARG& element);

// The handler that a member node binds on its first run, by its tree alone
// (member_operator.h, is_member_handler); the general one with the fast
// paths off. Makes the call's argument nodes.
TREE_NODE::EVAL_HANDLER member_handler_of(TREE_NODE* member);

// Appends what the call's handler would append for the element that a
// member node bound to an element read reads in place, a copy or an alias
// of it; false, with nothing appended, to decline.
bool element_appended(TREE_NODE* member, const CALL_ARG& context, RESULT_LIST& values);

// Such an element that is an int with a value; null otherwise.
const OBJECT* member_element_int(TREE_NODE* member, const CALL_ARG& context);

// Whether the member node reads an element of a collection named by a
// variable of the running code at indices so named (the handler it binds,
// or will bind on its first run, by its tree alone); asked when a statement
// binds its handler.
bool is_named_element_read(TREE_NODE* member);

// Whether such a node may read an int from an array, an array2 or a list:
// false when its receiver is a variable whose type is fixed to another
// (a hash, a str ...), which no run changes. Asked when a statement binds
// its handler, while the receiver's body runs.
bool may_read_sequence_element(TREE_NODE* member);

// The number of the element that such a node reads from an array, an
// array2 or a list, when it is an int with a value; null otherwise. It
// needs no context: no member of a type is read. An int that its slot keeps
// in its word (element_row.h) is read into a number of this module's own,
// valid until the next call: the callers read it at once.
const BIG_INT* named_element_int(TREE_NODE* member);

// The value of that number in a machine word, as BIG_INT::word_value reads
// it; false where it has none or there is no such number.
bool named_element_word(TREE_NODE* member, long long& value);

// The truth of such an element that is a bool with a value, or of
// `c.def(k)` on a hash or set held by a plain variable, in `truth`; false
// otherwise.
bool member_element_truth(TREE_NODE* member, const CALL_ARG& context, bool& truth);

// Appends what the call's handler would append for the element, a copy or
// an alias of it; false, with nothing appended, to decline.
bool element_read_into(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, RESULT_LIST& values);

// The element that a member node `l.get0()` or `l.Get0()` of a variable (a
// member too) holding a plain list that is not empty hands out, the first
// or the last, when it is a number, a text, a char or a bool (no link):
// the method would hand out a copy of it, which a reader that only copies
// it may skip. Null, with nothing read, for every other node and with the
// fast paths off.
OBJECT* end_element_in_place(TREE_NODE* member, const CALL_ARG& context);

// Whether element_read_into may read the call: a call found to be of no
// element form (a method such as `Get0` or `size`) is never read, and the
// usual call on a collection asks no more than this.
inline bool may_read_element(const TREE_NODE* call) { return call->element_form != ELEMENT_FORM::NONE; }

// Where an index counts from: `get` and `set` count from the first place,
// `Get` and `Set` from the last.
enum class INDEX_FROM : bool { START, END };

// What a member statement stores by its tree alone: SET or SET_FROM_END for
// `c.set(...)` and `c.Set(...)` with two or three arguments written, INS for
// `c.ins(k)` with one; NONE for every other statement. Decided once, when
// the statement first runs, which then binds to the handler of the form.
ELEMENT_FORM element_store_form(TREE_NODE* statement);

// Runs a statement of the form SET or SET_FROM_END (`from` tells which)
// when it stores one value into one slot as described; false, with nothing
// done, to decline.
bool element_set_in_place(TREE_NODE* statement, INDEX_FROM from, const CALL_ARG& context);

// Whether a statement of the form SET names its receiver by a variable of
// the running code, no member of a type, every index by one too or by word
// arithmetic of such variables and literals, and no node of it
// but the statement and the call's argument node can hold argument frames:
// it then binds to the handler that reads them from the activation at once.
bool element_store_by_names(TREE_NODE* statement);

// What runs a member statement the general way, where a store here
// declines: handed in by the statement's handler, which then only passes
// the statement on.
using GENERAL_STATEMENT = void (*)(TREE_NODE* statement, const CALL_ARG& context);

// Runs such a statement as element_set_in_place does, or else `general`
// with nothing done.
void element_set_by_names(TREE_NODE* statement, const CALL_ARG& context, GENERAL_STATEMENT general);

// Whether the value node of such a statement is arithmetic that word
// arithmetic computes (direct_operands.h, is_word_operand): it then binds
// to the handler that computes the value in a machine word first.
bool element_store_value_is_word(TREE_NODE* statement);

// Runs such a statement as element_set_by_names does, the value computed
// in a machine word where it gives one, or else `general`.
void element_word_set_by_names(TREE_NODE* statement, const CALL_ARG& context, GENERAL_STATEMENT general);

// Runs a statement of the form INS when it enters one key into a set;
// false, with nothing done, to decline.
bool key_inserted_in_place(TREE_NODE* statement, const CALL_ARG& context);

// The position that the int argument node names among `length` places,
// when it is read in place and lies inside.
bool position_inside(TREE_NODE* argument, int length, int& position, const CALL_ARG& context,
                     INDEX_FROM from = INDEX_FROM::START);

// The key that a hash is asked for when the argument node is a plain str,
// int or char variable with a value: as the hash stores an argument of a
// simple type, the object itself, compared by value. Null otherwise.
OBJECT* simple_key(TREE_NODE* argument, const CALL_ARG& context);
