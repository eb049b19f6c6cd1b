// A depth count for the operations that recurse through nested values
// (equality, ordering, copies of lists and graphs): past a fixed depth they
// stop with "Stack overflow" instead of exhausting the native stack.
#pragma once

class NESTING_GUARD {
public:
    // Deep enough for any reasonable value, shallow enough that the frames of
    // the object model and the storage between two levels fit in the stack,
    // also in a sanitizer build.
    static constexpr int limit = 2000;

    // Throws the "Stack overflow" error past the limit. Inline: every level
    // of a nested value passes one.
    NESTING_GUARD() {
        if (depth >= limit) overflow();
        ++depth;
    }
    ~NESTING_GUARD() { --depth; }
    // Whether `levels` more guards would pass: a shortcut that does the work
    // of nested operations in one step must not pass where they would stop.
    static bool has_room(int levels) { return depth + levels <= limit; }
    NESTING_GUARD(const NESTING_GUARD&) = delete;
    NESTING_GUARD& operator=(const NESTING_GUARD&) = delete;

private:
    [[noreturn]] static void overflow();
    static int depth;
};
