// The scanner: the lines of one source file become the token text that the
// parser reads.
//
// Three stages: the joined text (comments removed, white space reduced,
// brackets checked), the completed text (curly brackets inserted around the
// statement after a closing round bracket, semicolons after curly blocks)
// and the token text (operators between the marks 0xB0, numbers between the
// marks 0xA7, empty nodes, prefix signs, index brackets as member calls).
// Every character of every stage keeps the source line it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/linked_list.h"
#include "front/identifier.h"
#include "object/type_id.h"
#include "object/signature.h"

constexpr char OPERATOR_MARK = '\xB0';
constexpr char NUMBER_MARK = SIGNATURE_SEPARATOR;

bool is_digit_char(char c);
bool is_name_char(char c);
bool is_word_char(char c);
bool is_operator_char(char c);
bool is_source_char(char c);

// The kinds of tokens whose order the scanner checks.
enum class TOKEN_KIND : char {
    NONE = 0,  // before the first token
    NUMBER = 'z',
    NAME = 'n',
    CHAR_LITERAL = 'c',
    STRING_LITERAL = 's',
    OPERATOR = 'o',
    OPEN_BRACKET = 'k',
    CLOSE_BRACKET = 'K',
    NOT = '!',           // prefix !
    PREFIX_PLUS = '+',   // prefix ++
    PREFIX_MINUS = '-',  // prefix --
};

// The message text of a token kind ("Number", "Name", ...); the empty text
// for NONE.
const char* token_kind_name(TOKEN_KIND kind);
// Null when `next` may follow `previous`, else "<next> after <previous>",
// held in the parser's message buffer until the next call.
[[nodiscard]] const char* check_token_succession(TOKEN_KIND previous, TOKEN_KIND next);

// A new text (owned by the caller, delete[]) with every escape sequence of
// the literal replaced by its character; an unknown escape is a syntax error
// at `line`, the line of the literal's opening quote.
char* decode_escapes(const char* file_name, const char* literal, int line);

/*
 * A text with the source line of each of its characters.
 *
 * The lines are kept as runs: where each run of characters from one line
 * starts, and that line. A line per character took four bytes for every
 * byte of a stage's text, and each stage's text is held whole while the
 * next is made and the tree is built from the last; a run costs eight bytes
 * per source line. The stages and the parser read the lines mostly forward,
 * so the run found last is tried first, then its successor, before a search.
 */
struct LINED_TEXT {
    std::string text;

    void add(char c, int line) {
        if (runs_.empty() || runs_.back().line != line)
            runs_.push_back(LINE_RUN{static_cast<std::uint32_t>(text.size()), line});
        text.push_back(c);
    }
    void add(std::string_view s, int line) {
        for (char c : s) add(c, line);
    }
    // The line of the character at `position`; of the last character beyond
    // the end, 0 for an empty text.
    int line_at(std::size_t position) const;
    // Drops the text and the lines, with their storage.
    void release();

private:
    struct LINE_RUN {
        std::uint32_t start;  // position of the run's first character
        int line;
    };
    std::vector<LINE_RUN> runs_;
    mutable std::size_t last_run_ = 0;
};

// The three stages; each raises the syntax errors of its stage.
void scan_joined_text(const char* file_name, const std::vector<std::string_view>& lines, bool hash_bang,
                      LINED_TEXT& joined);
void scan_completed_text(const LINED_TEXT& joined, LINED_TEXT& completed);
void scan_token_text(const char* file_name, const LINED_TEXT& completed, LINED_TEXT& tokens);

// All three stages over the lines of a file.
void scan_program(const char* file_name, const STRING_LIST& lines, bool hash_bang, LINED_TEXT& tokens);
