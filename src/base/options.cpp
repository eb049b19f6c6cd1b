/*
 * Holds the option values as globals and sets them by key. Directories of "n" accumulate in the
 * order given, while any other accepted key overwrites what was there.
 */
#include "base/options.h"

#include <cstring>

STRING_LIST include_dirs;
STRING input_file_name;
bool input_binary = false;
STRING output_file_name;
bool output_binary = false;
bool output_append = false;
STRING application_name;
bool show_version = false;

namespace {

// Name and mode are set together, so "i" after "ib" also turns binary mode off again.
void set_input(const STRING& name, bool binary) {
    input_file_name = name;
    input_binary = binary;
}

// All three change at once: "Ob" followed by "o" leaves neither binary nor append set.
void set_output(const STRING& name, bool binary, bool append) {
    output_file_name = name;
    output_binary = binary;
    output_append = append;
}

}  // namespace

bool set_option_value(const char* key, const STRING& value) {
    if (std::strcmp(key, "n") == 0)
        include_dirs.append(value);
    else if (std::strcmp(key, "i") == 0)
        set_input(value, false);
    else if (std::strcmp(key, "ib") == 0)
        set_input(value, true);
    else if (std::strcmp(key, "o") == 0)
        set_output(value, false, false);
    else if (std::strcmp(key, "ob") == 0)
        set_output(value, true, false);
    else if (std::strcmp(key, "O") == 0)
        set_output(value, false, true);
    else if (std::strcmp(key, "Ob") == 0)
        set_output(value, true, true);
    else if (std::strcmp(key, "a") == 0)
        application_name = value;
    else
        return false;
    return true;
}

void clear_option_values() {
    include_dirs.clear();
    input_file_name.clear();
    output_file_name.clear();
    application_name.clear();
    // show_version is cleared here too, although no key of set_option_value sets it.
    input_binary = output_binary = output_append = show_version = false;
}
