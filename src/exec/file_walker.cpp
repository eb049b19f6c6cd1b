// The walker of file values: the file is reopened for reading from its start
// and walked by characters (a char loop variable) or by lines (any other
// variable, each line converted into it). `for` reads as it goes; `For`
// reads the whole file first and walks it from the end.
#include <string>
#include <vector>

#include "base/file_data.h"
#include "base/string.h"
#include "exec/iteration_frame.h"
#include "exec/iteration_walkers.h"
#include "object/object.h"
#include "object/object_text.h"

namespace {

// The object that receives a line or character: the loop variable's links
// followed to the value's holder.
OBJECT* receiving_object(ITERATION& frame) { return frame.variable(0)->follow_alias_chain_then_reference(); }

bool reads_characters(ITERATION& frame) { return lower_letter(receiving_object(frame)->type) == TYPE_LETTER::CHAR; }

// Reopens the file for reading: its own reading mode when it has one.
void reopen(ITERATION& frame, FILE_DATA* file) {
    const char* mode = file->open_mode[0] == 'i' ? (file->open_mode[1] == 'b' ? "ib" : "i") : "i";
    file->close();
    frame.check(file->open(mode));
}

// Stores a character read from the file into the char that the loop
// variable designates; NUL is kept as 0xFF.
void store_character(ITERATION& frame, char c) {
    receiving_object(frame)->set_char_value(c == 0 ? static_cast<char>(0xFF) : c);
}

void store_line(ITERATION& frame, const char* line) { frame.check(object_from_text(frame.variable(0), line)); }

// One line into `line`, whose buffer serves every line of the walk; false
// at the end of the file. A file is no terminal, so no backspace is undone.
bool next_line(ITERATION& frame, FILE_DATA* file, std::string& line) {
    frame.check(file->open_input());
    line.clear();
    return file->read_line_bytes(line);
}

void walk_forward(ITERATION& frame, FILE_DATA* file, bool characters) {
    ITERATION_COUNT counting(file->iteration_count);
    if (characters) {
        char c;
        // read_char reports the end of the file by true.
        while (!file->read_char(c)) {
            store_character(frame, c);
            if (!frame.run_pass()) return;
        }
        return;
    }
    std::string line;
    while (next_line(frame, file, line)) {
        store_line(frame, line.c_str());
        if (!frame.run_pass()) return;
    }
}

void walk_backward(ITERATION& frame, FILE_DATA* file, bool characters) {
    if (characters) {
        std::vector<char> read_ahead;
        char c;
        while (!file->read_char(c)) read_ahead.push_back(c);
        ITERATION_COUNT counting(file->iteration_count);
        for (auto it = read_ahead.rbegin(); it != read_ahead.rend(); ++it) {
            store_character(frame, *it);
            if (!frame.run_pass()) return;
        }
        return;
    }
    std::vector<STRING> read_ahead;
    std::string line;
    while (next_line(frame, file, line)) read_ahead.push_back(STRING(line.c_str()));
    ITERATION_COUNT counting(file->iteration_count);
    for (auto it = read_ahead.rbegin(); it != read_ahead.rend(); ++it) {
        store_line(frame, it->text());
        if (!frame.run_pass()) return;
    }
}

}  // namespace

void walk_file(ITERATION& frame) {
    frame.check_variables_and_code();
    FILE_DATA* file = frame.receiver->data.file;
    reopen(frame, file);
    bool characters = reads_characters(frame);
    if (frame.backwards)
        walk_backward(frame, file, characters);
    else
        walk_forward(frame, file, characters);
}
