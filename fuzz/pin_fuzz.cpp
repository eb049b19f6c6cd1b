// libFuzzer target: any bytes as the input of pin. The scanner takes one
// value, the reader builds it into an `any`, and what was built is written
// again and read back, whose text must then be the same. Refusals are
// expected outcomes; crashes, leaks, hangs, a value accepted with two equal
// keys that hold references and a round trip that changes the text are not.
// Values are read and written at a statement of a small program whose user
// types (inheritance, a type inside another's body, members of every kind)
// the instances in the input may name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/layer_registration.h"
#include "base/error.h"
#include "base/program_files.h"
#include "base/run_state.h"
#include "base/str_data.h"
#include "base/string.h"
#include "front/analysis_passes.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "persist/pin_reader.h"
#include "persist/pin_scanner.h"
#include "persist/pout_writer.h"
#include "persist/value_walk.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"

namespace {

const char* const types_program[] = {
    "bigtype point { int x(7); int y(8) };",
    "bigtype base { int a(0); str label };",
    "bigtype pt (base) { int x; list l };",
    "bigtype holder { any inner; point at };",
    "bigtype outer { bigtype inner { int v(1); any w }; inner i };",
};

// The statement at which values are read and written; the program lives as
// long as the fuzzer.
TREE_NODE* place = nullptr;

// One value of `text` into `target`; false when nothing was built.
bool read_into(OBJECT* target, const std::string& text) {
    STR_DATA stream;
    stream.text.append_bytes(text.data(), static_cast<int>(text.size()));
    STRING copy;
    REFUSABLE<bool> taken = pin_scan_value(stream, copy);
    if (taken.refused() || !taken.value) return false;
    return pin_read_value(target, copy, place) == nullptr;
}

// Whether `found` holds for the object or for any object inside it.
template <typename FOUND>
bool found_inside(OBJECT* root, FOUND found) {
    std::vector<OBJECT*> pending{root};
    while (!pending.empty()) {
        OBJECT* object = pending.back();
        pending.pop_back();
        if (found(object)) return true;
        contained_objects(object, pending);
    }
    return false;
}

// Whether a hash or set inside the value has a key that is a reference. Such
// a key lies in the bucket of its target's address, which a second read does
// not keep: the two texts may list it, and the keys whose texts show it, in
// another order.
bool has_reference_keys(OBJECT* value) {
    return found_inside(value, [](OBJECT* object) {
        TYPE_LETTER letter = lower_letter(object->type);
        return (letter == TYPE_LETTER::HASH || letter == TYPE_LETTER::SET) && object->data.word != nullptr &&
               !object->data.hash->reference_keyed_entries().empty();
    });
}

// Whether `found` holds for an entry of a hash or set inside the value,
// given the object that holds the hash, the bucket list and the entry.
template <typename FOUND>
bool found_entry(OBJECT* value, FOUND found) {
    return found_inside(value, [&found](OBJECT* object) {
        TYPE_LETTER letter = lower_letter(object->type);
        if ((letter != TYPE_LETTER::HASH && letter != TYPE_LETTER::SET) || object->data.word == nullptr) return false;
        for (VALUE_LIST* bucket : object->data.hash->bucket_lists()) {
            if (bucket == nullptr) continue;
            for (VALUE_LIST_NODE& entry : *bucket) {
                if (found(object, bucket, entry)) return true;
            }
        }
        return false;
    });
}

// Whether two keys of a hash or set inside the value are equal where they
// hold references, which pin refuses wherever their texts placed them.
bool has_equal_keys_with_references(OBJECT* value) {
    return found_inside(value, [](OBJECT* object) {
        TYPE_LETTER letter = lower_letter(object->type);
        if ((letter != TYPE_LETTER::HASH && letter != TYPE_LETTER::SET) || object->data.word == nullptr) return false;
        std::vector<OBJECT*> keys;
        for (VALUE_LIST* bucket : object->data.hash->bucket_lists()) {
            if (bucket == nullptr) continue;
            for (VALUE_LIST_NODE& entry : *bucket) {
                OBJECT* key = &entry.key();
                if (!is_reference_key(key) &&
                    found_inside(key, [](const OBJECT* inner) { return is_link_letter(inner->type); }))
                    keys.push_back(key);
            }
        }
        for (size_t later = 1; later < keys.size(); later++) {
            for (size_t earlier = 0; earlier < later; earlier++) {
                if (objects_equal(keys[earlier], keys[later], true) || objects_equal(keys[later], keys[earlier], true))
                    return true;
            }
        }
        return false;
    });
}

// Whether `goal` is reached from `start` through the objects contained and
// the references followed.
bool reaches(OBJECT* start, const OBJECT* goal) {
    std::vector<OBJECT*> pending{start};
    std::unordered_set<const OBJECT*> seen;
    while (!pending.empty()) {
        OBJECT* object = pending.back();
        pending.pop_back();
        if (object == goal) return true;
        if (!seen.insert(object).second) continue;
        if (is_link_letter(object->type)) {
            pending.push_back(object->data.target);
        } else {
            contained_objects(object, pending);
        }
    }
    return false;
}

// Whether keys of the value depend on where things happen to lie, so that
// another read may take two keys for equal where this one did not, which pin
// refuses, or order them otherwise. Equality of hashes and sets goes bucket by
// bucket, and a key's bucket follows its text, in which the entries of the
// hashes inside it stand in bucket order:
// - a value key that reaches, through its references, the hash that holds it
//   shows that hash in its text: its text changes with its own place, so that
//   no bucket or several fit it, and the order in which the keys were placed
//   decides where it ends up;
// - a reference key that shares its bucket with another key stands before or
//   after it by the order of insertion, where another read, with its targets
//   at other addresses, may put the two in different buckets.
bool has_placement_dependent_keys(OBJECT* value) {
    return found_entry(value, [](OBJECT* holder, VALUE_LIST* bucket, VALUE_LIST_NODE& entry) {
        if (is_reference_key(&entry.key())) return bucket->count > 1;
        return reaches(&entry.key(), holder);
    });
}

// An `any` without a value, which the text writes "v".
bool is_valueless_any(const OBJECT* object) {
    return object != nullptr && lower_letter(object->type) == TYPE_LETTER::ANY;
}

// Whether the object is an array or array2 with a defined slot that holds an
// `any` without a value.
bool has_valueless_slot(const OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->data.word == nullptr) return false;
    if (letter == TYPE_LETTER::ARRAY) {
        ARRAY* array = object->data.array;
        for (int i = 0; i < array->size(); i++) {
            if (is_valueless_any(array->get(i))) return true;
        }
    } else if (letter == TYPE_LETTER::ARRAY2) {
        ARRAY2* cells = object->data.array2;
        for (int r = 0; r < cells->row_count(); r++) {
            for (int c = 0; c < cells->column_count(); c++) {
                if (cells->is_defined(r, c) && is_valueless_any(cells->get(r, c))) return true;
            }
        }
    }
    return false;
}

// Whether an array or array2 inside the value has such a slot. The text
// writes it "v", like an undefined one, and reads it back undefined: a value
// that holds the array in a key compares, and may be ordered, differently
// the second time, and two keys that differed only there are then the same
// key.
bool has_valueless_slots(OBJECT* value) { return found_inside(value, has_valueless_slot); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_layers();
    run.start(1);
    run.program_args->items[0] = "pin.zel";
    run.program_args->count = 1;
    STRING_LIST lines;
    for (const char* line : types_program) lines.append(STRING(line));
    TREE_NODE* root = parse_program("pin.zel", lines, false);
    run_analysis_passes(root, STRING("pin.zel"));
    place = root;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    text.reserve(size);
    // As the streams deliver it: NUL is read as 0xFF.
    for (size_t i = 0; i < size; i++) text.push_back(data[i] == 0 ? '\xFF' : static_cast<char>(data[i]));
    try {
        OBJECT value(TYPE_LETTER::ANY);
        if (!read_into(&value, text)) return 0;
        if (has_equal_keys_with_references(&value)) __builtin_trap();
        REFUSABLE<std::string> written = pout_to_text(&value, place);
        if (written.refused()) return 0;
        std::string first = written.value;
        // Slots written like undefined ones, and keys whose equality depends
        // on where things lie, may make two keys of the second read equal,
        // which pin refuses, or order them otherwise.
        bool keys_change = has_valueless_slots(&value) || has_placement_dependent_keys(&value);
        OBJECT again(TYPE_LETTER::ANY);
        if (!read_into(&again, first)) {
            if (keys_change) return 0;
            __builtin_trap();
        }
        REFUSABLE<std::string> rewritten = pout_to_text(&again, place);
        if (rewritten.refused()) __builtin_trap();
        std::string second = rewritten.value;
        if (first != second && !keys_change && !has_reference_keys(&value)) __builtin_trap();
    } catch (const ERROR&) {
    }
    return 0;
}
