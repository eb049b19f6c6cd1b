// Equality and identity of values: the operators ==, !=, @@, !@, ?? and !?,
// and the equality of the elements of containers. Equality never fails:
// values of different types are simply unequal.
#pragma once

#include "object/element_services.h"
#include "object/object.h"

/*
 * Equality is structural, and references inside the two values must
 * correspond. While a top-level test runs, every object of the left value
 * that is compared with one of the right value gets it as its `partner`
 * (OBJECT field), and a reference of the left value paired with one of the
 * right value gets that reference. At the end the partners are checked (a
 * reference whose target lies inside the left value must be matched by one
 * to the corresponding object; one to an outside object by one to that same
 * object) and cleared again, also when an error unwinds the test. Only the
 * left value is marked, so the test is not symmetric when references are
 * involved.
 *
 * Nested values are compared recursively through the containers' own
 * equality; past a fixed depth the test stops with "Stack overflow" instead
 * of exhausting the native stack. The partner walks themselves iterate.
 */

// objects_equal (left, right, top_level) is declared with the storage's
// services: element pairs of containers are compared with top_level false.

// Whether a top-level objects_equal of two defined instances, neither a
// link, answers false at once, by a pair of plain first members that
// differ: what equality asks first of them, without the rest. False where
// it needs more.
bool instances_differ_at_first(const OBJECT* x, const OBJECT* y);

// The negation of a top-level objects_equal (the operator !=).
bool objects_not_equal(OBJECT* left, OBJECT* right);
// The value comparison by type letter of two objects of the same letter and
// definedness (neither a reference); pairs left with right.
bool values_equal_by_type(OBJECT* left, OBJECT* right);
// With `reset` clears the partner of the object and of everything inside it
// (true); otherwise checks that the references inside correspond.
bool check_partners(OBJECT* object, bool reset);

// objects_identical (the operator @@) is declared with the storage's services:
// each side followed one step when it is a link, then the same object.
bool objects_not_identical(OBJECT* left, OBJECT* right);
// ??: identity for two references, equality for two non-references, false
// for one of each.
bool objects_identical_or_equal(OBJECT* left, OBJECT* right);
bool objects_not_identical_or_equal(OBJECT* left, OBJECT* right);

// Counts the nesting of one recursive walk over a value (equality, ordering)
// and throws the "Stack overflow" error past the limit.
class VALUE_DEPTH_GUARD {
public:
    static constexpr int limit = 2000;
    VALUE_DEPTH_GUARD();
    ~VALUE_DEPTH_GUARD() { --depth; }
    VALUE_DEPTH_GUARD(const VALUE_DEPTH_GUARD&) = delete;
    VALUE_DEPTH_GUARD& operator=(const VALUE_DEPTH_GUARD&) = delete;
    // Whether one more level would pass the check.
    static bool has_room() { return depth < limit; }

private:
    static int depth;
};
