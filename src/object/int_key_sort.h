// The sort of objects that all hold plain ints: their values are read once
// into a compact array of machine integers and the sort runs there, instead
// of following each object's links and comparing big integers on every step.
#pragma once

#include "object/object.h"

// When every object, followed along its alias chain, carries the same int
// letter (`int` or an `any` holding one) and a value that fits a machine
// integer, reorders permutation[0 .. count - 1] exactly as sort_objects does
// and returns true. Otherwise changes nothing and returns false, and the
// general sort takes over.
bool sort_plain_ints(OBJECT** objects, int* permutation, int count, bool ascending);
