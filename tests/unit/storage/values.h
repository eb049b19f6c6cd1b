// Values for the storage tests: chars and strs need nothing but the object
// model, and their output texts are their characters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/str_data.h"
#include "storage/value_list.h"
#include "object/object.h"

using OBJECT_PTR = std::unique_ptr<OBJECT>;

inline OBJECT_PTR make_char(char c) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::CHAR));
    object->set_char_value(c);
    return object;
}

inline OBJECT_PTR make_str(const char* text) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::STR));
    object->data.str->text = text;
    return object;
}

// The characters of a value held as char or str (either case of letter).
inline std::string text_of(const OBJECT* object) {
    if (object->type == TYPE_LETTER::ANY) return "<v>";
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::CHAR: return std::string(1, object->char_value());
    case TYPE_LETTER::STR: return object->data.str->text.text();
    default: return std::string("<") + type_letter_char(object->type) + ">";
    }
}

// A list whose values are copies of the given chars.
inline void fill_chars(VALUE_LIST& list, const char* chars) {
    for (const char* c = chars; *c != '\0'; ++c) list.append(make_char(*c).get(), ASSIGN::VALUE);
}

inline std::string list_text(const VALUE_LIST& list) {
    std::string text;
    for (VALUE_LIST_NODE& node : list) {
        text += text_of(&node.value);
    }
    return text;
}

// Walks the list backwards too, so that a broken previous link shows.
inline bool links_consistent(const VALUE_LIST& list) {
    int forward = 0;
    VALUE_LIST_NODE* last = nullptr;
    for (VALUE_LIST_NODE& node : list) {
        if (node.previous != last) return false;
        last = &node;
        ++forward;
    }
    return last == list.tail && forward == list.count;
}
