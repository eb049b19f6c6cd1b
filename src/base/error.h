// Interpreter errors: the exception class ERROR, the raising of errors for a
// tree node with their composed messages, the position text of a node and
// the error report on the terminal stream.
#pragma once

#include <cstring>
#include <utility>

#include "base/small_pool.h"
#include "base/string.h"

// The kind of an error; the letters are the values that error values keep.
enum class ERROR_KIND : char {
    SYSTEM = 's',    // checks while the program runs, internal errors
    SYNTAX = 'p',    // scanner, parser, analysis of inclusions and definitions
    ANALYSIS = 'a',  // meaning found by the analysis before the run
    USER = 'u',      // an error value that a program makes itself
};

// The kind of routine that an error message names before the routine's name.
enum class ROUTINE_KIND : char {
    FUNCTION = 'f',
    PROCEDURE = 'p',
    OPERATOR = 'o',
    NONE = 'x',  // the message names no routine
};

/*
 * The name of the file of an error. A file's name stays fixed for the run,
 * so every error made at one file shares one copy of it, counted: making,
 * copying and dropping an error copies a pointer instead of the text. The
 * empty name is held without a copy. Reads as the text it holds.
 */
class ERROR_FILE {
public:
    ERROR_FILE() = default;
    ERROR_FILE(const STRING& name);
    ERROR_FILE(const char* name) : ERROR_FILE(STRING(name)) {}
    ERROR_FILE(const ERROR_FILE& other) : shared_(other.shared_) {
        if (shared_ != nullptr) shared_->users++;
    }
    ERROR_FILE(ERROR_FILE&& other) noexcept : shared_(other.shared_) { other.shared_ = nullptr; }
    ~ERROR_FILE() { drop(); }
    ERROR_FILE& operator=(const ERROR_FILE& other) {
        if (other.shared_ != nullptr) other.shared_->users++;
        drop();
        shared_ = other.shared_;
        return *this;
    }
    ERROR_FILE& operator=(ERROR_FILE&& other) noexcept {
        if (this != &other) {
            drop();
            shared_ = other.shared_;
            other.shared_ = nullptr;
        }
        return *this;
    }

    const char* text() const { return shared_ != nullptr ? shared_->name.text() : ""; }
    int length() const { return shared_ != nullptr ? shared_->name.length() : 0; }
    bool empty() const { return shared_ == nullptr; }
    bool equals(const ERROR_FILE& other) const {
        return shared_ == other.shared_ ||
               (shared_ != nullptr && other.shared_ != nullptr && holds(other.shared_->name));
    }
    // Whether this holds the text of `name`.
    bool holds(const STRING& name) const {
        return shared_ != nullptr && shared_->name.length() == name.length() &&
               std::memcmp(shared_->name.text(), name.text(), static_cast<std::size_t>(name.length())) == 0;
    }

private:
    struct SHARED {
        STRING name;
        int users = 1;
        SMALL_POOL_ALLOCATED
    };
    SHARED* shared_ = nullptr;

    void drop() {
        if (shared_ != nullptr && --shared_->users == 0) delete shared_;
    }
};

/*
 * An interpreter error, thrown and caught by value. It is also the payload of
 * the error values of the language. ARITH, the error of the real functions,
 * derives from it.
 */
struct ERROR {
    ERROR_FILE file;  // program file in which the error lies; empty when none
    int line = 0;     // line in that file, 0 when none
    STRING message;   // the finished message text
    ERROR_KIND kind = ERROR_KIND::SYSTEM;

    // Every error value holds one, made and dropped with the value.
    SMALL_POOL_ALLOCATED

    ERROR() = default;
    ERROR(ERROR_FILE file_name, int line_number, const STRING& text, ERROR_KIND error_kind)
        : file(std::move(file_name)), line(line_number), message(text), kind(error_kind) {}
    ERROR(const char* file_name, int line_number, const char* text, ERROR_KIND error_kind)
        : file(file_name), line(line_number), message(text), kind(error_kind) {}
};

// The word with which a report names the kind: "System error", "Syntax
// error", "Analysis error", or the empty text for any other kind.
const char* error_kind_text(ERROR_KIND kind);

// The name of a source file by its index: the program file as named on the
// command line for a negative index, else the name registered in run.file_names
// (an unregistered index is entered with the empty name).
STRING file_name_of_index(int file_index);

// The same name as errors hold it: the run's one copy of each file's name.
ERROR_FILE error_file_of_index(int file_index);

// The message of an error of a routine: with a null name the text alone;
// otherwise the kind word of a function, procedure or operator and a blank,
// then the name in single quotes, ": " and the text.
STRING compose_error_message(ROUTINE_KIND routine_kind, const char* name, const char* text);

// The language exception in flight, as the statement runner registers it at
// start-up: true when one is pending, `error` then receiving the error to
// throw again. Null until registered: no exception can be pending then.
extern bool (*pending_exception_source)(ERROR& error);

// Throws an ERROR at a file index and line. While a language exception is
// pending, that exception's error is thrown again instead.
[[noreturn]] void raise_error_at(int file_index, int line, ROUTINE_KIND routine_kind, const char* name,
                                 const char* text, ERROR_KIND kind);

// raise_error, position_text and file_name_of_node take any tree node that
// has the fields `file_index` and `line` (TREE_NODE), so the base services
// need nothing of the front end but those two fields.
template <class NODE>
[[noreturn]] void raise_error(const NODE* node, ROUTINE_KIND routine_kind, const char* name, const char* text,
                              ERROR_KIND kind) {
    raise_error_at(node->file_index, node->line, routine_kind, name, text, kind);
}

template <class NODE>
STRING file_name_of_node(const NODE* node) {
    return file_name_of_index(node->file_index);
}

template <class NODE>
ERROR_FILE error_file_of_node(const NODE* node) {
    return error_file_of_index(node->file_index);
}

// "file '%s', line '%d'" for a node, used inside other messages.
STRING position_text_at(int file_index, int line);

template <class NODE>
STRING position_text(const NODE* node) {
    if (node == nullptr) return STRING("?");
    return position_text_at(node->file_index, node->line);
}
inline STRING position_text(decltype(nullptr)) { return STRING("?"); }

// The text of one error report:
// "<kind text> in file '<file>', line '<line>':\n  <message>\n".
STRING error_report_text(const char* kind_text, const char* file_name, int line, const char* message);

// Where error reports are written: the terminal stream once the start-up
// points this at it; standard output (flushed) until then.
extern void (*error_report_writer)(const char* text);

// Writes one error report through error_report_writer; a failed write is
// ignored.
void print_error(const char* kind_text, const char* file_name, int line, const char* message);
