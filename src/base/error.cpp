/*
 * Turns a file index, a line and a routine's name into an ERROR and throws it, and formats the
 * reports printed for errors. File names come from the state of the run, and errors of one file
 * share a counted copy of its name. An exception already pending takes precedence over a newly
 * raised error. Reports leave through a replaceable writer, which starts out as standard output.
 */
#include "base/error.h"

#include <cstdio>
#include <vector>

#include "base/messages.h"
#include "base/run_scoped.h"
#include "base/run_state.h"

const char* error_kind_text(ERROR_KIND kind) {
    switch (kind) {
    case ERROR_KIND::SYSTEM: return message_text("sysfeh");
    case ERROR_KIND::SYNTAX: return message_text("synfeh");
    case ERROR_KIND::ANALYSIS: return message_text("anafeh");
    default: return "";
    }
}

ERROR_FILE::ERROR_FILE(const STRING& name) {
    // An empty name leaves shared_ null, which is what empty() tests; otherwise the new record
    // starts with one user, this object.
    if (name.empty()) return;
    shared_ = new SHARED;
    shared_->name = name;
}

namespace {

// The name of a source file by its index, as file_name_of_index gives it;
// null for the empty name.
const STRING* registered_file_name(int file_index) {
    if (file_index < 0) {
        // An error may be raised before the run has its arguments, so both the missing list and
        // the empty one give no name.
        if (run.program_args == nullptr || run.program_args->count == 0) return nullptr;
        return &run.program_args->items[0];
    }
    if (run.file_names == nullptr) return nullptr;
    return &run.file_names->at(file_index);
}

// The names that errors share, by file index, the program file's first:
// each made at the first error of its file. A name is checked against the
// file's before it is handed out, as another run may give the index
// another file.
RUN_SCOPED<std::vector<ERROR_FILE>> error_files;

}  // namespace

STRING file_name_of_index(int file_index) {
    const STRING* name = registered_file_name(file_index);
    return name != nullptr ? *name : STRING();
}

ERROR_FILE error_file_of_index(int file_index) {
    const STRING* name = registered_file_name(file_index);
    if (name == nullptr || name->empty()) return ERROR_FILE();
    // The program file takes slot 0 and the others move up by one: index -1 gives slot 0, index 0
    // slot 1, index 4 slot 5.
    std::size_t slot = file_index < 0 ? 0 : static_cast<std::size_t>(file_index) + 1;
    std::vector<ERROR_FILE>& files = error_files;
    // Slots skipped by the growth hold the empty name, which holds() never matches, so each is
    // filled at the first error of its file.
    if (slot >= files.size()) files.resize(slot + 1);
    if (!files[slot].holds(*name)) files[slot] = ERROR_FILE(*name);
    return files[slot];
}

STRING compose_error_message(ROUTINE_KIND routine_kind, const char* name, const char* text) {
    if (name == nullptr) return STRING(text);
    STRING message;
    const char* word = routine_kind == ROUTINE_KIND::FUNCTION    ? message_text("fun")
                       : routine_kind == ROUTINE_KIND::PROCEDURE ? message_text("pro")
                       : routine_kind == ROUTINE_KIND::OPERATOR  ? message_text("ope")
                                                                 : nullptr;
    // For ROUTINE_KIND::NONE the word is null, and the message begins directly with the quoted
    // name.
    if (word != nullptr) {
        message.append(word);
        message.append_char(' ');
    }
    message.append_char('\'');
    message.append(name);
    message.append("': ");
    message.append(text);
    return message;
}

bool (*pending_exception_source)(ERROR& error) = nullptr;

void raise_error_at(int file_index, int line, ROUTINE_KIND routine_kind, const char* name, const char* text,
                    ERROR_KIND kind) {
    ERROR pending;
    // The source fills the local ERROR, which is thrown by value; the new position and text are
    // then dropped, and no message is composed for them.
    if (pending_exception_source != nullptr && pending_exception_source(pending)) throw pending;
    throw ERROR(error_file_of_index(file_index), line, compose_error_message(routine_kind, name, text), kind);
}

STRING position_text_at(int file_index, int line) {
    STRING file = file_name_of_index(file_index);
    return STRING(0, message_text("datzei"), file.text(), line);
}

STRING error_report_text(const char* kind_text, const char* file_name, int line, const char* message) {
    return STRING(0, message_text("indatzei"), kind_text, file_name, line, message);
}

namespace {

void write_to_stdout(const char* text) {
    std::fputs(text, stdout);
    // Flushed at once, so that the report does not wait in the buffer if the process ends
    // abnormally.
    std::fflush(stdout);
}

}  // namespace

void (*error_report_writer)(const char* text) = write_to_stdout;

void print_error(const char* kind_text, const char* file_name, int line, const char* message) {
    STRING report = error_report_text(kind_text, file_name, line, message);
    error_report_writer(report.text());
}
