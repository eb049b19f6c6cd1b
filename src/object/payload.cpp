#include "object/payload.h"

#include <algorithm>

#include "base/error.h"
#include "base/file_data.h"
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
// made from the source's by mode 4 (a reference stays a reference to the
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

OBJECT::DATA new_payload(char letter) {
    OBJECT::DATA data;
    data.word = nullptr;
    switch (letter) {
    case 'a': data.array = new ARRAY(); break;
    case 'b': data = scalar_word(static_cast<std::uint16_t>(-1)); break;
    case 'c': data = scalar_word(0); break;
    case 'd': data.dir = new DIR_VALUE(); break;
    case 'e': data.error = new ERROR("", 0, "", ERROR_KIND::USER); break;
    case 'f': data.file = new FILE_DATA(); break;
    case 'g': data.graph = new GRAPH(); break;
    case 'h':
    case 'm': data.hash = new VALUE_HASH(); break;
    case 'i': data.int_value = new BIG_INT(); break;
    case 'l':
    case 'y': data.list = new VALUE_LIST(); break;
    case 'n': data = scalar_word(0); break;
    case 'o': data = scalar_word(0); break;
    case 'r': data.real_value = new BIG_REAL(); break;
    case 's': data.str = new STR_DATA(); break;
    case 'u': data.pair = new ANY2(); break;
    case 'x': data.code = new CODE_VALUE(); break;
    case 'z': data.array2 = new ARRAY2(); break;
    default: break;
    }
    return data;
}

void free_payload(char letter, OBJECT::DATA data) {
    if (data.word == nullptr) return;
    switch (letter) {
    case 'd': delete data.dir; return;
    case 'e': delete data.error; return;
    // Streams are always of exactly this class: their destructors need no
    // virtual dispatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    case 'f': delete data.file; return;
    case 's': delete data.str; return;
#pragma GCC diagnostic pop
    case 'i': delete data.int_value; return;
    case 'r': delete data.real_value; return;
    case 'x':
        drop_code_context(data.code);
        delete data.code;
        return;
    case 'a':
    case 'g':
    case 'h':
    case 'm':
    case 'l':
    case 'y':
    case 'u':
    case 'z': break;
    default: return;  // b, c, n, o live in the word
    }
    // The elements of containers die through the release queue, so freeing
    // a deeply nested value takes no native stack per level.
    RELEASE_BATCH batch;
    switch (letter) {
    case 'a': delete data.array; break;
    case 'g': delete data.graph; break;
    case 'h':
    case 'm': delete data.hash; break;
    case 'l':
    case 'y': delete data.list; break;
    case 'u': release_later(data.pair, delete_pair); break;
    default: delete data.array2; break;
    }
}

void clear_payload(OBJECT* object, char letter) {
    OBJECT::DATA& data = object->data;
    switch (letter) {
    case 'a': data.array->clear(); break;
    case 'b': object->set_bool_value(-1); break;
    case 'c': object->set_char_value(0); break;
    case 'd': data.dir->path.clear(); break;
    case 'e': *data.error = ERROR("", 0, "", ERROR_KIND::USER); break;
    case 'f':
        data.file->close();
        data.file->file_name.clear();
        break;
    case 'g': data.graph->clear(); break;
    case 'h':
    case 'm': data.hash->clear(); break;
    case 'i': data.int_value->clear(); break;
    case 'l':
    case 'y': data.list->clear(); break;
    case 'o': object->set_oper(0, 0); break;
    case 'r': data.real_value->clear(); break;
    case 's':
        data.str->restart_reading();
        data.str->text.clear();
        break;
    case 'u':
        data.pair->first.reset();
        data.pair->second.reset();
        break;
    case 'x': data.code->code = nullptr; break;
    case 'z': data.array2->clear(); break;
    default: break;  // n: unchanged
    }
}

bool payload_is_empty(const OBJECT* object, char letter) {
    const OBJECT::DATA& data = object->data;
    switch (letter) {
    case 'a': return data.array->defined_count == 0;
    case 'b': return object->bool_value() == -1;
    case 'c': return object->char_value() == 0;
    case 'd': return data.dir->path.empty();
    case 'e':
        return data.error->file.empty() && data.error->line == 0 && data.error->message.empty() &&
               data.error->kind == ERROR_KIND::USER;
    case 'f': return data.file->file_name.empty();
    case 'g': return data.graph->node_count == 0;
    case 'h':
    case 'm': return data.hash->count == 0;
    case 'i': return data.int_value->is_empty();
    case 'l':
    case 'y': return data.list->count == 0;
    case 'o': return object->oper_first() == 0 && object->oper_second() == 0;
    case 'r': return data.real_value->is_empty();
    case 's': return data.str->text.empty();
    case 'u': return data.pair->first.is_empty() && data.pair->second.is_empty();
    case 'x': return data.code->code == nullptr;
    case 'z': return data.array2->defined_count == 0;
    default: return true;
    }
}

COPY_RESULT copy_payload(OBJECT* target, OBJECT* source, char letter) {
    if (!is_link_letter(source->type)) source->copy = target;
    if (is_payload_letter(letter) && source->data.word == nullptr) {
        // A source without a payload leaves the target without one.
        free_payload(letter, target->data);
        target->data.word = nullptr;
        return COPY_RESULT::PLAIN;
    }
    OBJECT::DATA& to = target->data;
    OBJECT::DATA& from = source->data;
    switch (letter) {
    case 'b':
    case 'c':
    case 'o':
    case 'n': to.scalar = from.scalar; return COPY_RESULT::PLAIN;
    case 'd': to.dir->path.assign(from.dir->path); return COPY_RESULT::PLAIN;
    case 'e': *to.error = *from.error; return COPY_RESULT::PLAIN;
    case 'f':
        to.file->close();
        to.file->file_name.assign(from.file->file_name);
        return COPY_RESULT::PLAIN;
    case 's':
        to.str->text.assign(from.str->text);
        to.str->restart_reading();
        return COPY_RESULT::PLAIN;
    case 'i': to.int_value->copy_from(*from.int_value); return COPY_RESULT::PLAIN;
    case 'r': to.real_value->assign(*from.real_value); return COPY_RESULT::PLAIN;
    case 'x':
        to.code->code = from.code->code;
        set_code_context(to.code, from.code->context);
        return COPY_RESULT::PLAIN;
    case 'a': {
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
    case 'z': {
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
    case 'g': to.graph->assign(from.graph); return COPY_RESULT::MARKED;
    case 'h':
    case 'm': to.hash->copy_from(from.hash); return COPY_RESULT::MARKED;
    case 'l':
    case 'y':
        to.list->clear();
        for (VALUE_LIST_NODE& node : *from.list)
            to.list->append_pair(&node.key, ASSIGN::REFERENCE_OR_VALUE, &node.value, ASSIGN::REFERENCE_OR_VALUE);
        return COPY_RESULT::MARKED;
    case 'u':
        to.pair->first.reset();
        to.pair->second.reset();
        // Copies into emptied components of type any are never refused.
        (void)to.pair->first.assign(&from.pair->first, ASSIGN::REFERENCE_OR_VALUE);
        (void)to.pair->second.assign(&from.pair->second, ASSIGN::REFERENCE_OR_VALUE);
        return COPY_RESULT::MARKED;
    case 'k': return copy_instance(target, source);
    case 'p':
    case 'q':
    case 'j': target->link_to(from.target, letter); return COPY_RESULT::PLAIN;
    default: return COPY_RESULT::PLAIN;  // v: nothing
    }
}

void push_parts(OBJECT* object, WALK walk, std::vector<OBJECT*>& out) {
    char c = lower_letter(object->type);
    if (c == 'k') {
        push_members(object->data.instance, out);
        return;
    }
    if (!is_payload_letter(c) || object->data.word == nullptr) return;
    const OBJECT::DATA& data = object->data;
    // Pushed in reverse, so that the walk, which takes from the back, visits
    // the parts in their order.
    std::size_t first = out.size();
    switch (c) {
    case 'a':
        for (int index = 0; index < data.array->size; ++index)
            if (data.array->elements[index]) out.push_back(data.array->elements[index]);
        break;
    case 'z':
        for (int index = 0; index < data.array2->cell_count(); ++index)
            if (data.array2->cells[index]) out.push_back(data.array2->cells[index]);
        break;
    case 'g':
        for (int index = 0; index < data.graph->node_count; ++index)
            out.push_back(&data.graph->nodes[index]->value);
        for (GRAPH_EDGE& edge : data.graph->edges()) out.push_back(&edge.value);
        break;
    case 'h':
    case 'm':
        // A key whose target died is moved to its own bucket before the walk.
        data.hash->settle_dead_keys();
        for (VALUE_LIST* bucket : data.hash->buckets) {
            if (bucket == nullptr) continue;
            for (VALUE_LIST_NODE& node : *bucket) {
                bool key = c == 'm' ? walk != WALK::RETARGET : walk != WALK::CONTAINMENT;
                bool value = c == 'h' || walk != WALK::CONTAINMENT;
                if (key) out.push_back(&node.key);
                if (value) out.push_back(&node.value);
            }
        }
        break;
    case 'l':
    case 'y':
        for (VALUE_LIST_NODE& node : *data.list) {
            if (walk == WALK::CLEAR_MARKS) out.push_back(&node.key);
            out.push_back(&node.value);
        }
        break;
    case 'u':
        out.push_back(&data.pair->first);
        out.push_back(&data.pair->second);
        break;
    default:
        break;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}
