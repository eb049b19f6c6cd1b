/*
 * Decodes the noted key once, a fixed key before a copied one, and serves that text until noted
 * anew.
 */
#include "types/latest_call_name.h"

#include "front/display.h"

const char* LATEST_CALL_NAME::text() {
    if (!built_) {
        name_ = display_name(type_name_, fixed_key_ != nullptr ? fixed_key_ : key_.text(), false);
        built_ = true;
    }
    return name_.text();
}

void LATEST_CALL_NAME::clear() {
    key_.clear();
    key_serial_ = 0;
    fixed_key_ = nullptr;
    name_.clear();
    built_ = false;
}
