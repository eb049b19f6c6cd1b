// Values that belong to one run although they live in static storage: the
// message buffers whose texts the units hand out, the names of the latest
// calls, the caches of the run's routines. Each registers itself where it is
// defined, and the end of the run empties them all at once, so that nothing
// of one run survives into the next and no unit keeps a list of its own.
#pragma once

#include <type_traits>
#include <utility>

// One registered value; the registry is an intrusive list whose head is
// constant-initialized, so objects of every unit may register during static
// initialization, in any order.
class RUN_SCOPED_BASE {
public:
    RUN_SCOPED_BASE(const RUN_SCOPED_BASE&) = delete;
    RUN_SCOPED_BASE& operator=(const RUN_SCOPED_BASE&) = delete;

    // Empties every registered value, the newest first.
    static void reset_all();

protected:
    RUN_SCOPED_BASE();
    ~RUN_SCOPED_BASE();
    virtual void reset() = 0;

private:
    RUN_SCOPED_BASE* next_;
};

/*
 * A value of type T that is emptied at the end of every run: used as a T
 * (it is one), declared in place of the plain static. A value that can be
 * made fresh is swapped with a fresh one, which frees its storage (a string
 * assigned an empty one would keep its buffer); any other is asked to
 * `clear` itself.
 */
template <class T>
class RUN_SCOPED final : public T, private RUN_SCOPED_BASE {
public:
    using T::T;
    using T::operator=;
    RUN_SCOPED() = default;

private:
    void reset() override {
        if constexpr (std::is_default_constructible_v<T> && std::is_move_constructible_v<T> &&
                      std::is_move_assignable_v<T>) {
            T fresh;
            std::swap(static_cast<T&>(*this), fresh);
        } else {
            this->clear();
        }
    }
};

// A unit's own way of emptying what it keeps for the run, where that is
// more than one value: its function runs at the end of every run.
class RUN_RESET final : private RUN_SCOPED_BASE {
public:
    explicit RUN_RESET(void (*empty)()) : empty_(empty) {}

private:
    void reset() override { empty_(); }
    void (*empty_)();
};
