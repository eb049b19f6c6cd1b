// The writing of one value's own text, type by type: the writer that the
// per-type writes append to, and those writes, which the persist rows
// (persist/persist_row.h) name. The generic forms around a value (its
// number, a reference, an undefined value) and the refusals are the
// writer's; a per-type write only writes its own value, whose payload is
// present, and the parts inside it through the writer.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>

#include "persist/pout_format.h"

class OBJECT;
struct TREE_NODE;
struct POUT_TYPE_TABLE;
struct POUT_SERIALS;

class POUT_WRITER {
public:
    // Appends to `text`. With `serials` the targets of the value's
    // references are numbered only when the first link or target turns up:
    // up to it the text is the same without the numbers.
    POUT_WRITER(TREE_NODE* node, std::string& text, POUT_SERIALS* serials)
        : output_(text), node_(node), serials_(serials) {}
    POUT_WRITER(const POUT_WRITER&) = delete;
    POUT_WRITER& operator=(const POUT_WRITER&) = delete;

    // Writes one value with its generic forms; false after a refusal, whose
    // text is left for pout_to_text.
    bool write(OBJECT* object);
    // An outermost instance writes the table of the user types inside it
    // first; the instances inside it use that table.
    bool write_instance(OBJECT* object);

    // The appends are inline: a value's text is a handful of them, each a
    // byte or a few.
    void append_int(long long value) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        output_.append(digits, static_cast<std::size_t>(end - digits));
    }
    void append_lead(POUT_LEAD lead) { output_.push_back(pout_byte(lead)); }
    void append_mark(POUT_MARK mark) { output_.push_back(pout_byte(mark)); }
    // The lead, the count and the lead again: "a3a".
    void append_counted(POUT_LEAD lead, long long count) {
        char bytes[26];
        bytes[0] = pout_byte(lead);
        char* end = std::to_chars(bytes + 1, bytes + sizeof bytes - 1, count).ptr;
        *end++ = pout_byte(lead);
        output_.append(bytes, static_cast<std::size_t>(end - bytes));
    }
    void append_bytes(const char* bytes, std::size_t length) { output_.append(bytes, length); }
    // The text itself, for the number types that append their digits.
    std::string& text() { return output_; }
    // Numbers the targets inside the value being written, once: at the
    // first link or target, or before anything is written.
    void number_targets();

private:
    bool refuse_type(OBJECT* object);

    std::string& output_;
    TREE_NODE* node_;
    const POUT_TYPE_TABLE* types_ = nullptr;
    // Null once the targets are numbered.
    POUT_SERIALS* serials_;
};

bool write_bool(POUT_WRITER& writer, OBJECT* object);
bool write_char(POUT_WRITER& writer, OBJECT* object);
bool write_int(POUT_WRITER& writer, OBJECT* object);
bool write_real(POUT_WRITER& writer, OBJECT* object);
bool write_oper(POUT_WRITER& writer, OBJECT* object);
bool write_str(POUT_WRITER& writer, OBJECT* object);
bool write_error(POUT_WRITER& writer, OBJECT* object);
bool write_array(POUT_WRITER& writer, OBJECT* object);
bool write_array2(POUT_WRITER& writer, OBJECT* object);
// A list or args, each under its own lead.
bool write_list(POUT_WRITER& writer, OBJECT* object);
bool write_hash(POUT_WRITER& writer, OBJECT* object);
bool write_set(POUT_WRITER& writer, OBJECT* object);
bool write_graph(POUT_WRITER& writer, OBJECT* object);
