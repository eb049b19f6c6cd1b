// The pout text of the scalar types: bool, char, int, real, oper, str and
// error.
#include <string>

#include "base/error.h"
#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"
#include "persist/pout_parts.h"

namespace {

// Reals are written with every digit, whatever the program's output
// precision (the precision that asks for all of them).
constexpr int ALL_DIGITS = -1;

}  // namespace

bool write_bool(POUT_WRITER& writer, OBJECT* object) {
    int16_t truth = object->bool_value();
    writer.append_lead(POUT_LEAD::BOOL);
    writer.text() += truth < 0 ? '2' : truth == 0 ? '0' : '1';
    return true;
}

bool write_char(POUT_WRITER& writer, OBJECT* object) {
    if (object->char_value() == 0) {
        writer.append_lead(POUT_LEAD::NUL_CHAR);
    } else {
        writer.append_lead(POUT_LEAD::CHAR);
        writer.text() += object->char_value();
    }
    return true;
}

// The number texts go straight into the output, without the text kept by the
// value that a general conversion would leave behind.
bool write_int(POUT_WRITER& writer, OBJECT* object) {
    // A number kept in the word is its digits between the leads, as "i42i".
    if (object->holds_int_word()) {
        writer.append_counted(POUT_LEAD::INT, object->int_word());
        return true;
    }
    writer.append_lead(POUT_LEAD::INT);
    object->append_int_text(writer.text());
    writer.append_lead(POUT_LEAD::INT);
    return true;
}

bool write_real(POUT_WRITER& writer, OBJECT* object) {
    writer.append_lead(POUT_LEAD::REAL);
    if (!object->data.real_value->is_empty()) object->data.real_value->append_text(writer.text(), ALL_DIGITS);
    writer.append_lead(POUT_LEAD::REAL);
    return true;
}

bool write_oper(POUT_WRITER& writer, OBJECT* object) {
    writer.append_lead(POUT_LEAD::OPER);
    if (object->oper_first() != 0) writer.text() += object->oper_first();
    if (object->oper_second() != 0) writer.text() += object->oper_second();
    writer.append_lead(POUT_LEAD::OPER);
    return true;
}

bool write_str(POUT_WRITER& writer, OBJECT* object) {
    const STRING& text = object->data.str->text;
    writer.append_counted(POUT_LEAD::STR, text.length());
    writer.append_bytes(text.text(), static_cast<size_t>(text.length()));
    return true;
}

// The record "kind:file:line:message", counted.
bool write_error(POUT_WRITER& writer, OBJECT* object) {
    const ERROR* error = object->data.error;
    std::string record(1, static_cast<char>(error->kind));
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record.append(error->file.text(), static_cast<size_t>(error->file.length()));
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record += std::to_string(error->line);
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record.append(error->message.text(), static_cast<size_t>(error->message.length()));
    writer.append_counted(POUT_LEAD::ERROR, static_cast<long long>(record.size()));
    writer.text() += record;
    return true;
}
