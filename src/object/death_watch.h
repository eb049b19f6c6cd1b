// Watches on objects that built-in code keeps a pointer to across program
// code that may destroy them.
#pragma once

#include <utility>
#include <vector>

class OBJECT;
class RESULT_LIST;

// Code values that name a context object (object/code_context.h) and
// watches begun: while there are none, the death of an object tells no one,
// at the cost of one test.
extern long death_listeners;

/*
 * Values are found before the code that follows them runs: the receiver of
 * a call before its arguments, an argument or an operand before the next
 * one, whose evaluation may call a routine that destroys the first (a
 * member of an instance the routine replaces, an element it removes).
 * Holding such a value would refuse more than its death (a payload replaced
 * in a living object harms no one) and cannot hold a number. So the
 * built-in code watches the object instead, and asks the watch before it
 * uses the pointer again.
 *
 * Watches nest as the evaluations that make them do, innermost first. A
 * watched object carries a flag, so that the death of every other object
 * costs one test of a byte it loads anyway; each watch puts the flag back
 * as it found it, which leaves it set while an outer watch names the
 * object.
 */
class WATCH_STACK_ENTRY {
public:
    WATCH_STACK_ENTRY(const WATCH_STACK_ENTRY&) = delete;
    WATCH_STACK_ENTRY& operator=(const WATCH_STACK_ENTRY&) = delete;

    // Whether a watched object has died since the watch began.
    bool died() const { return died_; }

protected:
    WATCH_STACK_ENTRY() = default;
    ~WATCH_STACK_ENTRY() {
        if (entered_) leave();
    }
    void enter() {
        outer_ = innermost;
        innermost = this;
        entered_ = true;
        ++death_listeners;
    }
    // Leaves the stack and puts back the flags the watch found, the last
    // watched first: an object watched twice found its own flag set the
    // second time. After a death nothing is put back, as the dead object's
    // flag can no longer be reached; the others keep theirs, which only
    // costs their deaths a look at the watches.
    void leave();
    // Watches one more object, entering the stack with the first.
    void add(OBJECT* object);

    static WATCH_STACK_ENTRY* innermost;
    WATCH_STACK_ENTRY* outer_ = nullptr;
    // The first object watched, and the flag it had; the others, each with
    // its flag, in `more_` (null until there are others).
    OBJECT* first_ = nullptr;
    std::vector<std::pair<OBJECT*, bool>>* more_ = nullptr;
    bool first_was_watched_ = false;
    bool entered_ = false;
    bool died_ = false;

    friend void note_watched_death(const OBJECT* object);
};

// A watch on one object for as long as the watch lives.
class DEATH_WATCH : public WATCH_STACK_ENTRY {
public:
    // A watch that names no object yet, but holds its place on the stack:
    // an array of them, made at once and named in order before anything
    // else is watched, ends in the order of nesting too.
    DEATH_WATCH() { enter(); }
    // A watch on the object; one that cannot die while code runs
    // (object.h: may_die_while_code_runs), or null, is not watched, at no
    // cost.
    explicit DEATH_WATCH(OBJECT* object) { add(object); }

    // Names the object to watch, as the constructor does.
    void watch(OBJECT* object) { add(object); }
};

// A watch on the values of a list that are evaluated one after another:
// before each evaluation that may run program code, the values the list
// holds by then and does not own are watched. It enters the stack of
// watches only when it first watches a value, so that the usual
// evaluation, whose later values run no code, costs no more than asking.
class VALUES_WATCH : public WATCH_STACK_ENTRY {
public:
    VALUES_WATCH() = default;

    // Watches the values of the list, from the first one not yet covered,
    // that the list does not own and that may die, and `extra` (null for
    // none).
    void cover(const RESULT_LIST& values, OBJECT* extra);
    // How many values of the list were looked at.
    int covered() const { return covered_; }

private:
    int covered_ = 0;
};

// Marks every watch on the dying object: called by its destructor.
void note_watched_death(const OBJECT* object);
