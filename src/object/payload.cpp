#include "object/payload.h"

#include <algorithm>

#include "base/error.h"
#include "base/file_data.h"
#include "base/run_scoped.h"
#include "base/str_data.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/release_queue.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/any2.h"
#include "object/code_context.h"
#include "object/dir_value.h"
#include "object/instance.h"
#include "object/code_value.h"

namespace {

OBJECT::DATA scalar_word(std::uintptr_t value) {
    OBJECT::DATA data;
    data.scalar = (value << 8) | 1u;
    return data;
}

void delete_pair(void* item) { delete static_cast<ANY2*>(item); }

// A new element array of the same size: each present element a new object
// made from the source's by ASSIGN::REFERENCE_OR_VALUE (a reference stays a reference to the
// same target, any other element becomes a copy of its value).
// A copy that fails part-way (too deep) frees the elements it made.
OBJECT** copy_elements(OBJECT** source, int count) {
    if (source == nullptr || count <= 0) return nullptr;
    OBJECT** copy = new OBJECT*[count]();
    try {
        for (int index = 0; index < count; ++index) {
            if (source[index] != nullptr) copy[index] = new OBJECT(source[index], ASSIGN::REFERENCE_OR_VALUE);
        }
    } catch (...) {
        for (int index = 0; index < count; ++index) delete copy[index];
        delete[] copy;
        throw;
    }
    return copy;
}

}  // namespace

OBJECT::DATA new_payload(TYPE_LETTER letter) {
    OBJECT::DATA data;
    data.word = nullptr;
    switch (letter) {
    case TYPE_LETTER::ARRAY: data.array = new ARRAY(); break;
    case TYPE_LETTER::BOOL: data = scalar_word(static_cast<std::uint16_t>(-1)); break;
    case TYPE_LETTER::CHAR: data = scalar_word(0); break;
    case TYPE_LETTER::DIR: data.dir = new DIR_VALUE(); break;
    case TYPE_LETTER::ERROR: data.error = new ERROR("", 0, "", ERROR_KIND::USER); break;
    case TYPE_LETTER::FILE: data.file = new FILE_DATA(); break;
    case TYPE_LETTER::GRAPH: data.graph = new GRAPH(); break;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: data.hash = new VALUE_HASH(); break;
    case TYPE_LETTER::INT: data.int_value = new BIG_INT(); break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: data.list = new VALUE_LIST(); break;
    case TYPE_LETTER::SYS: data = scalar_word(0); break;
    case TYPE_LETTER::OPER: data = scalar_word(0); break;
    case TYPE_LETTER::REAL: data.real_value = new BIG_REAL(); break;
    case TYPE_LETTER::STR: data.str = new STR_DATA(); break;
    case TYPE_LETTER::PAIR: data.pair = new ANY2(); break;
    case TYPE_LETTER::CODE: data.code = new CODE_VALUE(); break;
    case TYPE_LETTER::ARRAY2: data.array2 = new ARRAY2(); break;
    default: break;
    }
    return data;
}

void free_payload(TYPE_LETTER letter, OBJECT::DATA data) {
    if (data.word == nullptr) return;
    switch (letter) {
    case TYPE_LETTER::DIR: delete data.dir; return;
    case TYPE_LETTER::ERROR:
        delete data.error;
        return;
        // Streams are always of exactly this class: their destructors need no
        // virtual dispatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    case TYPE_LETTER::FILE: delete data.file; return;
    case TYPE_LETTER::STR: delete data.str; return;
#pragma GCC diagnostic pop
    case TYPE_LETTER::INT: delete data.int_value; return;
    case TYPE_LETTER::REAL: delete data.real_value; return;
    case TYPE_LETTER::CODE:
        drop_code_context(data.code);
        delete data.code;
        return;
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::GRAPH:
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
    case TYPE_LETTER::PAIR:
    case TYPE_LETTER::ARRAY2: break;
    default: return;  // b, c, n, o live in the word
    }
    // The elements of containers die through the release queue, so freeing
    // a deeply nested value takes no native stack per level.
    RELEASE_BATCH batch;
    switch (letter) {
    case TYPE_LETTER::ARRAY: delete data.array; break;
    case TYPE_LETTER::GRAPH: delete data.graph; break;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: delete data.hash; break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: delete data.list; break;
    case TYPE_LETTER::PAIR: release_later(data.pair, delete_pair); break;
    default: delete data.array2; break;
    }
}

void clear_payload(OBJECT* object, TYPE_LETTER letter) {
    OBJECT::DATA& data = object->data;
    switch (letter) {
    case TYPE_LETTER::ARRAY: data.array->clear(); break;
    case TYPE_LETTER::BOOL: object->set_bool_value(-1); break;
    case TYPE_LETTER::CHAR: object->set_char_value(0); break;
    case TYPE_LETTER::DIR: data.dir->path.clear(); break;
    case TYPE_LETTER::ERROR: *data.error = ERROR("", 0, "", ERROR_KIND::USER); break;
    case TYPE_LETTER::FILE:
        data.file->close();
        data.file->file_name.clear();
        break;
    case TYPE_LETTER::GRAPH: data.graph->clear(); break;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: data.hash->clear(); break;
    case TYPE_LETTER::INT: data.int_value->clear(); break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: data.list->clear(); break;
    case TYPE_LETTER::OPER: object->set_oper(0, 0); break;
    case TYPE_LETTER::REAL: data.real_value->clear(); break;
    case TYPE_LETTER::STR:
        data.str->restart_reading();
        data.str->text.clear();
        break;
    case TYPE_LETTER::PAIR:
        data.pair->first.reset();
        data.pair->second.reset();
        break;
    case TYPE_LETTER::CODE: data.code->code = nullptr; break;
    case TYPE_LETTER::ARRAY2: data.array2->clear(); break;
    default: break;  // n: unchanged
    }
}

bool payload_is_empty(const OBJECT* object, TYPE_LETTER letter) {
    const OBJECT::DATA& data = object->data;
    switch (letter) {
    case TYPE_LETTER::ARRAY: return data.array->defined_count == 0;
    case TYPE_LETTER::BOOL: return object->bool_value() == -1;
    case TYPE_LETTER::CHAR: return object->char_value() == 0;
    case TYPE_LETTER::DIR: return data.dir->path.empty();
    case TYPE_LETTER::ERROR:
        return data.error->file.empty() && data.error->line == 0 && data.error->message.empty() &&
               data.error->kind == ERROR_KIND::USER;
    case TYPE_LETTER::FILE: return data.file->file_name.empty();
    case TYPE_LETTER::GRAPH: return data.graph->node_count == 0;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: return data.hash->count == 0;
    case TYPE_LETTER::INT: return data.int_value->is_empty();
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: return data.list->count == 0;
    case TYPE_LETTER::OPER: return object->oper_first() == 0 && object->oper_second() == 0;
    case TYPE_LETTER::REAL: return data.real_value->is_empty();
    case TYPE_LETTER::STR: return data.str->text.empty();
    case TYPE_LETTER::PAIR: return data.pair->first.is_empty() && data.pair->second.is_empty();
    case TYPE_LETTER::CODE: return data.code->code == nullptr;
    case TYPE_LETTER::ARRAY2: return data.array2->defined_count == 0;
    default: return true;
    }
}

COPY_RESULT copy_payload(OBJECT* target, OBJECT* source, TYPE_LETTER letter) {
    if (!is_link_letter(source->type)) source->set_copy_mark(target);
    if (is_payload_letter(letter) && source->data.word == nullptr) {
        // A source without a payload leaves the target without one.
        free_payload(letter, target->data);
        target->data.word = nullptr;
        return COPY_RESULT::PLAIN;
    }
    OBJECT::DATA& to = target->data;
    OBJECT::DATA& from = source->data;
    switch (letter) {
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::OPER:
    case TYPE_LETTER::SYS: to.scalar = from.scalar; return COPY_RESULT::PLAIN;
    case TYPE_LETTER::DIR: to.dir->path.assign(from.dir->path); return COPY_RESULT::PLAIN;
    case TYPE_LETTER::ERROR: *to.error = *from.error; return COPY_RESULT::PLAIN;
    case TYPE_LETTER::FILE:
        to.file->close();
        to.file->file_name.assign(from.file->file_name);
        return COPY_RESULT::PLAIN;
    case TYPE_LETTER::STR:
        to.str->text.assign(from.str->text);
        to.str->restart_reading();
        return COPY_RESULT::PLAIN;
    case TYPE_LETTER::INT: to.int_value->copy_from(*from.int_value); return COPY_RESULT::PLAIN;
    case TYPE_LETTER::REAL: to.real_value->assign(*from.real_value); return COPY_RESULT::PLAIN;
    case TYPE_LETTER::CODE:
        to.code->code = from.code->code;
        set_code_context(to.code, from.code->context);
        return COPY_RESULT::PLAIN;
    case TYPE_LETTER::ARRAY: {
        ARRAY* array = to.array;
        array->clear();
        delete[] array->elements;
        array->elements = nullptr;
        array->size = 0;
        array->elements = copy_elements(from.array->elements, from.array->size);
        array->size = from.array->size;
        array->defined_count = from.array->defined_count;
        return COPY_RESULT::MARKED;
    }
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* array2 = to.array2;
        array2->clear();
        delete[] array2->cells;
        array2->cells = nullptr;
        array2->rows = array2->columns = 0;
        array2->cells = copy_elements(from.array2->cells, from.array2->cell_count());
        array2->rows = from.array2->rows;
        array2->columns = from.array2->columns;
        array2->defined_count = from.array2->defined_count;
        return COPY_RESULT::MARKED;
    }
    case TYPE_LETTER::GRAPH: to.graph->assign(from.graph); return COPY_RESULT::MARKED;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: to.hash->copy_from(from.hash); return COPY_RESULT::MARKED;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
        to.list->clear();
        for (VALUE_LIST_NODE& node : *from.list) to.list->append(&node.value, ASSIGN::REFERENCE_OR_VALUE);
        return COPY_RESULT::MARKED;
    case TYPE_LETTER::PAIR:
        to.pair->first.reset();
        to.pair->second.reset();
        // Copies into emptied components of type any are never refused.
        (void)to.pair->first.assign(&from.pair->first, ASSIGN::REFERENCE_OR_VALUE);
        (void)to.pair->second.assign(&from.pair->second, ASSIGN::REFERENCE_OR_VALUE);
        return COPY_RESULT::MARKED;
    case TYPE_LETTER::INSTANCE: return copy_instance(target, source);
    case TYPE_LETTER::REFERENCE:
    case TYPE_LETTER::ALIAS:
    case TYPE_LETTER::CALL_ALIAS: target->link_to(from.target, letter); return COPY_RESULT::PLAIN;
    default: return COPY_RESULT::PLAIN;  // v: nothing
    }
}

void push_parts(OBJECT* object, WALK walk, std::vector<OBJECT*>& out) {
    TYPE_LETTER c = lower_letter(object->type);
    if (c == TYPE_LETTER::INSTANCE) {
        push_members(object->data.instance, out);
        return;
    }
    if (!is_payload_letter(c) || object->data.word == nullptr) return;
    const OBJECT::DATA& data = object->data;
    // Pushed in reverse, so that the walk, which takes from the back, visits
    // the parts in their order.
    std::size_t first = out.size();
    switch (c) {
    case TYPE_LETTER::ARRAY:
        for (int index = 0; index < data.array->size; ++index)
            if (data.array->elements[index]) out.push_back(data.array->elements[index]);
        break;
    case TYPE_LETTER::ARRAY2:
        for (int index = 0; index < data.array2->cell_count(); ++index)
            if (data.array2->cells[index]) out.push_back(data.array2->cells[index]);
        break;
    case TYPE_LETTER::GRAPH:
        for (int index = 0; index < data.graph->node_count; ++index) out.push_back(&data.graph->nodes[index]->value);
        for (GRAPH_EDGE& edge : data.graph->edges()) out.push_back(&edge.value);
        break;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
        // A key whose target died is moved to its own bucket before the walk;
        // the guard of held values looks without moving anything, since a
        // walk over the hash may be running.
        if (walk != WALK::HELD) data.hash->settle_dead_keys();
        for (VALUE_LIST* bucket : data.hash->buckets) {
            if (bucket == nullptr) continue;
            for (VALUE_LIST_NODE& node : *bucket) {
                bool key = c == TYPE_LETTER::SET ? walk != WALK::RETARGET : walk != WALK::CONTAINMENT;
                bool value = c == TYPE_LETTER::HASH || walk != WALK::CONTAINMENT;
                if (key) out.push_back(&node.key());
                if (value) out.push_back(&node.value);
            }
        }
        break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
        for (VALUE_LIST_NODE& node : *data.list) {
            out.push_back(&node.value);
        }
        break;
    case TYPE_LETTER::PAIR:
        out.push_back(&data.pair->first);
        out.push_back(&data.pair->second);
        break;
    default: break;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

bool scalar_copies_as_itself(const OBJECT* object) {
    if (object->data.word == nullptr) return false;
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::OPER:
    case TYPE_LETTER::REAL: return true;
    case TYPE_LETTER::INT: return !object->data.int_value->has_text();
    case TYPE_LETTER::STR: return !object->data.str->reading && object->data.str->iteration_count == 0;
    default: return false;
    }
}

namespace {

RUN_SCOPED<std::vector<OBJECT*>> kept_parts;
bool kept_parts_in_use = false;

}  // namespace

PARTS_TO_VISIT::PARTS_TO_VISIT() : list_(kept_parts_in_use ? &own_ : &kept_parts), kept_(!kept_parts_in_use) {
    if (kept_) kept_parts_in_use = true;
    list_->clear();
}

PARTS_TO_VISIT::~PARTS_TO_VISIT() {
    if (!kept_) return;
    kept_parts_in_use = false;
    if (kept_parts.capacity() > 1024) std::vector<OBJECT*>().swap(kept_parts);
}
