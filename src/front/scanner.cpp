/*
 * Turns the lines of a source file into the marked token text from which the tree is built. The
 * first stage joins the lines, dropping comments and needless blanks and checking that literals
 * and brackets are closed. The second adds the curly brackets and semicolons that the source may
 * leave out, and the third writes operators and numbers between marks, fills in missing operands
 * and checks which token may follow which. Each stage relies on the one before: the later two
 * expect balanced brackets and closed literals. Every text carries the source line of its
 * characters along, so an error in any stage can name the right line.
 */
#include "front/scanner.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/messages.h"
#include "base/string.h"
#include "base/number_syntax.h"
#include "front/parser.h"
#include "front/syntax_error.h"

bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool is_word_char(char c) { return is_name_char(c) || is_digit_char(c); }

// strchr also finds the terminating zero of its string, so without the first test a zero character
// would count as an operator.
bool is_operator_char(char c) { return c != 0 && std::strchr("!$%&*+,-./:;<=>?@^|~", c) != nullptr; }

static bool is_bracket_char(char c) { return c != 0 && std::strchr("()[]{}", c) != nullptr; }

// Quotes, `#` and blanks are not included, as join_line deals with them before it asks. A
// backslash outside a literal or comment is thus refused.
bool is_source_char(char c) { return is_word_char(c) || is_operator_char(c) || is_bracket_char(c); }

const char* token_kind_name(TOKEN_KIND kind) {
    switch (kind) {
    case TOKEN_KIND::NUMBER: return message_text("zah");
    case TOKEN_KIND::NAME: return message_text("nam");
    case TOKEN_KIND::CHAR_LITERAL: return message_text("zei");
    case TOKEN_KIND::STRING_LITERAL: return message_text("str");
    case TOKEN_KIND::OPERATOR: return message_text("ope");
    case TOKEN_KIND::OPEN_BRACKET:
    case TOKEN_KIND::CLOSE_BRACKET: return message_text("kla");
    case TOKEN_KIND::NOT: return message_text("!ope");
    case TOKEN_KIND::PREFIX_PLUS: return message_text("+ope");
    case TOKEN_KIND::PREFIX_MINUS: return message_text("-ope");
    default: return "";
    }
}

static bool is_one_of(TOKEN_KIND kind, std::initializer_list<TOKEN_KIND> kinds) {
    for (TOKEN_KIND k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// Whether `next` may not follow `previous`; kinds not listed allow anything.
static bool is_forbidden_successor(TOKEN_KIND previous, TOKEN_KIND next) {
    using K = TOKEN_KIND;
    switch (previous) {
    // After `!` a sign is refused, and after a sign a `!`, but one sign may follow another.
    case K::NOT: return is_one_of(next, {K::PREFIX_PLUS, K::PREFIX_MINUS, K::OPERATOR});
    case K::PREFIX_PLUS:
    case K::PREFIX_MINUS: return is_one_of(next, {K::NOT, K::OPERATOR});
    case K::CLOSE_BRACKET:
    case K::STRING_LITERAL: return is_one_of(next, {K::CHAR_LITERAL, K::STRING_LITERAL, K::NAME, K::NUMBER});
    case K::CHAR_LITERAL:
    case K::NUMBER: return is_one_of(next, {K::CHAR_LITERAL, K::STRING_LITERAL, K::NAME, K::NUMBER, K::OPEN_BRACKET});
    // A name may follow a name: the blank between them, as in `int a`, is written without a check,
    // so the two succeed each other directly here.
    case K::NAME: return is_one_of(next, {K::CHAR_LITERAL, K::NUMBER});
    // Only a second plain operator is refused; `a*-b` passes because its minus is a PREFIX_MINUS.
    case K::OPERATOR: return next == K::OPERATOR;
    default: return false;
    }
}

// Returns null when the pair is allowed. Otherwise the text lies in the shared message buffer and
// holds only until the next message is built there.
const char* check_token_succession(TOKEN_KIND previous, TOKEN_KIND next) {
    if (previous == TOKEN_KIND::NONE || next == TOKEN_KIND::NONE || !is_forbidden_successor(previous, next)) {
        return nullptr;
    }
    parser_message_buffer = STRING(0, message_text("objnacobj"), token_kind_name(next), token_kind_name(previous));
    return parser_message_buffer.text();
}

// The caller owns the returned array and frees it with delete[]. Each two-character escape shrinks
// to one character, so a buffer of the literal's length plus the terminator is enough.
char* decode_escapes(const char* file_name, const char* literal, int line) {
    size_t length = std::strlen(literal);
    char* result = new char[length + 1];
    size_t out = 0;
    for (size_t i = 0; i < length; i++) {
        char c = literal[i];
        if (c != '\\') {
            result[out++] = c;
            continue;
        }
        char decoded;
        // A backslash at the very end reads the terminating zero here and ends in the default
        // case, so the loop does not run past the literal.
        switch (literal[++i]) {
        case '\'': decoded = '\''; break;
        case '"': decoded = '"'; break;
        case 't': decoded = '\t'; break;
        case 'f': decoded = '\f'; break;
        case 'v': decoded = '\v'; break;
        case 'n': decoded = '\n'; break;
        // A real zero byte would end the result early, so `\0` is stored as 0xFF.
        case '0': decoded = '\xFF'; break;
        case '\\': decoded = '\\'; break;
        case 'a': decoded = '\a'; break;
        case 'r': decoded = '\r'; break;
        case 'b': decoded = '\b'; break;
        // The buffer is freed first because the throw leaves the function without returning it.
        default: delete[] result; throw_syntax_error_key(file_name, line, "unbescseq");
        }
        result[out++] = decoded;
    }
    result[out] = 0;
    return result;
}

int LINED_TEXT::line_at(std::size_t position) const {
    if (runs_.empty()) return 0;
    if (position >= text.size()) position = text.size() - 1;
    auto starts_after = [&](std::size_t run) { return run < runs_.size() && runs_[run].start <= position; };
    std::size_t run = last_run_;
    if (runs_[run].start > position || starts_after(run + 1)) {
        if (runs_[run].start <= position && !starts_after(run + 2)) {
            run++;
        } else {
            // Finds the first run that starts after the position; the one before it holds the
            // position. With starts 0, 10 and 25, position 12 gives index 2 and so run 1.
            auto after = std::upper_bound(runs_.begin(), runs_.end(), position,
                                          [](std::size_t at, const LINE_RUN& r) { return at < r.start; });
            run = static_cast<std::size_t>(after - runs_.begin()) - 1;
        }
        last_run_ = run;
    }
    return runs_[run].line;
}

void LINED_TEXT::release() {
    // Swapping with an empty temporary gives the memory back, whereas clear() would usually keep
    // the capacity.
    std::string().swap(text);
    std::vector<LINE_RUN>().swap(runs_);
    // The remembered index would otherwise point beyond the emptied runs.
    last_run_ = 0;
}

// ---------------------------------------------------------------------------
// Stage 1: the joined text.

namespace {

// What has to survive the end of a line: comments, literals and brackets may all stretch over
// several lines.
struct JOIN_STATE {
    const char* file_name;
    LINED_TEXT& out;
    int comment_depth = 0;
    // One entry per open comment level, since block comments nest.
    std::vector<int> comment_lines;
    bool in_string = false;
    bool in_char = false;
    int literal_line = 0;
    // Length of the run of backslashes right before the current character of a literal; an odd
    // length means the character is escaped.
    int backslashes = 0;
    // Lines of the open brackets of each kind, and the open brackets in the
    // order in which they were opened.
    std::vector<int> round_lines, curly_lines, square_lines;
    std::vector<char> open_brackets;

    JOIN_STATE(const char* file, LINED_TEXT& joined) : file_name(file), out(joined) {}

    // Gives 0 while nothing is joined, which is no word character, so the text does not begin with
    // a blank.
    char last() const { return out.text.empty() ? 0 : out.text.back(); }
    std::vector<int>& lines_of(char bracket) {
        if (bracket == '(' || bracket == ')') return round_lines;
        if (bracket == '{' || bracket == '}') return curly_lines;
        return square_lines;
    }
    [[noreturn]] void fail(int line, MESSAGE_KEY key) { throw_syntax_error_key(file_name, line, key); }

    void close_bracket(char c, int line);
    void join_line(std::string_view text, int line, bool hash_bang);
    void end_checks();
};

void JOIN_STATE::close_bracket(char c, int line) {
    std::vector<int>& lines = lines_of(c);
    // This test also protects the `back()` below: each open bracket stands both in the list of its
    // kind and in `open_brackets`, so if one is not empty, neither is the other.
    if (lines.empty()) {
        fail(line, c == ')'   ? MESSAGE_KEY("uebklarzu")
                   : c == '}' ? MESSAGE_KEY("uebklagzu")
                              : MESSAGE_KEY("uebklaezu"));
    }
    lines.pop_back();
    char opened = open_brackets.back();
    open_brackets.pop_back();
    char expected = c == ')' ? '(' : c == '}' ? '{' : '[';
    // Catches crossed brackets that the separate lists cannot see: in `([)` a round bracket is
    // open, but the last one opened is `[`.
    if (opened != expected) {
        MESSAGE_KEY key = c == ')'   ? MESSAGE_KEY("rzuvorklaistans")
                          : c == '}' ? MESSAGE_KEY("gzuvorklaistans")
                                     : MESSAGE_KEY("ezuvorklaistans");
        parser_message_buffer = STRING(0, message_text(key), opened);
        throw_syntax_error(file_name, line, parser_message_buffer.text());
    }
}

void JOIN_STATE::join_line(std::string_view text, int line, bool hash_bang) {
    // The count restarts with each line, so a backslash at a line end does not escape a quote at
    // the start of the next line.
    backslashes = 0;
    size_t n = text.size();
    for (size_t i = 0; i < n; i++) {
        char c = text[i];
        bool first = i == 0;
        bool after_blank = !first && (text[i - 1] == ' ' || text[i - 1] == '\t');
        bool in_literal = in_string || in_char;

        // Inside a block comment only `#` matters. Quotes and brackets there are skipped, so they
        // need not be balanced.
        if (comment_depth > 0 && c != '#') continue;

        bool escaped = (backslashes & 1) != 0;
        // A single quote toggles the literal unless it stands in a string or is escaped: in `'\''`
        // the second quote is content and the third one closes.
        if (!in_string && c == '\'' && !(in_char && escaped)) {
            // The literal began on an earlier line, so the line break is put back as part of its
            // content.
            if (first && in_char) out.add('\n', line);
            out.add(c, line);
            in_char = !in_char;
            if (in_char) literal_line = line;
            backslashes = 0;
            continue;
        }
        if (!in_char && c == '"' && !(in_string && escaped)) {
            if (first && in_string) out.add('\n', line);
            // Keeps the blank, or line break, between a word and a string, so that `f "x"` remains
            // distinct from `f"x"`.
            if (!in_string && (first || after_blank) && is_word_char(last())) out.add(' ', line);
            out.add(c, line);
            in_string = !in_string;
            if (in_string) literal_line = line;
            backslashes = 0;
            continue;
        }
        if (in_literal) {
            if (first) out.add('\n', line);
            out.add(c, line);
            backslashes = c == '\\' ? backslashes + 1 : 0;
            continue;
        }

        if (c == '#') {
            // `)#` is tested before the forms that open a comment, so a `#` directly after a `)`
            // on the same line is read as the end of a block comment, and outside one it is an
            // error.
            if (!first && text[i - 1] == ')') {
                if (comment_depth == 0) fail(line, "uebkomend");
                comment_depth--;
                comment_lines.pop_back();
                continue;
            }
            if (i + 1 == n) continue;
            char next = text[i + 1];
            if (next == '(') {
                comment_depth++;
                comment_lines.push_back(line);
                i++;
                continue;
            }
            // A line comment drops the rest of the line. This also holds inside a block comment,
            // where a `)#` further along the same line is then not seen.
            if (next == ' ' || next == '\t') return;
            // Without a blank or `(` after it, `#` starts a comment that ends at the next blank:
            // `a#note b` is joined as `a b`. The `#!` line is the exception and is dropped whole,
            // but only at the very start of the program file.
            if (hash_bang && line == 1 && first && next == '!') return;
            while (i + 1 < n && text[i + 1] != ' ' && text[i + 1] != '\t') i++;
            continue;
        }
        // Nothing is written yet; the next character finds the blank by looking back at the line.
        if (c == ' ' || c == '\t') continue;
        if (!is_source_char(c)) {
            parser_message_buffer = STRING(0, message_text("unbzei"), c);
            throw_syntax_error(file_name, line, parser_message_buffer.text());
        }
        if (c == '(' || c == '{' || c == '[') {
            lines_of(c).push_back(line);
            open_brackets.push_back(c);
        } else if (c == ')' || c == '}' || c == ']') {
            close_bracket(c, line);
        }
        // A blank or line break counts only between two word characters, where dropping it would
        // merge them: `int  a` becomes `int a`, while `a + b` becomes `a+b`.
        if ((first || after_blank) && is_word_char(last()) && is_word_char(c)) out.add(' ', line);
        out.add(c, line);
    }
}

void JOIN_STATE::end_checks() {
    // An open comment is reported first, since it may have swallowed the closing quotes or
    // brackets. The line named is that of the innermost opening.
    if (comment_depth > 0) fail(comment_lines.back(), "komohnabs");
    if (in_string) fail(literal_line, "zeiketohnabs");
    if (in_char) fail(literal_line, "zeikonohnabs");
    if (!round_lines.empty()) fail(round_lines.back(), "runklaohnabs");
    if (!curly_lines.empty()) fail(curly_lines.back(), "gesklaohnabs");
    if (!square_lines.empty()) fail(square_lines.back(), "eckklaohnabs");
}

}  // namespace

void scan_joined_text(const char* file_name, const std::vector<std::string_view>& lines, bool hash_bang,
                      LINED_TEXT& joined) {
    JOIN_STATE state(file_name, joined);
    int line = 0;
    for (std::string_view text : lines) {
        line++;
        // A file written with CR LF line ends reads as one with LF ends.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        state.join_line(text, line, hash_bang);
    }
    state.end_checks();
}

// ---------------------------------------------------------------------------
// Stage 2: the completed text.

// Marks the characters that lie inside literals (the quotes included).
static std::vector<bool> literal_marks(const std::string& text) {
    std::vector<bool> marks(text.size(), false);
    bool in_string = false, in_char = false;
    int backslashes = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        // Quotes and escapes follow the same rule as in join_line, so both stages agree on where a
        // literal ends.
        bool escaped = (backslashes & 1) != 0;
        bool was_inside = in_string || in_char;
        if (c == '"' && !in_char && !(in_string && escaped)) in_string = !in_string;
        if (c == '\'' && !in_string && !(in_char && escaped)) in_char = !in_char;
        // Looking at the state before and after the character marks both quotes: the opening one
        // is inside only afterwards, the closing one only before.
        marks[i] = was_inside || in_string || in_char;
        backslashes = (was_inside && c == '\\') ? backslashes + 1 : 0;
    }
    return marks;
}

// The characters before which a `}` does not end a statement. The end of the text, passed as 0, is
// not among them, so a last `}` does end one.
static bool ends_block_before(char c) { return c != 0 && std::strchr("{}()[].,", c) != nullptr; }

/*
 * The statement that follows a closing round bracket directly (`if(x) y=1;`)
 * gets curly brackets: the scan from the `)` ends at the first `;` on its own
 * bracket level, or at a `}` that closes a group on that level and is not
 * followed by another group, `.` or `,`; it inserts nothing when the level
 * closes first or the text ends. A scan per `)` would be quadratic in a long
 * statement; instead one pass from the right keeps, per bracket depth, where
 * a scan that starts at that depth would end.
 */
void scan_completed_text(const LINED_TEXT& joined, LINED_TEXT& completed) {
    const std::string& text = joined.text;
    size_t n = text.size();
    std::vector<bool> in_literal = literal_marks(text);

    // Depth before each character.
    std::vector<int> depth(n + 1, 0);
    int max_depth = 0;
    for (size_t i = 0; i < n; i++) {
        // An opening bracket has the depth outside its group, a closing one the depth inside it.
        int d = depth[i];
        char c = text[i];
        if (!in_literal[i]) {
            if (c == '(' || c == '[' || c == '{') d++;
            if (c == ')' || c == ']' || c == '}') d--;
        }
        depth[i + 1] = d;
        if (d > max_depth) max_depth = d;
    }

    std::vector<int> open_after(n, 0), close_before(n, 0), close_after(n, 0);
    // end[d]: where a scan at depth d ends: >= 0 a `;` (close before it),
    // <= -2 a `}` at -(value)-2 (close after it), -1 no insertion.
    std::vector<long> end(max_depth + 2, -1);
    for (size_t k = n; k-- > 0;) {
        char c = text[k];
        if (!in_literal[k]) {
            int d = depth[k];
            if (c == ';') {
                end[d] = static_cast<long>(k);
            } else if (c == ')' || c == ']' || c == '}') {
                // Going left, this enters a group whose level closes here, so a scan starting
                // within it must not see an end found further right.
                end[d] = -1;
                if (c == '}' && !ends_block_before(k + 1 < n ? text[k + 1] : 0)) {
                    // The shift by 2 keeps position 0 apart from the -1 for no insertion. In
                    // `if(a)while(b){c;}` the `}` at 16 stores -18, which is turned back into 16
                    // below.
                    end[d - 1] = -static_cast<long>(k) - 2;
                }
            }
        }
        // A `)` right before k whose next character starts a word or literal.
        if (k > 0 && text[k - 1] == ')' && !in_literal[k - 1] && (is_word_char(c) || c == '"' || c == '\'')) {
            // In `if(x)y=1;` the `y` at 5 has depth 0, where the `;` at 8 is the end, giving
            // `if(x){y=1};`. Counts are needed instead of flags because several statements can end
            // at one place: `if(a)if(b)c;` becomes `if(a){if(b){c}};`.
            long e = end[depth[k]];
            if (e >= 0) {
                open_after[k - 1]++;
                close_before[e]++;
            } else if (e <= -2) {
                open_after[k - 1]++;
                close_after[-e - 2]++;
            }
        }
    }

    completed.text.reserve(n + n / 4);
    for (size_t i = 0; i < n; i++) {
        // Inserted characters get the line of the source character they are attached to.
        int line = joined.line_at(i);
        char c = text[i];
        for (int j = 0; j < close_before[i]; j++) completed.add('}', line);
        completed.add(c, line);
        for (int j = 0; j < close_after[i]; j++) completed.add('}', line);
        for (int j = 0; j < open_after[i]; j++) completed.add('{', line);
        // Separates a block from the statement after it, so `{a}b` becomes `{a};b`. The test looks
        // at the source character, so inserted curly brackets do not get a semicolon of their own.
        if (c == '}' && !in_literal[i]) {
            char next = i + 1 < n ? text[i + 1] : 0;
            if (next != ';' && !ends_block_before(next)) completed.add(';', line);
        }
    }
}

// ---------------------------------------------------------------------------
// Stage 3: the token text.

namespace {

// Every handler leaves `i` on the last character it has used, because the loop in run() then steps
// on by one.
struct TOKEN_STATE {
    const char* file_name;
    const std::string& text;
    const LINED_TEXT& completed;
    LINED_TEXT& out;
    TOKEN_KIND last_kind = TOKEN_KIND::NONE;
    size_t i = 0;

    TOKEN_STATE(const char* file, const LINED_TEXT& completed, LINED_TEXT& tokens)
        : file_name(file), text(completed.text), completed(completed), out(tokens) {}

    int line() const { return completed.line_at(i); }
    char at(size_t k) const { return k < text.size() ? text[k] : 0; }
    char before() const { return i > 0 ? text[i - 1] : 0; }
    void check(TOKEN_KIND kind) {
        const char* failure = check_token_succession(last_kind, kind);
        // Thrown before the kind is recorded, with the line of the token that may not follow.
        if (failure != nullptr) throw_syntax_error(file_name, line(), failure);
        last_kind = kind;
    }
    void write(std::string_view s) { out.add(s, line()); }
    void write(char c) { out.add(c, line()); }
    // An operator between its two marks.
    void write_operator(std::string_view op) {
        write(OPERATOR_MARK);
        write(op);
        write(OPERATOR_MARK);
    }
    // Stands in for an operand that the source does not have. It is written without a succession
    // check, so `last_kind` still tells of the real tokens.
    void empty_node() {
        write('(');
        write_operator("#");
        write(')');
    }

    void literal();
    void number(size_t end);
    void operator_token();
    void run();
};

static bool is_opening(char c) { return c == '(' || c == '[' || c == '{'; }
static bool is_closing(char c) { return c == ')' || c == ']' || c == '}'; }

// Copies the literal with its quotes and leaves the escapes undecoded; they are followed only to
// find the closing quote.
void TOKEN_STATE::literal() {
    char quote = text[i];
    check(quote == '\'' ? TOKEN_KIND::CHAR_LITERAL : TOKEN_KIND::STRING_LITERAL);
    write(quote);
    int backslashes = 0;
    for (i++; i < text.size(); i++) {
        char c = text[i];
        write(c);
        if (c == quote && (backslashes & 1) == 0) return;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
}

void TOKEN_STATE::number(size_t end) {
    check(TOKEN_KIND::NUMBER);
    write(NUMBER_MARK);
    for (; i <= end; i++) write(text[i]);
    // The loop ends one past the number, and without this step back run() would skip a character.
    i = end;
    write(NUMBER_MARK);
}

void TOKEN_STATE::operator_token() {
    char c = text[i];
    char next = at(i + 1);
    // Two characters are tried before one. As operator_priority does not know "++" and "--",
    // `a--b` is split into an operator and a prefix sign.
    if (is_operator_char(next) && operator_priority(node_op_of(c, next)) >= 0) {
        // An operator alone in brackets, as in `(==)`, gets a round pair of its own around it and
        // needs no operands.
        bool alone = is_opening(before()) && is_closing(at(i + 2));
        check(TOKEN_KIND::OPERATOR);
        if (alone) write('(');
        write(OPERATOR_MARK);
        write(c);
        write(next);
        write(OPERATOR_MARK);
        if (alone) write(')');
        i++;
        return;
    }
    if (operator_priority(node_op_of(c, 0)) < 0) {
        char op[2] = {c, 0};
        parser_message_buffer = STRING(0, message_text("unbope"), op);
        throw_syntax_error(file_name, line(), parser_message_buffer.text());
    }
    if (is_opening(before()) && is_closing(next)) {
        check(TOKEN_KIND::OPERATOR);
        write('(');
        write(OPERATOR_MARK);
        write(c);
        write(OPERATOR_MARK);
        write(')');
        return;
    }
    char previous = before();
    // After a literal, a word or a closing bracket there is a left operand, so the sign joins two
    // values; anywhere else it is a prefix.
    bool binary = previous == '"' || previous == '\'' || is_word_char(previous) || is_closing(previous);
    if (c == '!' || ((c == '+' || c == '-') && !binary)) {
        check(c == '!' ? TOKEN_KIND::NOT : c == '+' ? TOKEN_KIND::PREFIX_PLUS : TOKEN_KIND::PREFIX_MINUS);
        // The empty node serves as left operand, so a prefix operator has the same shape as a
        // binary one.
        empty_node();
        write(OPERATOR_MARK);
        write(c);
        // A prefix sign is doubled to tell it from the binary one: `-a` is written as the empty
        // node, the operator `--` and `a`.
        if (c != '!') write(c);
        write(OPERATOR_MARK);
        return;
    }
    check(TOKEN_KIND::OPERATOR);
    write(OPERATOR_MARK);
    write(c);
    write(OPERATOR_MARK);
}

void TOKEN_STATE::run() {
    for (i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            literal();
        } else if (c == '(' || c == '{') {
            check(TOKEN_KIND::OPEN_BRACKET);
            if (c == '(' && before() == ':') write("\"\"");
            write(c);
        } else if (c == ')' || c == '}') {
            check(TOKEN_KIND::CLOSE_BRACKET);
            // An empty pair would leave the brackets without an operand.
            if (before() == (c == ')' ? '(' : '{')) empty_node();
            write(c);
        } else if (c == '[') {
            check(TOKEN_KIND::OPEN_BRACKET);
            if (at(i + 1) == '[') {
                parser_message_buffer = STRING(0, message_text("unedopkla"), "[[");
                throw_syntax_error(file_name, line(), parser_message_buffer.text());
            }
            // An index becomes a call: `a[i]` is written as `a."[]"(i)`, and the `]` later closes
            // the round bracket opened here. Only the bracket itself went through the succession
            // check, not the inserted operator and string.
            write_operator(".");
            write("\"[]\"(");
        } else if (c == ']') {
            check(TOKEN_KIND::CLOSE_BRACKET);
            if (before() == '[') empty_node();
            write(')');
        } else if (c == ' ') {
            // No check here: `last_kind` keeps the word before the blank, so `a 1` is still
            // refused as a number after a name.
            write_operator(" ");
        } else if (is_name_char(c)) {
            check(TOKEN_KIND::NAME);
            while (is_word_char(at(i + 1))) {
                write(text[i]);
                i++;
            }
            write(text[i]);
        } else {
            int end = -1;
            if (c == '+' || c == '-' || c == '.' || is_digit_char(c)) {
                char previous = before();
                // A sign belongs to the number only where no left operand precedes it: `a-5` is an
                // operator and 5, but in `x=-5` the number is -5.
                bool binary = (c == '+' || c == '-') &&
                              (previous == '"' || previous == '\'' || is_word_char(previous) || is_closing(previous));
                // Tried before the operators, since a number may begin with a sign or a dot. The
                // result is the offset of its last character, negative when there is no number.
                if (!binary) end = number_prefix_end(text.c_str() + i);
            }
            if (end >= 0) {
                number(i + end);
            } else {
                operator_token();
            }
        }
    }
}

}  // namespace

void scan_token_text(const char* file_name, const LINED_TEXT& completed, LINED_TEXT& tokens) {
    TOKEN_STATE state(file_name, completed, tokens);
    tokens.text.reserve(completed.text.size() * 2);
    state.run();
}

void scan_program(const char* file_name, const STRING_LIST& lines, bool hash_bang, LINED_TEXT& tokens) {
    std::vector<std::string_view> views;
    views.reserve(lines.count);
    for (const STRING& line : lines) {
        // The views point into the caller's lines without copying them, so the lines must stay
        // unchanged until the first stage is done.
        views.emplace_back(line.text(), line.length());
    }
    LINED_TEXT joined;
    scan_joined_text(file_name, views, hash_bang, joined);
    LINED_TEXT completed;
    scan_completed_text(joined, completed);
    // The completed text is a copy of its own, so the joined one can go before the token text, for
    // which twice the size is reserved, is built.
    joined.release();
    scan_token_text(file_name, completed, tokens);
}
