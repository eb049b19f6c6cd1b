// The fuzz input cut into program lines as the file reader cuts a file: at
// line feeds, with NUL stored as 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/linked_list.h"
#include "base/string.h"

inline void input_lines(const uint8_t* data, size_t size, STRING_LIST& lines) {
    std::string line;
    for (size_t i = 0; i < size; i++) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.append(STRING(line.c_str()));
            line.clear();
        } else {
            line.push_back(c == 0 ? '\xFF' : c);
        }
    }
    lines.append(STRING(line.c_str()));
}
