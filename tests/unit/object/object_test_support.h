// Helpers of the object model tests: values made from text, and a value of
// every type letter that is not empty.
#pragma once

#include <memory>
#include <string>

#include "base/str_data.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "object/object.h"
#include "object/object_text.h"

inline std::unique_ptr<OBJECT> make_int(const char* text) {
    auto object = std::make_unique<OBJECT>(TYPE_LETTER::INT);
    (void)object_from_text(object.get(), text);
    return object;
}

inline std::unique_ptr<OBJECT> make_str(const char* text) {
    auto object = std::make_unique<OBJECT>(TYPE_LETTER::STR);
    (void)object_from_text(object.get(), text);
    return object;
}

// The output text, or "!" followed by the refusal.
inline std::string text_of(OBJECT* object) {
    REFUSABLE<const char*> text = object_to_text(object);
    return text.refused() ? std::string("!") + text.refusal : std::string(text.value);
}

// Appends the value to a list or args object by copy.
inline void list_append(OBJECT* list, OBJECT* value, ASSIGN mode = ASSIGN::VALUE) {
    list->data.list->append(value, mode);
}

// Gives a fresh object of a payload letter a value that is not empty.
void fill_value(OBJECT* object);
