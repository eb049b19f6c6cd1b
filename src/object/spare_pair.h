// The payload of a pair of two ints kept for the next pair made of ints.
#pragma once

struct ANY2;

/*
 * An edge address `i -> j` is made, passed to a graph's method and freed at
 * every insert of a loop. A pair whose components are two ints of their
 * own dies with nothing left to tell: no link reaches a component, no mark
 * is set, and no death watch runs anywhere. Its payload is then kept
 * instead of freed, one at a time, and the next pair made of two ints
 * takes it and writes its numbers over the kept ones, without making or
 * freeing the two components and their numbers. Whatever the pair held is
 * overwritten before it is seen, so no program tells the difference. The
 * end of the run frees what is kept.
 */

// Keeps the payload of a dying pair when it qualifies and none is kept;
// false, with nothing done, otherwise (the caller frees it).
bool keep_spare_pair(ANY2* pair);

// The kept payload, handed over (its components ints with numbers of the
// last pair), or null.
ANY2* take_spare_pair();
