// The texts of the nodes: names and literals, one copy of each for the
// whole process.
//
// A program writes the same few names over and over (`x = x + 1` names `x`
// twice), and an allocation of its own for each occurrence cost some 32
// bytes a text. A node's text is therefore a shared copy that nothing
// writes into and no node frees; copying a node, as a code value does on
// every run, shares its text without a search.
#pragma once

#include <cstdint>
#include <cstring>

// The shared copy of `text`, made on its first request; null for null.
const char* shared_node_text(const char* text);

// The length of a shared copy (not null), kept in front of it: a literal
// read again and again is not measured each time.
inline int shared_node_text_length(const char* shared) {
    int32_t length;
    std::memcpy(&length, shared - sizeof length, sizeof length);
    return length;
}
