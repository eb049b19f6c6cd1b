// REFUSABLE: the answer of an operation that yields a value and may be
// refused. Operations without a value answer with the message text alone.
#pragma once

// `refusal` is null on success, and then `value` is the answer; otherwise it
// is the finished message text and `value` is the type's empty value. The
// type is [[nodiscard]], so every function that answers with it is too.
template <class T>
struct [[nodiscard]] REFUSABLE {
    T value{};
    const char* refusal = nullptr;

    bool refused() const { return refusal != nullptr; }
};
