// SMALL_BUFFER: a fixed-size run of plain values (the positions named by one
// call's arguments, say) that lives in the record itself while it is short
// and on the heap only beyond that, so that the usual call allocates nothing.
// The values start unset: every user writes a place before it reads it.
#pragma once

#include <cstddef>
#include <memory>

template <typename T, std::size_t INLINE_COUNT>
class SMALL_BUFFER {
public:
    explicit SMALL_BUFFER(std::size_t count)
        : heap_(count > INLINE_COUNT ? new T[count] : nullptr), data_(heap_ ? heap_.get() : inline_) {}
    SMALL_BUFFER(const SMALL_BUFFER&) = delete;
    SMALL_BUFFER& operator=(const SMALL_BUFFER&) = delete;

    T* data() { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }

private:
    T inline_[INLINE_COUNT];
    std::unique_ptr<T[]> heap_;
    T* data_;
};
