/*
 * Reads zelno.sys line by line and feeds each non-empty line, split into key and value, to the
 * same set_option_value that the command line uses. The first faulty line prints its message and
 * stops the reading, while the lines before it stay applied.
 */
#include "app/config_file.h"

#include <cctype>
#include <cstdio>

#include "base/banner.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/options.h"
#include "front/identifier.h"
#include "base/process_directory.h"

namespace {

// Splits a line at its first white-space character: the key before it and
// the value after it, trimmed of blanks and tabs.
void split_line(const STRING& line, STRING& key, STRING& value) {
    const char* text = line.text();
    int length = line.length();
    // For "n   5 " the gap is at 1: the key is "n", and the rest from index 2 is trimmed to "5". A
    // line without white space is all key and gets an empty value. The cast is needed because
    // isspace is undefined for negative char values.
    int gap = 0;
    while (gap < length && !std::isspace((unsigned char)text[gap])) ++gap;
    key = line.substring(0, gap - 1);
    value = gap < length ? line.substring(gap + 1, length - 1) : STRING();
    value.trim(" \t");
}

// Applies one line; returns true after printing its error.
bool apply_line(const STRING& line, int line_number) {
    STRING key, value;
    split_line(line, key, value);
    if (set_option_value(key.text(), value)) {
        if (key.equals("a", 1) && !is_identifier(value)) {
            std::printf("%s", version_banner());
            std::printf(message_text("datzelzeikeizulnamapp"), line_number, value.text());
            return true;
        }
        return false;
    }
    // Reached only for keys that set_option_value did not take; "v" is a bare switch, so any value
    // behind it is an error.
    if (key.equals("v", 1)) {
        if (value.empty()) {
            show_version = true;
            return false;
        }
        std::printf("%s", version_banner());
        std::printf(message_text("datzelzeierwkeiwerproopt"), line_number);
        return true;
    }
    std::printf("%s", version_banner());
    std::printf(message_text("datzelzeiunbproopt"), line_number, key.text());
    std::printf("\n%s", message_text("zulopt"));
    print_option_list(false);
    return true;
}

}  // namespace

bool read_config_file(const char* argv0) {
    STRING directory = program_directory(argv0);
    // Without a known program directory the name stays relative and is looked up in the current
    // directory.
    STRING path = directory.empty() ? STRING("zelno.sys") : STRING(0, "%s/zelno.sys", directory.text());
    FILE_DATA file(path.text());
    // Checked before opening, so that a missing file passes silently while one that exists but
    // cannot be opened is reported as an error.
    if (!file.exists()) return false;
    if (const char* error = file.open("i")) {
        std::printf("%s", version_banner());
        std::printf("%s\n", error);
        return true;
    }
    STRING_LIST lines;
    file.read_lines(lines);
    file.close();
    int line_number = 1;
    // The number advances in the loop header, so skipped empty lines count too and messages give
    // the line's true position, starting at 1.
    for (STRING_LIST::CELL* cell = lines.head; cell; cell = cell->next, ++line_number) {
        if (cell->item.empty()) continue;
        if (apply_line(cell->item, line_number)) return true;
    }
    return false;
}
