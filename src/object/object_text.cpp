#include "object/object_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/str_data.h"
#include "base/file_data.h"
#include "base/run_scoped.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/nesting_guard.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/any2.h"
#include "object/dir_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/type_id.h"

namespace {

RUN_SCOPED<std::string> output;

// Set while the object is written; cleared on every way out.
struct OUTPUT_MARK {
    OBJECT* object;
    explicit OUTPUT_MARK(OBJECT* o) : object(o) { object->in_output = 1; }
    ~OUTPUT_MARK() { object->in_output = 0; }
};

// Replaces the separator after the last part by the closing character, or
// appends it when no part was written.
void close_parts(bool any_part, char closing) {
    if (any_part)
        output.back() = closing;
    else
        output += closing;
}

void append_number(int value) { output += std::to_string(value); }

void append_parts(OBJECT* object, TYPE_LETTER c) {
    const OBJECT::DATA& data = object->data;
    bool any_part = false;
    switch (c) {
    case TYPE_LETTER::ARRAY:
        output += '[';
        for (int index = 0; index < data.array->size; ++index) {
            OBJECT* element = data.array->elements ? data.array->elements[index] : nullptr;
            if (element == nullptr) continue;
            append_number(index);
            output += "->";
            append_object_text(element);
            output += ',';
            any_part = true;
        }
        close_parts(any_part, ']');
        break;
    case TYPE_LETTER::ARRAY2:
        output += '[';
        for (int row = 0; row < data.array2->rows; ++row) {
            for (int column = 0; column < data.array2->columns; ++column) {
                OBJECT* cell = data.array2->cells[row * data.array2->columns + column];
                if (cell == nullptr) continue;
                output += '(';
                append_number(row);
                output += ',';
                append_number(column);
                output += ")->";
                append_object_text(cell);
                output += ',';
                any_part = true;
            }
        }
        close_parts(any_part, ']');
        break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
        output += '(';
        for (VALUE_LIST_NODE& node : *data.list) {
            append_object_text(&node.value);
            output += ',';
            any_part = true;
        }
        close_parts(any_part, ')');
        break;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: {
        VALUE_HASH* hash = data.hash;
        hash->settle_dead_keys();
        output += c == TYPE_LETTER::HASH ? '[' : '{';
        auto entry = [&](VALUE_LIST_NODE* node) {
            append_object_text(&node->key());
            if (c == TYPE_LETTER::HASH) {
                output += "->";
                append_object_text(&node->value);
            }
            output += ',';
            any_part = true;
        };
        if (hash->element_array != nullptr) {
            for (int index = 0; index < hash->count; ++index) entry(hash->element_array[index]);
        } else {
            for (VALUE_LIST* bucket : hash->buckets) {
                if (bucket == nullptr) continue;
                for (VALUE_LIST_NODE& node : *bucket) entry(&node);
            }
        }
        close_parts(any_part, c == TYPE_LETTER::HASH ? ']' : '}');
        break;
    }
    case TYPE_LETTER::INSTANCE: {
        MEMBER_TABLE* table = data.instance->members;
        output += '<';
        if (table != nullptr) {
            for (int slot = 0; slot < table->slot_count; ++slot) {
                if (slot > 0) output += ';';
                MEMBER_LIST* list = table->slots[slot].list;
                for (int index = 0; list != nullptr && index < list->count; ++index) {
                    if (index > 0) output += ',';
                    if (list->members[index] != nullptr) append_object_text(list->members[index]);
                }
            }
        }
        output += '>';
        break;
    }
    case TYPE_LETTER::GRAPH: {
        GRAPH* graph = data.graph;
        output += "<(";
        for (int index = 0; index < graph->node_count; ++index) {
            append_object_text(&graph->nodes[index]->value);
            output += ',';
            any_part = true;
        }
        close_parts(any_part, ')');
        output += ",{";
        any_part = false;
        for (GRAPH_EDGE& edge : graph->edges()) {
            output += '<';
            output += std::to_string(graph->edge_number(&edge));
            output += "->";
            append_number(edge.target->index);
            output += ',';
            append_object_text(&edge.value);
            output += ">,";
            any_part = true;
        }
        close_parts(any_part, '}');
        output += '>';
        break;
    }
    case TYPE_LETTER::PAIR:
        append_object_text(&data.pair->first);
        output += "->";
        append_object_text(&data.pair->second);
        break;
    default: break;
    }
}

}  // namespace

const char* append_object_text(OBJECT* object) {
    if (!object->is_defined()) return nullptr;
    if (object->in_output) {
        output += "..";
        return nullptr;
    }
    NESTING_GUARD depth;
    OUTPUT_MARK mark(object);
    TYPE_LETTER c = lower_letter(object->type);
    const OBJECT::DATA& data = object->data;
    switch (c) {
    case TYPE_LETTER::BOOL:
        if (object->bool_value() == 1)
            output += "true";
        else if (object->bool_value() == 0)
            output += "false";
        return nullptr;
    case TYPE_LETTER::CHAR:
        if (object->char_value() != 0) output += object->char_value();
        return nullptr;
    case TYPE_LETTER::OPER:
        if (object->oper_first() != 0) output += object->oper_first();
        if (object->oper_second() != 0) output += object->oper_second();
        return nullptr;
    case TYPE_LETTER::INT:
        if (!data.int_value->is_empty()) output += data.int_value->text();
        return nullptr;
    case TYPE_LETTER::REAL:
        if (!data.real_value->is_empty()) output += data.real_value->text();
        return nullptr;
    case TYPE_LETTER::STR: output.append(data.str->text.text(), data.str->text.length()); return nullptr;
    case TYPE_LETTER::FILE: output += data.file->file_name.text(); return nullptr;
    case TYPE_LETTER::DIR: output += data.dir->path.text(); return nullptr;
    case TYPE_LETTER::ERROR: output += data.error->message.text(); return nullptr;
    case TYPE_LETTER::ANY: return nullptr;
    case TYPE_LETTER::REFERENCE:
    case TYPE_LETTER::ALIAS:
    case TYPE_LETTER::CALL_ALIAS: return append_object_text(data.target);
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
    case TYPE_LETTER::INSTANCE:
    case TYPE_LETTER::GRAPH:
    case TYPE_LETTER::PAIR: append_parts(object, c); return nullptr;
    default: return object_message_format("ausdattypnicerl", type_name_of(object, 0));
    }
}

namespace {
int writes_running = 0;  // object_to_text calls in progress
RUN_SCOPED<std::string> nested_text;
}  // namespace

REFUSABLE<const char*> object_to_text(OBJECT* object) {
    if (writes_running == 0) {
        output.clear();
        ++writes_running;
        struct DONE {
            ~DONE() { --writes_running; }
        } done;
        const char* refusal = append_object_text(object);
        return {refusal == nullptr ? output.c_str() : nullptr, refusal};
    }
    // Called while a text is being written (a hash re-buckets a key by its
    // text): the text being written is set aside and kept intact.
    std::string outer;
    outer.swap(output);
    struct RESTORE {
        std::string& outer;
        ~RESTORE() {
            nested_text.swap(output);
            output.swap(outer);
        }
    };
    const char* refusal = nullptr;
    {
        RESTORE restore{outer};
        refusal = append_object_text(object);
    }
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
        if (text[0] == 0 || text[1] != 0) return conversion_refused(text, "char");
        object->set_char_value(text[0]);
        return nullptr;
    case TYPE_LETTER::INT:
        if (!STRING(text).is_integer()) return conversion_refused(text, "int");
        delete data.int_value;
        data.int_value = new BIG_INT(text);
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
        return object->assign_value(&value);
    }
    default: return object_message_format("eindattypnicerl", type_id_of(object, false).name(0));
    }
}
