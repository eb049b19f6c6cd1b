#include "types/stream_members.h"
#include "object/signature.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/fast_paths.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/stream_format_guards.h"
#include "base/token_reader.h"
#include "exec/input_value.h"
#include "exec/value_output.h"
#include "front/display.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/held_value.h"
#include "object/persistence.h"

namespace {

STREAM_FORMAT& class_format(STREAM_KIND kind) { return kind == STREAM_KIND::FILE_STREAM ? file_format : string_format; }

const char* type_text(STREAM_KIND kind) { return kind == STREAM_KIND::FILE_STREAM ? "file" : "str"; }

STREAM_DATA& stream_of(OBJECT* value, STREAM_KIND kind) {
    if (kind == STREAM_KIND::FILE_STREAM) return *value->data.file;
    return *value->data.str;
}

const char* str_text(OBJECT* value) { return value->data.str->text.text(); }

// The stream is held while the member runs: writing or reading a value of a
// user type runs its `out` function or `in` procedure, which may not destroy
// or replace the stream under the member.
int& hold_count_of_stream(STREAM_DATA& stream, STREAM_KIND kind) {
    if (kind == STREAM_KIND::FILE_STREAM) return static_cast<FILE_DATA&>(stream).iteration_count;
    return static_cast<STR_DATA&>(stream).iteration_count;
}

// ---- receiver checks ---------------------------------------------------

// The stream of a receiver that is read: a file must have a name and
// exist, a str only a value.
STREAM_DATA& readable_stream(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind) {
    if (kind == STREAM_KIND::FILE_STREAM) {
        OBJECT* value = call.receiver_value(receiver, true);
        call.check(value->data.file->named_file_missing());
        return *value->data.file;
    }
    return *call.receiver_value(receiver, false)->data.str;
}

// The stream of a receiver that is written: a file must have a name (a
// constant file may be written), a str must be changeable; neither may be
// under iteration.
STREAM_DATA& writable_stream(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind) {
    bool file = kind == STREAM_KIND::FILE_STREAM;
    OBJECT* value = call.receiver_value(receiver, file);
    if (!file) check_mutable(call.node, receiver, type_text(kind), call.args->key.text(), true);
    check_not_iterated(call.node, receiver, type_text(kind), call.args->key.text());
    return stream_of(value, kind);
}

// ---- writing -----------------------------------------------------------

void write_text(const MEMBER_CALL& call, STREAM_DATA& stream, const char* text, bool formatted) {
    call.check(stream.write(text, formatted));
}

// One value, formatted. An exception that the type's own `out` left
// pending ends the member with it.
void write_value(const MEMBER_CALL& call, STREAM_DATA& stream, OBJECT* object) {
    bool pending = false;
    const char* failure = write_value_text(call.node, object, stream, pending);
    if (pending) call.fail("");
    call.check(failure);
}

// The class's output separator between two values: a file writes it
// straight onto its handle, a str appends it.
void write_separator(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind) {
    STREAM_FORMAT& format = stream.format();
    if (!format.has_output_separator) return;
    if (kind == STREAM_KIND::FILE_STREAM)
        call.check(static_cast<FILE_DATA&>(stream).write_out_separator());
    else
        call.check(stream.write(format.output_separator.c_str(), false));
}

// What the letters of an output member's name ask for.
struct OUTPUT_FORM {
    bool columns = false;     // f: widths (after an optional fill char) first
    bool separator = false;   // s: a separator for this call
    bool newline = false;     // l: a line end at the end
    bool persistent = false;  // p: pout texts
};

// The text of the value called itself becomes the arguments' texts. They
// are written apart and the text replaced afterwards, also when a write
// fails, so that the str's own old text can be one of the arguments.
void rewrite_str(const MEMBER_CALL& call, STR_DATA& data, int first) {
    STR_DATA built;
    struct REPLACE_TEXT {
        STR_DATA& data;
        STR_DATA& built;
        ~REPLACE_TEXT() {
            data.restart_reading();
            data.text = static_cast<STRING&&>(built.text);
        }
    } replace{data, built};
    write_stream_values(call, built, STREAM_KIND::STRING_STREAM, first);
}

// The pout texts of the arguments from `first` on, one after another and
// unformatted; a reference argument is written as its target.
void write_pout_texts(const MEMBER_CALL& call, STREAM_DATA& stream, int first) {
    for (int i = first; i < call.args->count; i++) {
        OBJECT* value = call.args->items[i].object->follow_alias_chain_then_reference();
        REFUSABLE<std::string> text = persistence.write_value(value, call.node);
        call.check(text.refusal);
        write_text(call, stream, text.value.c_str(), false);
    }
}

// A file flushes what one output member writes once, at the member's end,
// rather than after every value, separator, padding and line end: each
// flush is a system call. A failure is still raised by the member that
// wrote. The file lives as long as the member holds it.
class MEMBER_FLUSH {
public:
    MEMBER_FLUSH(STREAM_DATA& stream, STREAM_KIND kind)
        : file_(kind == STREAM_KIND::FILE_STREAM && fast_paths_on ? &static_cast<FILE_DATA&>(stream) : nullptr) {
        if (file_ == nullptr) return;
        before_ = file_->flush_deferred;
        file_->flush_deferred = true;
    }
    MEMBER_FLUSH(const MEMBER_FLUSH&) = delete;
    MEMBER_FLUSH& operator=(const MEMBER_FLUSH&) = delete;
    // The member's end: the message when its data cannot be written.
    const char* finish() {
        FILE_DATA* file = std::exchange(file_, nullptr);
        if (file == nullptr) return nullptr;
        file->flush_deferred = before_;
        return file->flush_written();
    }
    // An error ends the member early: what it wrote goes out all the same.
    ~MEMBER_FLUSH() {
        if (file_ == nullptr) return;
        file_->flush_deferred = before_;
        file_->flush_quietly();
    }

private:
    FILE_DATA* file_;
    bool before_ = false;
};

void write_output_member(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind, const OUTPUT_FORM& form,
                         bool constructor) {
    STREAM_DATA& stream = writable_stream(call, receiver, kind);
    HOLD_COUNT hold(hold_count_of_stream(stream, kind));
    MEMBER_FLUSH flush(stream, kind);
    STREAM_FORMAT& format = stream.format();
    int leading = (form.columns ? 1 : 0) + (form.separator ? 1 : 0);
    call.check(check_arg_count_range(call.args, leading, -1));
    int next = 0;
    {
        std::unique_ptr<COLUMNS_GUARD> columns;
        if (form.columns) {
            char fill = ' ';
            if (lower_letter(call.arg(0)->type) == TYPE_LETTER::CHAR) {
                // A fill character needs the widths (and separator) after it.
                call.check(check_arg_count_range(call.args, leading + 1, -1));
                call.check(check_arg_defined(call.args, 0));
                fill = call.arg(0)->char_value();
                next = 1;
            }
            call.check(check_arg_type(call.args, next, TYPE_LETTER::STR, false));
            const char* widths = str_text(call.arg(next));
            next++;
            columns = std::make_unique<COLUMNS_GUARD>(format);
            // A malformed widths text leaves no widths for this call; it is
            // not reported.
            (void)format.parse_columns(widths, fill);
        }
        std::unique_ptr<OUTPUT_SEPARATOR_GUARD> separator;
        if (form.separator) {
            call.check(check_arg_type(call.args, next, TYPE_LETTER::STR, false));
            separator = std::make_unique<OUTPUT_SEPARATOR_GUARD>(format);
            format.set_output_separator(str_text(call.arg(next)));
            next++;
        }
        if (constructor) {
            rewrite_str(call, static_cast<STR_DATA&>(stream), next);
        } else if (form.persistent) {
            write_pout_texts(call, stream, next);
        } else {
            write_stream_values(call, stream, kind, next);
        }
    }
    if (form.newline) write_text(call, stream, "\n", false);
    call.check(flush.finish());
}

void set_out_fmt(const MEMBER_CALL& call, STREAM_KIND kind, char fill, int widths) {
    call.check(class_format(kind).parse_columns(str_text(call.arg(widths)), fill));
}

// ---- reading -----------------------------------------------------------

// Stores a text read into the target argument i; its refusal is raised.
void store(const MEMBER_CALL& call, int i, const STRING& text) {
    OBJECT* target = call.args->items[i].object->follow_alias_chain();
    call.check(read_input_value(call.node, target, text.text()));
}

// One value in pout text into the target argument i; false when the input
// held no value. A value under iteration is not replaced.
bool read_pout_text(const MEMBER_CALL& call, STREAM_DATA& stream, int i) {
    check_not_hash_key(call.node, call.args->items[i].object, "", call.name->text());
    check_not_iterated(call.node, call.args->items[i], "", call.name->text());
    OBJECT* target = call.args->items[i].object->follow_alias_chain();
    check_not_iterated_value(call.node, target->follow_one_link(), "", call.name->text());
    STRING copy;
    REFUSABLE<bool> taken = persistence.scan_value(stream, copy);
    call.check(taken.refusal);
    if (!taken.value) return false;
    call.check(persistence.read_value(target, copy, call.node));
    return true;
}

// One token per target from `first` on; false when the input ended first.
bool read_tokens(const MEMBER_CALL& call, STREAM_DATA& stream, int first, bool persistent) {
    for (int i = first; i < call.args->count; i++) {
        if (persistent) {
            if (!read_pout_text(call, stream, i)) return false;
            continue;
        }
        check_not_hash_key(call.node, call.args->items[i].object, "", call.name->text());
        STRING token;
        REFUSABLE<bool> read = read_token(stream, token);
        call.check(read.refusal);
        if (!read.value) return false;
        store(call, i, token);
    }
    return true;
}

// The first target of sin: the start of the longest run of variables at
// the end of the arguments; the separators before it are checked.
int first_sin_target(const MEMBER_CALL& call) {
    int count = call.args->count;
    int first = count;
    while (first > 0 && !is_constant_mode(call.args->items[first - 1].mode)) first--;
    if (first == 0) call.fail(message_text("erwbegmin1nicvararg"));
    if (first == count) call.fail(message_text("erwendmin1vararg"));
    for (int i = 0; i < first; i++) call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
    return first;
}

// The texts of the str arguments from..to-1.
std::vector<const char*> argument_texts(const MEMBER_CALL& call, int from, int to) {
    std::vector<const char*> texts;
    texts.reserve(to - from);
    for (int i = from; i < to; i++) texts.push_back(str_text(call.arg(i)));
    return texts;
}

// How in, pin and sin read: tokens, pout texts, or tokens after the
// separators that the leading arguments give.
enum class READ_FORM { TOKENS, POUT_TEXTS, SEPARATED };

void read_values(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind, RESULT_LIST* results, READ_FORM form) {
    bool separators = form == READ_FORM::SEPARATED;
    bool persistent = form == READ_FORM::POUT_TEXTS;
    STREAM_DATA& stream = readable_stream(call, receiver, kind);
    HOLD_COUNT hold(hold_count_of_stream(stream, kind));
    call.check(check_arg_count_range(call.args, separators ? 2 : 1, -1));
    call.check(check_all_args_defined(call.args));
    bool complete;
    if (separators) {
        int first = first_sin_target(call);
        std::vector<const char*> texts = argument_texts(call, 0, first);
        INPUT_SEPARATORS_GUARD guard(stream.format());
        call.check(stream.format().set_input_separators(texts.data(), first));
        complete = read_tokens(call, stream, first, false);
    } else {
        for (int i = 0; i < call.args->count; i++) call.check(check_arg_is_variable(call.args, i, false));
        complete = read_tokens(call, stream, 0, persistent);
    }
    if (results != nullptr) results->append(CALL_ARG::of_bool(complete ? 1 : 0, PASS::LITERAL));
}

void read_one_line(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind, RESULT_LIST* results) {
    STREAM_DATA& stream = readable_stream(call, receiver, kind);
    HOLD_COUNT hold(hold_count_of_stream(stream, kind));
    if (kind == STREAM_KIND::FILE_STREAM) {
        call.check(check_all_args_defined(call.args));
        call.check(check_arg_count(call.args, 1));
    } else {
        call.check(check_arg_count(call.args, 1));
        call.check(check_all_args_defined(call.args));
    }
    call.check(check_arg_is_variable(call.args, 0, false));
    check_not_hash_key(call.node, call.args->items[0].object, "", call.name->text());
    STRING line;
    REFUSABLE<bool> read = read_line(stream, line);
    call.check(read.refusal);
    if (read.value) store(call, 0, line);
    if (results != nullptr) results->append(CALL_ARG::of_bool(read.value ? 1 : 0, PASS::LITERAL));
}

// Reading starts again at the beginning: a file is reopened for reading
// in its reading mode (else "i"), a str forgets its read position.
void restart_stream(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind) {
    if (kind == STREAM_KIND::STRING_STREAM) {
        static_cast<STR_DATA&>(stream).restart_reading();
        return;
    }
    FILE_DATA& file = static_cast<FILE_DATA&>(stream);
    char mode[4] = "i";
    if (file.open_mode[0] == 'i') std::memcpy(mode, file.open_mode, sizeof mode);
    file.close();
    call.check(file.open(mode));
}

// The number of an item of digits, a '-' before them at most, that fits a
// machine word: the value its text reads as, which keeps no text ("007"
// is 7). False for every other item, "-0" among them, whose zero keeps its
// sign.
bool word_item(const char* bytes, int length, long long& value) {
    constexpr int word_digits = 18;
    bool negative = length > 0 && bytes[0] == '-';
    int i = negative ? 1 : 0;
    if (i == length || length - i > word_digits) return false;
    long long magnitude = 0;
    for (; i < length; i++) {
        unsigned digit = static_cast<unsigned char>(bytes[i]) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (negative && magnitude == 0) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// An int item as word_item reads it, made in its object at once.
CALL_ARG word_item_value(long long value) {
    OBJECT* object = new OBJECT(TYPE_LETTER::INT);
    object->set_int_value(value);
    return CALL_ARG(object, PASS::LITERAL, true);
}

// The str value of an item, which takes the item's text over.
CALL_ARG str_item_value(STRING& item) {
    CALL_ARG value = CALL_ARG::of_str("");
    value.object->data.str->text = std::move(item);
    return value;
}

// The value that anysplit makes of an item: an int, a real, a char or a
// str. A real text whose exponent would build an enormous number stays a
// str, which takes the item's text over.
CALL_ARG item_value(STRING& item) {
    long long word;
    if (word_item(item.text(), item.length(), word)) return word_item_value(word);
    if (item.is_integer()) return CALL_ARG::of_int(BIG_INT(item.text()), PASS::LITERAL);
    if (item.is_real() && real_text_exponent_fits(item.text())) return CALL_ARG::of_real(BIG_REAL(item.text()));
    if (item.length() == 1) return CALL_ARG::of_char(item.char_at(0));
    return str_item_value(item);
}

// What split and anysplit make of the items: texts, or values of the type
// that each item reads as.
enum class SPLIT_ITEMS { TEXTS, VALUES };
// The separators of a split: the whitespace without arguments, else the
// arguments' texts.
enum class SPLIT_SEPARATORS { WHITESPACE, ARGUMENTS };

// The whitespace that split and anysplit cut at without arguments.
const char* const whitespace_separators[] = {" ", "\t", "\f", "\v", "\n", "\xFF"};

// The whitespace separators, lent to a stream class's settings for the run
// of a split without arguments and taken back after it, as
// INPUT_SEPARATORS_GUARD puts the class's own back: the list is made once,
// not at every split. The reader runs nothing of the program meanwhile, so
// no other split can ask for it before it comes back.
class WHITESPACE_LENT {
public:
    explicit WHITESPACE_LENT(STREAM_FORMAT& format) : format_(format) {
        static std::vector<std::string> whitespace(std::begin(whitespace_separators), std::end(whitespace_separators));
        lent_ = &whitespace;
        format_.exchange_input_separators(*lent_);
    }
    ~WHITESPACE_LENT() { format_.exchange_input_separators(*lent_); }
    WHITESPACE_LENT(const WHITESPACE_LENT&) = delete;
    WHITESPACE_LENT& operator=(const WHITESPACE_LENT&) = delete;

private:
    STREAM_FORMAT& format_;
    std::vector<std::string>* lent_;
};

// The bytes that end an item of a split: one byte found by memchr (the
// usual split of fields), or a table of several.
struct ITEM_CUTS {
    bool at[256];
    char one;
    bool single;
};

// The whitespace as ITEM_CUTS, made once.
const ITEM_CUTS& whitespace_cuts() {
    static const ITEM_CUTS cuts = [] {
        ITEM_CUTS made{};
        for (const char* separator : whitespace_separators) made.at[static_cast<unsigned char>(separator[0])] = true;
        return made;
    }();
    return cuts;
}

// Appends the value of one item cut from a str's text, as the token
// reader's item would be made: a text, or for anysplit a value of the type
// it reads as. An item that can be no number is a str at once, without the
// tests.
inline void append_cut_item(RESULT_LIST& results, const char* bytes, int length, SPLIT_ITEMS items) {
    if (items == SPLIT_ITEMS::VALUES) {
        long long word;
        if (word_item(bytes, length, word)) {
            results.append(word_item_value(word));
            return;
        }
        unsigned char first = static_cast<unsigned char>(bytes[0]);
        bool may_be_number = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
        if (may_be_number || length == 1) {
            STRING text;
            text.append_bytes(bytes, length);
            results.append(item_value(text));
            return;
        }
    }
    OBJECT* item = new OBJECT(TYPE_LETTER::STR);
    // Appended first, so that a failure below frees it.
    results.append(CALL_ARG(item, PASS::LITERAL, true));
    item->data.str->text.append_bytes(bytes, length);
}

// Cuts the unread text of a str at the bytes given, into values (or
// nowhere without results), and leaves the text read to its end as the
// token reader leaves it. One loop for each kind of cut.
template <bool SINGLE>
void cut_str_items(STREAM_DATA& stream, RESULT_LIST* results, SPLIT_ITEMS items, const ITEM_CUTS& cuts) {
    (void)stream.open_input();  // a str opens without refusal
    int count = 0;
    const char* input = stream.unread_input(count);
    for (int start = 0; start < count;) {
        int end = start;
        if constexpr (SINGLE) {
            const void* found = std::memchr(input + start, cuts.one, static_cast<std::size_t>(count - start));
            end = found != nullptr ? static_cast<int>(static_cast<const char*>(found) - input) : count;
        } else {
            while (end < count && !cuts.at[static_cast<unsigned char>(input[end])]) ++end;
        }
        if (end > start && results != nullptr) append_cut_item(*results, input + start, end - start, items);
        start = end + 1;  // empty items between separators are skipped
    }
    stream.advance_reading(count);
}

// The usual split of a str, at separators of one byte each (the whitespace,
// or arguments of one byte): the items are cut from the text where they
// stand, as the token reader would read them with that separator set (a
// text holds no NUL, so 0xFF matches only itself), and the text is left
// read to its end as the reader leaves it. Items are texts, or for anysplit
// values of the type each reads as. False, with nothing done but the
// arguments' checks that the general way makes first, for any other split.
bool split_str_at_bytes(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind, RESULT_LIST* results,
                        SPLIT_ITEMS items, SPLIT_SEPARATORS separators) {
    if (!fast_paths_on || kind != STREAM_KIND::STRING_STREAM) return false;
    if (separators == SPLIT_SEPARATORS::WHITESPACE) {
        cut_str_items<false>(stream, results, items, whitespace_cuts());
        return true;
    }
    int given = call.args->count;
    for (int i = 0; i < given; i++) {
        call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
        if (call.arg(i)->data.str->text.length() != 1) return false;
    }
    if (given == 0) return false;
    ITEM_CUTS cuts;
    cuts.single = given == 1;
    cuts.one = call.arg(0)->data.str->text.char_at(0);
    if (!cuts.single) {
        std::memset(cuts.at, 0, sizeof cuts.at);
        for (int i = 0; i < given; i++)
            cuts.at[static_cast<unsigned char>(call.arg(i)->data.str->text.char_at(0))] = true;
    }
    if (cuts.single)
        cut_str_items<true>(stream, results, items, cuts);
    else
        cut_str_items<false>(stream, results, items, cuts);
    return true;
}

}  // namespace

void split_str_at_whitespace(STR_DATA& data, RESULT_LIST* results, bool typed) {
    data.restart_reading();
    cut_str_items<false>(data, results, typed ? SPLIT_ITEMS::VALUES : SPLIT_ITEMS::TEXTS, whitespace_cuts());
}

namespace {

// The items that the stream's reader cuts at the separators set, made
// into values (typed) or texts.
void read_split_items(const MEMBER_CALL& call, STREAM_DATA& stream, RESULT_LIST* results, bool typed) {
    for (;;) {
        STRING item;
        REFUSABLE<bool> read = read_token(stream, item);
        call.check(read.refusal);
        if (!read.value) break;
        if (results == nullptr) continue;
        results->append(typed ? item_value(item) : str_item_value(item));
    }
}

void split_stream(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind, RESULT_LIST* results, SPLIT_ITEMS items,
                  SPLIT_SEPARATORS separators) {
    bool typed = items == SPLIT_ITEMS::VALUES;
    bool defaults = separators == SPLIT_SEPARATORS::WHITESPACE;
    STREAM_DATA& stream = readable_stream(call, receiver, kind);
    restart_stream(call, stream, kind);
    if (split_str_at_bytes(call, stream, kind, results, items, separators)) return;
    if (defaults) {
        WHITESPACE_LENT lent(stream.format());
        read_split_items(call, stream, results, typed);
        return;
    }
    INPUT_SEPARATORS_GUARD guard(stream.format());
    for (int i = 0; i < call.args->count; i++) call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
    std::vector<const char*> texts = argument_texts(call, 0, call.args->count);
    call.check(stream.format().set_input_separators(texts.data(), call.args->count));
    read_split_items(call, stream, results, typed);
}

// in_reset: a file drops its read handle but keeps its mode; the next read
// opens it again with "i".
void reset_reading(STREAM_DATA& stream, STREAM_KIND kind) {
    if (kind == STREAM_KIND::STRING_STREAM) {
        static_cast<STR_DATA&>(stream).restart_reading();
        return;
    }
    FILE_DATA& file = static_cast<FILE_DATA&>(stream);
    if (file.read_handle != nullptr) std::fclose(file.read_handle);
    file.read_handle = nullptr;
}

void write_output(const MEMBER_HOW& how, STREAM_KIND kind, const OUTPUT_FORM& form) {
    write_output_member(how.call, how.receiver, kind, form, false);
}

void set_out_spc(const MEMBER_CALL& call, STREAM_KIND kind) {
    call.check(check_all_args_defined(call.args));
    class_format(kind).set_output_separator(str_text(call.arg(0)));
}

void set_in_spc(const MEMBER_CALL& call, STREAM_KIND kind) {
    for (int i = 0; i < call.args->count; i++) call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
    std::vector<const char*> texts = argument_texts(call, 0, call.args->count);
    call.check(class_format(kind).set_input_separators(texts.data(), call.args->count));
}

void get_out_fmt(STREAM_KIND kind, RESULT_LIST* results) {
    STREAM_FORMAT& format = class_format(kind);
    results->append(CALL_ARG::of_char(format.fill_char));
    results->append(CALL_ARG::of_str(format.columns_to_text().text()));
}

void get_out_spc(STREAM_KIND kind, RESULT_LIST* results) {
    STREAM_FORMAT& format = class_format(kind);
    results->append(CALL_ARG::of_str(format.has_output_separator ? format.output_separator.c_str() : ""));
}

void get_in_spc(STREAM_KIND kind, RESULT_LIST* results) {
    for (const std::string& separator : class_format(kind).input_separators)
        results->append(CALL_ARG::of_str(separator.c_str()));
}

template <STREAM_KIND KIND>
std::vector<MEMBER_METHOD> function_rows() {
    return {
        {{"in"},
         [](const MEMBER_HOW& how) { read_values(how.call, how.receiver, KIND, how.results, READ_FORM::TOKENS); }},
        {{"pin"},
         [](const MEMBER_HOW& how) { read_values(how.call, how.receiver, KIND, how.results, READ_FORM::POUT_TEXTS); }},
        {{"sin"},
         [](const MEMBER_HOW& how) { read_values(how.call, how.receiver, KIND, how.results, READ_FORM::SEPARATED); }},
        {{"inl"}, [](const MEMBER_HOW& how) { read_one_line(how.call, how.receiver, KIND, how.results); }},
        {{"split", ARGUMENTS::NONE},
         [](const MEMBER_HOW& how) {
             split_stream(how.call, how.receiver, KIND, how.results, SPLIT_ITEMS::TEXTS, SPLIT_SEPARATORS::WHITESPACE);
         }},
        {{"split"},
         [](const MEMBER_HOW& how) {
             split_stream(how.call, how.receiver, KIND, how.results, SPLIT_ITEMS::TEXTS, SPLIT_SEPARATORS::ARGUMENTS);
         }},
        {{"anysplit", ARGUMENTS::NONE},
         [](const MEMBER_HOW& how) {
             split_stream(how.call, how.receiver, KIND, how.results, SPLIT_ITEMS::VALUES, SPLIT_SEPARATORS::WHITESPACE);
         }},
        {{"anysplit"},
         [](const MEMBER_HOW& how) {
             split_stream(how.call, how.receiver, KIND, how.results, SPLIT_ITEMS::VALUES, SPLIT_SEPARATORS::ARGUMENTS);
         }},
        {{"get_out_fmt", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { get_out_fmt(KIND, how.results); }},
        {{"get_out_spc", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { get_out_spc(KIND, how.results); }},
        {{"get_in_spc", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { get_in_spc(KIND, how.results); }},
    };
}

// The row of a method that only reads its values.
MEMBER_METHOD only_reading_values(MEMBER_METHOD row) {
    row.values = VALUE_USE::READ_ONLY;
    return row;
}

template <STREAM_KIND KIND>
std::vector<MEMBER_METHOD> procedure_rows() {
    return {
        // The members that write their values' texts only read them; `pout`
        // marks the values it writes.
        only_reading_values({{"out"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {}); }}),
        only_reading_values({{"outl"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.newline = true}); }}),
        only_reading_values({{"sout"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.separator = true}); }}),
        only_reading_values(
            {{"soutl"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.separator = true, .newline = true}); }}),
        only_reading_values({{"fout"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.columns = true}); }}),
        only_reading_values(
            {{"foutl"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.columns = true, .newline = true}); }}),
        only_reading_values(
            {{"fsout"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.columns = true, .separator = true}); }}),
        only_reading_values({{"fsoutl"},
                             [](const MEMBER_HOW& how) {
                                 write_output(how, KIND, {.columns = true, .separator = true, .newline = true});
                             }}),
        {{"pout"}, [](const MEMBER_HOW& how) { write_output(how, KIND, {.persistent = true}); }},
        {{"set_out_spc", ARGUMENTS::EXACTLY, "str;"}, [](const MEMBER_HOW& how) { set_out_spc(how.call, KIND); }},
        {{"set_out_fmt", ARGUMENTS::EXACTLY, "str;"},
         [](const MEMBER_HOW& how) {
             how.call.check(check_all_args_defined(how.call.args));
             set_out_fmt(how.call, KIND, ' ', 0);
         }},
        {{"set_out_fmt", ARGUMENTS::EXACTLY, "char;str;"},
         [](const MEMBER_HOW& how) {
             how.call.check(check_arg_not_empty(how.call.args, 0));
             how.call.check(check_arg_defined(how.call.args, 1));
             set_out_fmt(how.call, KIND, how.call.arg(0)->char_value(), 1);
         }},
        {{"in_reset"},
         [](const MEMBER_HOW& how) {
             OBJECT* value = how.call.receiver_value(how.receiver, false);
             reset_reading(stream_of(value, KIND), KIND);
         }},
        {{"set_in_spc"}, [](const MEMBER_HOW& how) { set_in_spc(how.call, KIND); }},
    };
}

}  // namespace

void write_stream_values(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind, int first) {
    int count = call.args->count;
    for (int i = first; i < count; i++) {
        write_value(call, stream, call.args->items[i].object);
        if (i + 1 < count) write_separator(call, stream, kind);
    }
}

std::vector<MEMBER_METHOD> stream_function_rows(STREAM_KIND kind) {
    return kind == STREAM_KIND::FILE_STREAM ? function_rows<STREAM_KIND::FILE_STREAM>()
                                            : function_rows<STREAM_KIND::STRING_STREAM>();
}

std::vector<MEMBER_METHOD> stream_procedure_rows(STREAM_KIND kind) {
    return kind == STREAM_KIND::FILE_STREAM ? procedure_rows<STREAM_KIND::FILE_STREAM>()
                                            : procedure_rows<STREAM_KIND::STRING_STREAM>();
}

void rewrite_called_str(const MEMBER_CALL& call, CALL_ARG receiver) {
    write_output_member(call, receiver, STREAM_KIND::STRING_STREAM, OUTPUT_FORM{}, true);
}

namespace {

// The names of the procedures of str and file whose rows all only read
// their values (VALUE_USE), from the rows themselves, once.
std::vector<const char*> names_reading_values_only() {
    std::vector<MEMBER_METHOD> rows = procedure_rows<STREAM_KIND::STRING_STREAM>();
    std::vector<const char*> names;
    for (const MEMBER_METHOD& row : rows) {
        const char* name = row.pattern.name;
        bool all_read_only = std::all_of(rows.begin(), rows.end(), [name](const MEMBER_METHOD& other) {
            return std::strcmp(other.pattern.name, name) != 0 || other.values == VALUE_USE::READ_ONLY;
        });
        bool listed =
            std::any_of(names.begin(), names.end(), [name](const char* n) { return std::strcmp(n, name) == 0; });
        if (all_read_only && !listed) names.push_back(name);
    }
    return names;
}

}  // namespace

bool output_members_read_values(const char* name) {
    static const std::vector<const char*> names = names_reading_values_only();
    for (const char* known : names) {
        if (std::strcmp(known, name) == 0) return true;
    }
    return false;
}
