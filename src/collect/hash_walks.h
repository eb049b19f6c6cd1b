// The searches and sorts that hash and set share: both walk the entries of
// a VALUE_HASH in the order the last sort left, or else bucket by bucket,
// and sort by setting that order. A key (a set's element) is handed to the
// search and sort variables read-only: changed in place it would sit in the
// wrong bucket.
#pragma once

#include <vector>

#include "collect/collection_rules.h"

class VALUE_HASH;
struct VALUE_LIST_NODE;

// Every entry, bucket 0 to 96, each bucket from head to tail.
std::vector<VALUE_LIST_NODE*> entries_by_bucket(VALUE_HASH* hash);

// The find family: binds the variable to each entry's key or value, walking
// backwards when asked, and hands out the key of each match (or of the
// first only).
void find_entries(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, ENTRY_PART part,
                  bool backwards, bool all);

// Sorts by the keys or the values themselves.
void sort_entries(const METHOD_CALL& call, ENTRY_PART part, bool ascending);
// Sorts by the keys that the code argument computes from each key or value.
void sort_entries_by_code(const METHOD_CALL& call, const CALL_ARG& context, ENTRY_PART part, bool ascending);
