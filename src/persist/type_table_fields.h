// The fields of one type-table entry as the scanner and the reader split
// them. A type's name may itself hold ":" (the path through its enclosing
// types, "::" of a module), so the name ends at the first field that is a
// bare number, the member count: names are identifiers and never one.
#pragma once

#include <string>

// Whether the field is the member count that ends the entry's name.
bool is_count_field(const std::string& field);
// The member count of a count field; false when it is negative or leaves
// the int range.
bool count_of_field(const std::string& field, int& count);
