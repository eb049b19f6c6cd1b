// The methods of array2, the table of rows and columns of cells: those of
// array with a cell address of two indices (row, column) for one index, and
// no sort. Setting and deleting cells are allowed while the table is
// iterated, resizing is not.
#include <climits>

#include "base/messages.h"
#include "base/storage_limit.h"
#include "base/string.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/array2.h"
#include "object/signature.h"

namespace {

STRING function_name;
STRING procedure_name;

// Resizes the table to the first two arguments and fills it, row by row,
// from the others.
void fill(const METHOD_CALL& call, ARRAY2* table) {
    call.check(check_arg_count_range(call.args, 2, -1));
    call.check(check_arg_type(call.args, 0, TYPE_LETTER::INT, true));
    call.check(check_arg_type(call.args, 1, TYPE_LETTER::INT, true));
    long long asked_rows = int_value_64(argument_value(call.args, 0));
    long long asked_columns = int_value_64(argument_value(call.args, 1));
    if (asked_rows < 1 || asked_columns < 1) call.fail_message("unzargerw2posint");
    long long cells = 0;
    if (__builtin_mul_overflow(asked_rows, asked_columns, &cells)) cells = LLONG_MAX;
    check_slots_available(call, cells, 2);
    int rows = static_cast<int>(asked_rows);
    int columns = static_cast<int>(asked_columns);
    if (table->resize(rows, columns)) call.fail(storage_refusal(cells).text());
    long long values = call.args->count - 2;
    if (values == 0) return;
    if (values != cells) call.fail_message("arrmusanznacargueb");
    for (int k = 0; k < values; k++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, k + 2, false, source, mode);
        table->set(k / columns, k % columns, source, mode);
    }
}

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::ARRAY2);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    build_within_storage(call, results, call.args->count - 2, [&] { fill(call, made->data.array2); });
}

// The address of the pair at argument i: both indices checked and
// converted, nothing looked up.
void address(const METHOD_CALL& call, ARRAY2* table, int i, bool from_end, long long& row, long long& column) {
    call.check(check_arg_type(call.args, i, TYPE_LETTER::INT, true));
    row = index_from_arg(call.args, i, from_end, table->rows);
    call.check(check_arg_type(call.args, i + 1, TYPE_LETTER::INT, true));
    column = index_from_arg(call.args, i + 1, from_end, table->columns);
}

bool inside(ARRAY2* table, long long row, long long column) {
    return row >= 0 && row < table->rows && column >= 0 && column < table->columns;
}

void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    call.check_pairs();
    for (int i = 0; i < call.args->count; i += 2) {
        long long row, column;
        address(call, table, i, false, row, column);
        bool present = inside(table, row, column) && table->is_defined(static_cast<int>(row), static_cast<int>(column));
        results->append(CALL_ARG::of_bool(present ? 1 : 0, PASS::LITERAL));
    }
}

void get_cells(const METHOD_CALL& call, RESULT_LIST* results) {
    call.target();
    call.check_pairs();
    bool from_end = call.key_first() == 'G';
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* cell;
        call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, &cell));
        hand_out(call, results, cell, ASSIGN::REFERENCE_OR_VALUE);
    }
}

void cell_links(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    call.check_pairs();
    for (int i = 0; i < call.args->count; i += 2) {
        long long row, column;
        address(call, table, i, false, row, column);
        if (inside(table, row, column) && !table->is_defined(static_cast<int>(row), static_cast<int>(column))) {
            OBJECT empty(TYPE_LETTER::ANY);
            table->set(static_cast<int>(row), static_cast<int>(column), &empty, ASSIGN::VALUE);
        }
        OBJECT* cell;
        call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, false, &cell));
        hand_out(call, results, cell, ASSIGN::ALIAS);
    }
}

void defined_addresses(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    for (int row = 0; row < table->rows; row++) {
        for (int column = 0; column < table->columns; column++) {
            if (!table->is_defined(row, column)) continue;
            hand_out_int(results, row);
            hand_out_int(results, column);
        }
    }
}

void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context) {
    OBJECT* target = call.target();
    call.check_code_args();
    ARRAY2* table = target->data.array2;
    bool backwards = find_from_end(call);
    bool all = find_all(call);
    int rows = table->rows;
    int columns = table->columns;
    if (table->defined_count == 0) return;
    CODE_WALK walk(call, context, target, &table->iteration_count, element_mode(call.receiver.mode));
    long long cells = static_cast<long long>(rows) * columns;
    for (long long step = 0; step < cells; step++) {
        walk.check_intact();
        long long entry = backwards ? cells - 1 - step : step;
        int row = static_cast<int>(entry / columns);
        int column = static_cast<int>(entry % columns);
        OBJECT* cell = table->get(row, column);
        if (cell == nullptr) continue;
        if (!walk.matches(cell)) continue;
        hand_out_int(results, row);
        hand_out_int(results, column);
        if (!all) break;
    }
}

}  // namespace

bool builtin_array2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                              CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "array2", HANDLER::FUNCTIONS, function_name);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT)) {
        construct(call, results);
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT)) {
        ARRAY2* table = call.target()->data.array2;
        hand_out_int(results, table->rows);
        hand_out_int(results, table->columns);
    } else if (call.key_starts("def" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("def" SIGNATURE_SEPARATOR_TEXT)) {
        defined(call, results);
    } else if (call.key_starts("get" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Get" SIGNATURE_SEPARATOR_TEXT)) {
        get_cells(call, results);
    } else if (call.key_starts("[]" SIGNATURE_SEPARATOR_TEXT)) {
        cell_links(call, results);
    } else if (call.key_is("keys" SIGNATURE_SEPARATOR_TEXT)) {
        defined_addresses(call, results);
    } else if (is_find_key(call)) {
        find(call, results, context);
    } else {
        return false;
    }
    return true;
}

namespace {

// Refuses a `set` of several cells before the first changes when a cell
// that it would replace is held. The look-up stops at the first address
// that fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, ARRAY2* table, bool from_end) {
    if (held_values == 0 || call.args->count < 6) return;
    for (int i = 0; i < call.args->count; i += 3) {
        if (check_arg_type(call.args, i, TYPE_LETTER::INT, true) != nullptr ||
            check_arg_type(call.args, i + 1, TYPE_LETTER::INT, true) != nullptr)
            return;
        long long row = index_from_arg(call.args, i, from_end, table->rows);
        long long column = index_from_arg(call.args, i + 1, from_end, table->columns);
        if (!inside(table, row, column)) continue;
        OBJECT* cell = table->get(static_cast<int>(row), static_cast<int>(column));
        if (cell != nullptr) refuse_removal_of_held(cell);
    }
}

// Refuses a deletion of several cells before the first goes when any of
// them is held. The look-up stops at the first address that fails, which
// the deletion itself reports in its turn.
void refuse_held_removed(const METHOD_CALL& call, bool from_end) {
    if (held_values == 0 || call.args->count < 4) return;
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* cell;
        if (get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, &cell) != nullptr) return;
        refuse_removal_of_held(cell);
    }
}

void set_cells(const METHOD_CALL& call) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    if (call.args->count == 0 || call.args->count % 3 != 0) call.fail_message("anzargposvie3");
    bool from_end = call.key_first() == 'S';
    refuse_held_replaced(call, table, from_end);
    for (int i = 0; i < call.args->count; i += 3) {
        long long row, column;
        address(call, table, i, from_end, row, column);
        if (!inside(table, row, column)) continue;
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 2, false, source, mode);
        table->set(static_cast<int>(row), static_cast<int>(column), source, mode);
    }
}

void delete_cells(const METHOD_CALL& call) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    call.check_pairs();
    bool from_end = call.key_first() == 'D';
    refuse_held_removed(call, from_end);
    for (int i = 0; i < call.args->count; i += 2) {
        call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, nullptr));
        long long row, column;
        address(call, table, i, from_end, row, column);
        table->undefine(static_cast<int>(row), static_cast<int>(column));
    }
}

}  // namespace

bool builtin_array2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG) {
    METHOD_CALL call(node, args, receiver, "array2", HANDLER::PROCEDURES, procedure_name);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT)) {
        ARRAY2* table = call.changeable_target()->data.array2;
        fill(call, table);
    } else if (call.key_starts("set" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Set" SIGNATURE_SEPARATOR_TEXT)) {
        set_cells(call);
    } else if ((call.key_starts("del" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("del" SIGNATURE_SEPARATOR_TEXT)) ||
               call.key_starts("Del" SIGNATURE_SEPARATOR_TEXT)) {
        delete_cells(call);
    } else {
        return false;
    }
    return true;
}

void array2_clear_statics() {
    function_name.clear();
    procedure_name.clear();
}
