// The payload rows of the scalar types: bool, char, oper and sys kept in the
// data word; int, real, str, file, dir, error and code in a record of their
// own (object/payload_row.h).
#include <cstring>

#include "base/error.h"
#include "base/file_data.h"
#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/code_context.h"
#include "object/code_value.h"
#include "object/dir_value.h"
#include "object/payload.h"
#include "object/payload_row.h"
#include "object/tree_services.h"

namespace {

// The word of a scalar kept in the data word: the value above the tag bit.
OBJECT::DATA scalar_word(std::uintptr_t value) {
    OBJECT::DATA data;
    data.scalar = (value << 8) | 1u;
    return data;
}

COPY_RESULT copy_word(OBJECT* target, OBJECT* source) {
    target->data.scalar = source->data.scalar;
    return COPY_RESULT::PLAIN;
}

bool always(const OBJECT*) { return true; }

// ----- bool: -1 is the empty bool, written as nothing.

constexpr PAYLOAD_ROW bool_row{
    .make = [] { return scalar_word(static_cast<std::uint16_t>(-1)); },
    .free = nullptr,
    .clear = [](OBJECT* object) { object->set_bool_value(-1); },
    .is_empty = [](const OBJECT* object) { return object->bool_value() == -1; },
    .copy = copy_word,
    .copies_as_itself = always,
    .push_parts = nullptr,
    .append_text =
        [](OBJECT* object, std::string& out) {
            if (object->bool_value() == 1)
                out += "true";
            else if (object->bool_value() == 0)
                out += "false";
        },
    .equal = [](OBJECT* x, OBJECT* y) { return x->bool_value() == y->bool_value(); },
};

// ----- char: 0 is the empty char, written as nothing.

constexpr PAYLOAD_ROW char_row{
    .make = [] { return scalar_word(0); },
    .free = nullptr,
    .clear = [](OBJECT* object) { object->set_char_value(0); },
    .is_empty = [](const OBJECT* object) { return object->char_value() == 0; },
    .copy = copy_word,
    .copies_as_itself = always,
    .push_parts = nullptr,
    .append_text =
        [](OBJECT* object, std::string& out) {
            if (object->char_value() != 0) out += object->char_value();
        },
    .equal = [](OBJECT* x, OBJECT* y) { return x->char_value() == y->char_value(); },
};

// ----- oper: up to two characters, none in the empty value.

constexpr PAYLOAD_ROW oper_row{
    .make = [] { return scalar_word(0); },
    .free = nullptr,
    .clear = [](OBJECT* object) { object->set_oper(0, 0); },
    .is_empty = [](const OBJECT* object) { return object->oper_first() == 0 && object->oper_second() == 0; },
    .copy = copy_word,
    .copies_as_itself = always,
    .push_parts = nullptr,
    .append_text =
        [](OBJECT* object, std::string& out) {
            if (object->oper_first() != 0) out += object->oper_first();
            if (object->oper_second() != 0) out += object->oper_second();
        },
    .equal = [](OBJECT* x,
                OBJECT* y) { return x->oper_first() == y->oper_first() && x->oper_second() == y->oper_second(); },
};

// ----- sys: no value of its own; always empty, never written, all equal.

constexpr PAYLOAD_ROW sys_row{
    .make = [] { return scalar_word(0); },
    .free = nullptr,
    .clear = [](OBJECT*) {},
    .is_empty = always,
    .copy = copy_word,
    .copies_as_itself = nullptr,
    .push_parts = nullptr,
    .append_text = nullptr,
    .equal = [](OBJECT*, OBJECT*) { return true; },
};

// ----- int: a copy drops the text the number was read from.

constexpr PAYLOAD_ROW int_row{
    .make = [] { return OBJECT::empty_int_data(); },
    .free =
        [](OBJECT::DATA data) {
            if ((data.scalar & OBJECT::INT_WORD_TAG) == 0) delete data.int_value;
        },
    .clear =
        [](OBJECT* object) {
            if (object->int_in_word())
                object->data = OBJECT::empty_int_data();
            else
                object->int_payload()->clear();
        },
    .is_empty = [](const OBJECT* object) { return object->int_is_empty(); },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->copy_int_number(source);
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = [](const OBJECT* object) { return !object->int_has_kept_text(); },
    .push_parts = nullptr,
    // Written straight into the text: keeping the canonical text on the
    // number would cost an allocation per number written, for nothing that
    // a later write of it could not redo as cheaply.
    .append_text = [](OBJECT* object, std::string& out) { object->append_int_text(out); },
    .equal = [](OBJECT* x, OBJECT* y) { return x->int_equals(y); },
};

// ----- real

constexpr PAYLOAD_ROW real_row{
    .make = new_payload<&OBJECT::DATA::real_value, BIG_REAL>,
    .free = [](OBJECT::DATA data) { delete data.real_value; },
    .clear = [](OBJECT* object) { object->data.real_value->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.real_value->is_empty(); },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            // Assigned, not through `assign`, which hands back a copy.
            *target->data.real_value = *source->data.real_value;
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = always,
    .push_parts = nullptr,
    .append_text =
        [](OBJECT* object, std::string& out) {
            if (!object->data.real_value->is_empty()) out += object->data.real_value->text();
        },
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.real_value->equals(*y->data.real_value); },
};

// ----- str: the text, and a reading position and walk that a copy drops.

// Streams are always of exactly their class: their destructors need no
// virtual dispatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
void free_str(OBJECT::DATA data) { delete data.str; }
void free_file(OBJECT::DATA data) { delete data.file; }
#pragma GCC diagnostic pop

constexpr PAYLOAD_ROW str_row{
    .make = new_payload<&OBJECT::DATA::str, STR_DATA>,
    .free = free_str,
    .clear =
        [](OBJECT* object) {
            object->data.str->restart_reading();
            object->data.str->text.clear();
        },
    .is_empty = [](const OBJECT* object) { return object->data.str->text.empty(); },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.str->text.assign(source->data.str->text);
            target->data.str->restart_reading();
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself =
        [](const OBJECT* object) { return !object->data.str->reading && object->data.str->iteration_count == 0; },
    .push_parts = nullptr,
    .append_text = [](OBJECT* object,
                      std::string& out) { out.append(object->data.str->text.text(), object->data.str->text.length()); },
    .equal = [](OBJECT* x, OBJECT* y) { return std::strcmp(x->data.str->text.text(), y->data.str->text.text()) == 0; },
};

// ----- file: its name; a copy or an emptied file is closed.

constexpr PAYLOAD_ROW file_row{
    .make = new_payload<&OBJECT::DATA::file, FILE_DATA>,
    .free = free_file,
    .clear =
        [](OBJECT* object) {
            object->data.file->close();
            object->data.file->file_name.clear();
        },
    .is_empty = [](const OBJECT* object) { return object->data.file->file_name.empty(); },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.file->close();
            target->data.file->file_name.assign(source->data.file->file_name);
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = nullptr,
    .push_parts = nullptr,
    .append_text = [](OBJECT* object, std::string& out) { out += object->data.file->file_name.text(); },
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.file->file_name.equals(y->data.file->file_name); },
};

// ----- dir: its path.

constexpr PAYLOAD_ROW dir_row{
    .make = new_payload<&OBJECT::DATA::dir, DIR_VALUE>,
    .free = [](OBJECT::DATA data) { delete data.dir; },
    .clear = [](OBJECT* object) { object->data.dir->path.clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.dir->path.empty(); },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.dir->path.assign(source->data.dir->path);
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = nullptr,
    .push_parts = nullptr,
    .append_text = [](OBJECT* object, std::string& out) { out += object->data.dir->path.text(); },
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.dir->path.equals(y->data.dir->path); },
};

// ----- error: file, line, message and kind; written as its message.

ERROR* new_error() {
    ERROR* error = new ERROR();
    error->kind = ERROR_KIND::USER;
    return error;
}

constexpr PAYLOAD_ROW error_row{
    .make =
        [] {
            OBJECT::DATA data;
            data.error = new_error();
            return data;
        },
    .free = [](OBJECT::DATA data) { delete data.error; },
    .clear = [](OBJECT* object) { *object->data.error = ERROR("", 0, "", ERROR_KIND::USER); },
    .is_empty =
        [](const OBJECT* object) {
            const ERROR* error = object->data.error;
            return error->file.empty() && error->line == 0 && error->message.empty() && error->kind == ERROR_KIND::USER;
        },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            *target->data.error = *source->data.error;
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = nullptr,
    .push_parts = nullptr,
    .append_text = [](OBJECT* object, std::string& out) { out += object->data.error->message.text(); },
    .equal =
        [](OBJECT* x, OBJECT* y) {
            const ERROR* a = x->data.error;
            const ERROR* b = y->data.error;
            return a->file.equals(b->file) && a->kind == b->kind && a->line == b->line && a->message.equals(b->message);
        },
};

// ----- code: a piece of tree and its context; never written as text.

constexpr PAYLOAD_ROW code_row{
    .make = new_payload<&OBJECT::DATA::code, CODE_VALUE>,
    .free =
        [](OBJECT::DATA data) {
            drop_code_context(data.code);
            delete data.code;
        },
    .clear = [](OBJECT* object) { object->data.code->code = nullptr; },
    .is_empty = [](const OBJECT* object) { return object->data.code->code == nullptr; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.code->code = source->data.code->code;
            set_code_context(target->data.code, source->data.code->context);
            return COPY_RESULT::PLAIN;
        },
    .copies_as_itself = nullptr,
    .push_parts = nullptr,
    .append_text = nullptr,
    .equal = [](OBJECT* x, OBJECT* y) { return tree_services.trees_equal(x->data.code->code, y->data.code->code); },
};

}  // namespace

const PAYLOAD_ROW BOOL_PAYLOAD = bool_row;
const PAYLOAD_ROW CHAR_PAYLOAD = char_row;
const PAYLOAD_ROW OPER_PAYLOAD = oper_row;
const PAYLOAD_ROW SYS_PAYLOAD = sys_row;
const PAYLOAD_ROW INT_PAYLOAD = int_row;
const PAYLOAD_ROW REAL_PAYLOAD = real_row;
const PAYLOAD_ROW STR_PAYLOAD = str_row;
const PAYLOAD_ROW FILE_PAYLOAD = file_row;
const PAYLOAD_ROW DIR_PAYLOAD = dir_row;
const PAYLOAD_ROW ERROR_PAYLOAD = error_row;
const PAYLOAD_ROW CODE_PAYLOAD = code_row;
