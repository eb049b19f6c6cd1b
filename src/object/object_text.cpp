/*
 * Writes values as text into one shared buffer and reads text back into scalar values.
 * object_to_text empties the buffer, or sets a text in progress aside, and starts
 * append_object_text, which hands payload letters to their row, follows links and walks instances
 * member by member. The in_output mark on an object being written stops cycles. object_from_text
 * goes the other way without the buffer, choosing the parse by the target's type letter.
 */
#include "object/object_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/str_data.h"
#include "base/file_data.h"
#include "base/run_scoped.h"
#include "storage/nesting_guard.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/payload_row.h"
#include "object/type_id.h"

namespace {

RUN_SCOPED<std::string> output;

// Set while the object is written; cleared on every way out.
struct OUTPUT_MARK {
    OBJECT* object;
    explicit OUTPUT_MARK(OBJECT* o) : object(o) {
        object->note_proof_change();
        object->in_output = 1;
    }
    ~OUTPUT_MARK() { object->in_output = 0; }
};

// An instance: <members of the first slot;members of the second;...>.
void append_members(MEMBER_TABLE* table) {
    output += '<';
    if (table != nullptr) {
        for (int slot = 0; slot < table->slot_count; ++slot) {
            if (slot > 0) output += ';';
            MEMBER_LIST* list = table->slots()[slot].list;
            for (int index = 0; list != nullptr && index < list->count; ++index) {
                if (index > 0) output += ',';
                // The comma depends on the index alone, so a missing member keeps its place: 1,
                // null, 3 gives <1,,3>. A member's refusal is dropped and the text goes on.
                if (list->members()[index] != nullptr) append_object_text(list->members()[index]);
            }
        }
    }
    output += '>';
}

}  // namespace

const char* append_object_text(OBJECT* object) {
    if (!object->is_defined()) return nullptr;
    // Reached again inside its own text: an instance whose only member links back to it is written
    // as <..> instead of recursing without end.
    if (object->in_output) {
        output += "..";
        return nullptr;
    }
    NESTING_GUARD depth;
    OUTPUT_MARK mark(object);
    // An `any` holding a value carries the upper-case letter of that type; lowered, it is written
    // like the plain type.
    TYPE_LETTER c = lower_letter(object->type);
    switch (letter_kind(c)) {
    case LETTER_KIND::PAYLOAD: {
        const PAYLOAD_ROW& row = payload_row(c);
        // Types without output text, such as sys and code, leave the switch for the refusal at the
        // end.
        if (row.append_text == nullptr) break;
        row.append_text(object, output);
        return nullptr;
    }
    case LETTER_KIND::INSTANCE: append_members(object->data.instance->members); return nullptr;
    case LETTER_KIND::LINK: return append_object_text(object->data.target);
    case LETTER_KIND::STATE:
        if (c == TYPE_LETTER::ANY) return nullptr;
        break;
    }
    return object_message_format("ausdattypnicerl", type_name_of(object, 0));
}

namespace {
int writes_running = 0;  // object_to_text calls in progress
RUN_SCOPED<std::string> nested_text;
}  // namespace

REFUSABLE<const char*> object_to_text(OBJECT* object) {
    // A typed int or str, most of what is written, holds no other value:
    // its text needs neither the marks nor the depth count of a walk.
    if (fast_paths_on && writes_running == 0 && object->data.word != nullptr) {
        if (object->type == TYPE_LETTER::INT) {
            output.clear();
            object->append_int_text(output);
            return {output.c_str(), nullptr};
        }
        if (object->type == TYPE_LETTER::STR) {
            output.assign(object->data.str->text.text(), object->data.str->text.length());
            return {output.c_str(), nullptr};
        }
    }
    if (writes_running == 0) {
        output.clear();
        ++writes_running;
        // Lowered by a destructor, so also when an exception leaves the write; a count stuck at 1
        // would send later calls down the nested path.
        struct DONE {
            ~DONE() { --writes_running; }
        } done;
        const char* refusal = append_object_text(object);
        return {refusal == nullptr ? output.c_str() : nullptr, refusal};
    }
    // Called while a text is being written (a hash re-buckets a key by its
    // text): the text being written is set aside and kept intact.
    std::string outer;
    // The fresh string goes into the buffer, so the nested write starts empty.
    outer.swap(output);
    struct RESTORE {
        std::string& outer;
        ~RESTORE() {
            // This swap must come first: it takes the nested text out before the outer one
            // returns. The other way round, nested_text would receive the outer text.
            nested_text.swap(output);
            output.swap(outer);
        }
    };
    const char* refusal = nullptr;
    {
        RESTORE restore{outer};
        refusal = append_object_text(object);
    }
    // The block above has to end first, because RESTORE fills nested_text only in its destructor.
    return {refusal == nullptr ? nested_text.c_str() : nullptr, refusal};
}

namespace {

const char* conversion_refused(const char* text, const char* type_name) {
    return object_message_format("umwzeiketnicmoe", text, type_name);
}

}  // namespace

const char* object_from_text(OBJECT* object, const char* text) {
    object = object->follow_one_link();
    TYPE_LETTER c = is_upper_letter(object->type) ? TYPE_LETTER::ANY : object->type;
    OBJECT::DATA& data = object->data;
    switch (c) {
    case TYPE_LETTER::BOOL:
        if (std::strcmp(text, "true") == 0)
            object->set_bool_value(1);
        else if (std::strcmp(text, "false") == 0)
            object->set_bool_value(0);
        else
            return conversion_refused(text, "bool");
        return nullptr;
    case TYPE_LETTER::CHAR:
        // Exactly one character: the second is looked at only when the first is not the end of the
        // text.
        if (text[0] == 0 || text[1] != 0) return conversion_refused(text, "char");
        object->set_char_value(text[0]);
        return nullptr;
    case TYPE_LETTER::INT:
        // Tested before the old number is freed, so a refused text leaves the value as it was.
        if (!STRING(text).is_integer()) return conversion_refused(text, "int");
        object->free_int_payload();
        object->set_int_payload(new BIG_INT(text));
        return nullptr;
    case TYPE_LETTER::REAL:
        // A text whose exponent is too large to expand is refused like any
        // other text that is no real.
        if (!STRING(text).is_real() || !real_text_exponent_fits(text)) return conversion_refused(text, "real");
        delete data.real_value;
        data.real_value = new BIG_REAL(text);
        return nullptr;
    case TYPE_LETTER::STR:
        if (data.str == nullptr) data.str = new STR_DATA();
        // A reading position belongs to the old text and must not carry over to the new one.
        data.str->restart_reading();
        data.str->text = text;
        return nullptr;
    case TYPE_LETTER::ANY: {
        if (object->type == held_letter(TYPE_LETTER::STR) && data.str != nullptr) {
            data.str->restart_reading();
            data.str->text = text;
            return nullptr;
        }
        OBJECT value(TYPE_LETTER::STR);
        value.data.str->text = text;
        // The text is taken as a str whatever the `any` held before: "12" gives the str 12, not an
        // int.
        return object->assign_value(&value);
    }
    default: return object_message_format("eindattypnicerl", type_id_of(object, false).name(0));
    }
}
