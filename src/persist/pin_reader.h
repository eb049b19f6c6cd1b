// The second pass of pin: rebuilds one value, with the objects inside it and
// the references among them, from the text that the scanner took. It trusts
// nothing in the text: every count, number, index and link is checked, and a
// refused read leaves its target as it was.
#pragma once

class OBJECT;
class STRING;
struct TREE_NODE;

// Reads the text into the target (alias chains already followed by the
// caller). Null, or the refusal text, valid until the next read or write.
const char* pin_read_value(OBJECT* target, const STRING& text, TREE_NODE* node);
