// The walkers of list, args, str, set, hash, array and array2. Lists, sets
// and hashes bind the loop variables as aliases of their elements, so the
// body can change an element where the receiver's mode allows; set elements
// and hash keys are bound read-only, so that no key is changed in place and
// left in the wrong bucket. Strings hand out copies of their characters;
// arrays bind their positions as temporary ints, each of which dies once the
// next pass is bound or the walk ends.
#include <memory>

#include "base/str_data.h"
#include "exec/iteration_frame.h"
#include "exec/iteration_walkers.h"
#include "object/call_arg.h"
#include "object/object.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// A key bound to a loop variable may be read, never changed.
constexpr PASS read_only_mode = PASS::CONSTANT_MEMBER;

std::unique_ptr<OBJECT> new_int(int value) {
    CALL_ARG made = CALL_ARG::of_int(static_cast<long>(value));
    return std::unique_ptr<OBJECT>(made.object);
}

// A position variable of an array walk: an alias of a temporary int that
// holds the position of the pass and dies after it. The int of the next
// pass is made, and the variable moved onto it, before the int of the pass
// before dies: no code runs in between, and the variable's alias is
// re-pointed rather than cut and made again. The last int dies with the
// binding, before the iteration count falls.
class POSITION_BINDING {
public:
    POSITION_BINDING(ITERATION& frame, int variable) : frame_(frame), variable_(variable) {}
    void bind(int position) {
        std::unique_ptr<OBJECT> next = new_int(position);
        frame_.bind_alias(variable_, next.get(), frame_.element_mode);
        current_ = std::move(next);
    }

private:
    ITERATION& frame_;
    int variable_;
    std::unique_ptr<OBJECT> current_;
};

// The entries of a hash or set in the member's order: the element array that
// a sort left (its count read again before each step), else bucket by
// bucket, each bucket in insertion order. `visit` returns whether to go on.
template <class VISIT>
void walk_entries(ITERATION& frame, VALUE_HASH* hash, VISIT visit) {
    hash->settle_dead_keys();
    ITERATION_COUNT counting(hash->iteration_counter());
    if (hash->sorted_entries() != nullptr) {
        if (frame.backwards) {
            for (int i = hash->entry_count() - 1; i >= 0 && hash->sorted_entries() != nullptr; i--) {
                if (i < hash->entry_count() && !visit(hash->sorted_entries()[i])) return;
            }
        } else {
            for (int i = 0; hash->sorted_entries() != nullptr && i < hash->entry_count(); i++) {
                if (!visit(hash->sorted_entries()[i])) return;
            }
        }
        return;
    }
    for (int b = 0; b < hash_bucket_count; b++) {
        VALUE_LIST* bucket = hash->bucket(frame.backwards ? hash_bucket_count - 1 - b : b);
        if (bucket == nullptr) continue;
        VALUE_LIST_NODE* node = frame.backwards ? bucket->tail : bucket->head;
        while (node != nullptr) {
            // The entries lie anywhere: the next one is asked for while the
            // body runs on this one.
            if (VALUE_LIST_NODE* ahead = frame.backwards ? node->previous : node->next)
                VALUE_HASH::prefetch_entry(ahead);
            if (!visit(node)) return;
            node = frame.backwards ? node->previous : node->next;
        }
    }
}

}  // namespace

void walk_list(ITERATION& frame) {
    frame.check_variables_and_code();
    VALUE_LIST* list = frame.receiver->data.list;
    bool call_aliases =
        lower_letter(frame.receiver->type) == TYPE_LETTER::ARGS && frame.receiver_mode == PASS::VARIABLE_INPUT;
    PASS mode_word = list_element_mode(frame, lower_letter(frame.receiver->type) == TYPE_LETTER::ARGS);
    ITERATION_COUNT counting(list->iteration_count);
    // The list's structure stays as it is while the walk holds it: the
    // step to the next node is read after the pass.
    VALUE_LIST_NODE* VALUE_LIST_NODE::*step = frame.backwards ? &VALUE_LIST_NODE::previous : &VALUE_LIST_NODE::next;
    VALUE_LIST_NODE* node = frame.backwards ? list->tail : list->head;
    if (call_aliases) {
        for (; node != nullptr; node = node->*step) {
            frame.bind_call_alias(&node->value);
            if (!frame.run_pass()) return;
        }
        return;
    }
    if (frame.values == nullptr) {
        for (; node != nullptr; node = node->*step) {
            frame.bind_alias(0, &node->value, mode_word);
            if (!frame.run_statement_pass()) return;
        }
        return;
    }
    for (; node != nullptr; node = node->*step) {
        frame.bind_alias(0, &node->value, mode_word);
        if (!frame.run_pass()) return;
    }
}

void walk_str(ITERATION& frame) {
    frame.check_variables_and_code();
    STR_DATA* str = frame.receiver->data.str;
    int length = str->text.length();
    ITERATION_COUNT counting(str->iteration_count);
    for (int step = 0; step < length; step++) {
        int position = frame.backwards ? length - 1 - step : step;
        // The text may have shrunk in the body: beyond its end comes NUL.
        frame.bind_char(0, position < str->text.length() ? str->text.char_at(position) : 0);
        if (!frame.run_pass()) return;
    }
}

void walk_set(ITERATION& frame) {
    frame.check_variables_and_code();
    walk_entries(frame, frame.receiver->data.hash, [&](VALUE_LIST_NODE* node) {
        frame.bind_alias(0, &node->key(), read_only_mode);
        return frame.run_pass();
    });
}

void walk_hash(ITERATION& frame) {
    frame.check_variables_and_code();
    bool with_value = frame.variable_count() == 2;
    walk_entries(frame, frame.receiver->data.hash, [&](VALUE_LIST_NODE* node) {
        frame.bind_alias(0, &node->key(), read_only_mode);
        if (with_value) frame.bind_alias(1, &node->value, frame.element_mode);
        return frame.run_pass();
    });
}

void walk_array(ITERATION& frame) {
    frame.check_variables_and_code();
    ARRAY* array = frame.receiver->data.array;
    bool with_value = frame.variable_count() == 2;
    ITERATION_COUNT counting(array->iteration_counter());
    POSITION_BINDING position(frame, 0);
    for (int step = 0; step < array->size(); step++) {
        int index = frame.backwards ? array->size() - 1 - step : step;
        if (index >= array->size() || !array->is_defined(index)) continue;
        position.bind(index);
        if (with_value) frame.bind_alias(1, array->get(index), frame.element_mode);
        if (!frame.run_pass()) return;
    }
}

void walk_array2(ITERATION& frame) {
    frame.check_variables_and_code();
    ARRAY2* table = frame.receiver->data.array2;
    bool with_value = frame.variable_count() == 3;
    ITERATION_COUNT counting(table->iteration_counter());
    POSITION_BINDING row_position(frame, 0);
    POSITION_BINDING column_position(frame, 1);
    int cells = table->cell_count();
    for (int step = 0; step < cells; step++) {
        int cell = frame.backwards ? cells - 1 - step : step;
        int row = cell / table->column_count();
        int column = cell % table->column_count();
        if (!table->is_defined(row, column)) continue;
        row_position.bind(row);
        column_position.bind(column);
        if (with_value) frame.bind_alias(2, table->get(row, column), frame.element_mode);
        if (!frame.run_pass()) return;
    }
}
