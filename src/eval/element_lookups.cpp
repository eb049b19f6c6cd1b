#include "eval/element_lookups.h"

#include <climits>
#include <vector>

#include "base/messages.h"
#include "base/str_data.h"
#include "base/string.h"
#include "eval/call_args.h"
#include "object/any2.h"
#include "object/object.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_list.h"

namespace {

const char* fail(const char* text) {
    STRING& buffer = argument_message_buffer();
    buffer = text;
    return buffer.text();
}

const char* fail_index(const char* key, long long index) {
    return fail(STRING(0, message_text(key), shown_index(index)).text());
}

const char* fail_index_length(const char* key, long long index, int length) {
    return fail(STRING(0, message_text(key), shown_index(index), length).text());
}

OBJECT* receiver_value(CALL_ARG receiver) { return receiver.object->follow_alias_chain_then_reference(); }

// The failure text of an index outside the container, by the container kind.
const char* range_failure(char kind, long long index, int length) {
    if (kind == 'g') return fail_index("knoexinic", index);
    if (kind == 'l' || kind == 'y') return fail_index_length("unzindlislae", index, length);
    return fail_index_length("unzindstrlae", index, length);
}

}  // namespace

int shown_index(long long index) {
    if (index > INT_MAX) return INT_MAX;
    if (index < INT_MIN) return INT_MIN;
    return static_cast<int>(index);
}

long long index_from_arg(const CALL_ARGS* args, int i, bool from_end, int length) {
    long long n = int_value_32(argument_value(args, i));
    return from_end ? static_cast<long long>(length) - 1 - n : n;
}

const char* get_list_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, OBJECT*& element) {
    if (const char* failure = check_arg_type(args, i, 'i', true)) return failure;
    VALUE_LIST* list = receiver_value(receiver)->data.list;
    long long n = index_from_arg(args, i, from_end, list->count);
    if (n < 0 || n >= list->count) return fail_index_length("unzindlislae", n, list->count);
    const char* message = nullptr;
    element = list->at(static_cast<int>(n), &message);
    return message;
}

const char* get_delete_indices_args(const CALL_ARGS* args, int length, bool from_end, char kind, int* indices) {
    int count = args->count;
    std::vector<int> normalised(static_cast<std::size_t>(count));
    for (int k = 0; k < count; k++) {
        if (const char* failure = check_arg_type(args, k, 'i', true)) return failure;
        long long n = int_value_32(argument_value(args, k));
        if (n < 0 || n >= length) return range_failure(kind, n, length);
        if (from_end) n = length - 1 - n;
        normalised[k] = static_cast<int>(n);
        indices[k] = static_cast<int>(n);
    }
    for (int k = 0; k < count; k++) {
        for (int m = k + 1; m < count; m++) {
            if (normalised[m] == normalised[k]) {
                long long written = from_end ? static_cast<long long>(length) - 1 - normalised[k] : normalised[k];
                return fail_index("mehind", written);
            }
            if (normalised[m] > normalised[k]) indices[m]--;
        }
    }
    return nullptr;
}

const char* get_insert_positions_args(const CALL_ARGS* args, int length, bool from_end, char kind, int* positions) {
    int pairs = args->count / 2;
    std::vector<int> named(static_cast<std::size_t>(pairs));
    std::vector<long long> sizes(static_cast<std::size_t>(pairs), 1);
    for (int k = 0; k < 2 * pairs; k++) {
        int p = k / 2;
        if (k % 2 == 0) {
            if (const char* failure = check_arg_type(args, k, 'i', true)) return failure;
            long long n = int_value_32(argument_value(args, k));
            if (n < 0 || n > length) return range_failure(kind, n, length);
            if (from_end) n = length - n;
            named[p] = static_cast<int>(n);
            positions[p] = static_cast<int>(n);
        } else if (kind != 'g' && kind != 'l' && kind != 'y') {
            if (const char* failure = check_arg_type(args, k, 's', false)) return failure;
            STR_DATA* text = argument_value(args, k)->data.str;
            sizes[p] = text == nullptr ? 0 : text->text.length();
        }
    }
    for (int p = 0; p < pairs; p++) {
        for (int q = p + 1; q < pairs; q++) {
            if (named[q] >= named[p]) {
                long long moved = static_cast<long long>(positions[q]) + sizes[p];
                if (moved > INT_MAX) return range_failure(kind, moved, length);
                positions[q] = static_cast<int>(moved);
            }
        }
    }
    return nullptr;
}

const char* get_array_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, OBJECT** element) {
    if (const char* failure = check_arg_type(args, i, 'i', true)) return failure;
    ARRAY* array = receiver_value(receiver)->data.array;
    long long n = index_from_arg(args, i, from_end, array->size);
    if (n < 0 || n >= array->size || !array->is_defined(static_cast<int>(n))) return fail_index("indnicdef", n);
    if (element != nullptr) *element = array->get(static_cast<int>(n));
    return nullptr;
}

const char* get_array2_elem_args(const CALL_ARGS* args, CALL_ARG receiver, int i, int j, bool from_end,
                                 OBJECT** element) {
    ARRAY2* table = receiver_value(receiver)->data.array2;
    if (const char* failure = check_arg_type(args, i, 'i', true)) return failure;
    long long row = index_from_arg(args, i, from_end, table->rows);
    if (const char* failure = check_arg_type(args, j, 'i', true)) return failure;
    long long column = index_from_arg(args, j, from_end, table->columns);
    bool inside = row >= 0 && row < table->rows && column >= 0 && column < table->columns;
    if (!inside || !table->is_defined(static_cast<int>(row), static_cast<int>(column))) {
        return fail(STRING(0, message_text("ind2nicdef"), shown_index(row), shown_index(column)).text());
    }
    if (element != nullptr) *element = table->get(static_cast<int>(row), static_cast<int>(column));
    return nullptr;
}

const char* get_pair_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, OBJECT** element) {
    if (const char* failure = check_arg_type(args, i, 'i', true)) return failure;
    int n = int_value_32(argument_value(args, i));
    if (n != 0 && n != 1) return fail_index("indnicdef", n);
    if (element != nullptr) {
        ANY2* pair = receiver_value(receiver)->data.pair;
        *element = n == 0 ? &pair->first : &pair->second;
    }
    return nullptr;
}
