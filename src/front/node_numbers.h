// The numbers of the nodes that hold a plainly written int literal: one
// copy of each value for the whole process.
//
// A program writes the same few numbers over and over (`i = i + 1`), and a
// record of its own for each occurrence cost 40 bytes a literal. A literal
// whose text is the value's own decimal text (no leading zero, no "+", not
// "-0") therefore shares one record with every other literal of its value;
// nothing writes into it and no node frees it. Every other literal keeps
// a record of its own, which is how its text is kept as written.
#pragma once

class BIG_REAL;

// The shared record of the int literal written as `text`, made on its
// first request; null for a text that is no plainly written int.
const BIG_REAL* shared_node_number(const char* text);
