// The sort of objects that all hold strs: the first eight bytes of each text
// are read once into a compact array beside the text's address, and the sort
// compares those words, reaching the texts only where the first eight bytes
// agree, instead of following each object to its text on every step.
#pragma once

#include "object/object.h"

// When every object, followed along its alias chain, carries the same str
// letter (`str` or an `any` holding one) and a value, reorders
// permutation[0 .. count - 1] exactly as sort_objects does and returns true.
// Otherwise changes nothing and returns false, and the general sort takes
// over.
bool sort_plain_strs(OBJECT** objects, int* permutation, int count, bool ascending);
