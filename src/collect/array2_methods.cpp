// The methods of array2, the table of rows and columns of cells: those of
// array with a cell address of two indices (row, column) for one index, and
// no sort. Setting and deleting cells are allowed while the table is
// iterated, resizing is not.
#include <climits>

#include "base/messages.h"
#include "base/storage_limit.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/array.h"
#include "storage/array2.h"

namespace {

// Runs the functions and procedures of a two-dimensional table of cells. Both entry points wrap
// the arguments in a METHOD_CALL and pass it with a method table to run_collection_method; the
// handler gets a COLLECTION_CALL, whose direction and match flags let one handler serve several
// names. Handlers take the ARRAY2 from the receiver and turn argument pairs into 64-bit row and
// column indices, which are range-tested or looked up before they are narrowed to int. The set and
// delete handlers check mutability, then ask about held cells, and only then change anything.
RUN_SCOPED<STRING> function_name;
RUN_SCOPED<STRING> procedure_name;

// Resizes the table to the first two arguments and fills it, row by row,
// from the others.
void fill(const METHOD_CALL& call, ARRAY2* table) {
    call.check(check_arg_count_range(call.args, 2, -1));
    call.check(check_arg_type(call.args, 0, TYPE_LETTER::INT, true));
    call.check(check_arg_type(call.args, 1, TYPE_LETTER::INT, true));
    // Both sizes are read as 64-bit values, so an oversized request is judged as asked and not
    // after being cut to int.
    long long asked_rows = int_value_64(argument_value(call.args, 0));
    long long asked_columns = int_value_64(argument_value(call.args, 1));
    if (asked_rows < 1 || asked_columns < 1) call.fail_message("unzargerw2posint");
    long long cells = 0;
    // Both factors are at least 1 here, so an overflow can only mean too many cells and is
    // replaced by the largest count. 4294967296 rows by 4294967296 columns, for example, becomes
    // LLONG_MAX.
    if (__builtin_mul_overflow(asked_rows, asked_columns, &cells)) cells = LLONG_MAX;
    // Must come before the two casts below. As neither size is below 1, neither can exceed the
    // product, so a limit on the cells limits each dimension too.
    check_slots_available(call, cells, 2);
    int rows = static_cast<int>(asked_rows);
    int columns = static_cast<int>(asked_columns);
    // resize returns true when it fails. The table has its new size from here on, before the
    // number of values is compared.
    if (table->resize(rows, columns)) call.fail(storage_refusal(cells).text());
    long long values = call.args->count - 2;
    // Two sizes alone are a complete call: the table is resized and no cell is set.
    if (values == 0) return;
    // The values must cover the table exactly. A table of 2 rows and 3 columns takes 6 values, 8
    // arguments in all.
    if (values != cells) call.fail_message("arrmusanznacargueb");
    for (int k = 0; k < values; k++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, k + 2, false, source, mode);
        // With 3 columns, k = 4 comes from argument 6 and goes to row 1, column 1.
        table->set(k / columns, k % columns, source, mode);
    }
}

// Appends the new table to the results first and then fills it in place through `made`. The count
// handed to build_within_storage is that of the cell values, without the two sizes; the arguments
// themselves are checked by fill.
void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::ARRAY2);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    build_within_storage(call, results, call.args->count - 2, [&] { fill(call, made->data.array2); });
}

// The address of the pair at argument i: both indices checked and
// converted, nothing looked up.
void address(const METHOD_CALL& call, ARRAY2* table, int i, bool from_end, long long& row, long long& column) {
    // Each index is measured against its own dimension. Callers still test the range with inside,
    // or look the cell up first, before they narrow the results.
    call.check(checked_index_arg(call.args, i, from_end, table->row_count(), row));
    call.check(checked_index_arg(call.args, i + 1, from_end, table->column_count(), column));
}

// Compares in 64 bits, so callers can cast to int once this is true. In a table of 2 rows and 3
// columns, (1, 2) is inside and (2, 0) is not.
bool inside(ARRAY2* table, long long row, long long column) {
    return row >= 0 && row < table->row_count() && column >= 0 && column < table->column_count();
}

// Appends one boolean for each address. An address that converts but lies outside the table gives
// false instead of a refusal.
void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    call.check_pairs();
    for (int i = 0; i < call.args->count; i += 2) {
        long long row, column;
        address(call, table, i, false, row, column);
        // The order of the tests matters: is_defined and the casts are reached only for an address
        // inside the table.
        bool present = inside(table, row, column) && table->is_defined(static_cast<int>(row), static_cast<int>(column));
        results->append(CALL_ARG::of_bool(present ? 1 : 0, PASS::LITERAL));
    }
}

// The place of the defined cell that the address at argument i names;
// raises the refusal of the look-up otherwise. A cell kept in its word is
// read there, as an array's slot is, and stays one word.
std::size_t defined_cell(const METHOD_CALL& call, ARRAY2* table, int i, bool from_end) {
    long long row, column;
    address(call, table, i, from_end, row, column);
    if (inside(table, row, column)) {
        std::size_t place = table->place_inside(static_cast<int>(row), static_cast<int>(column));
        // A word of 0 marks an undefined cell, so it goes on to the look-up below just like an
        // address outside the table.
        if (table->row().word(place) != 0) return place;
    }
    // Called for its refusal message alone, hence no place for the cell. The return after it is
    // reached only if the look-up refuses nothing.
    call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, nullptr));
    return 0;
}

void get_cells(const METHOD_CALL& call, RESULT_LIST* results, bool from_end) {
    ARRAY2* table = call.target()->data.array2;
    call.check_pairs();
    for (int i = 0; i < call.args->count; i += 2) {
        // Addresses are resolved one at a time, so the elements of earlier pairs are already in
        // the results when a later pair is refused.
        std::size_t place = defined_cell(call, table, i, from_end);
        call.check(append_slot_element(table->row(), place, results));
    }
}

// Hands out an alias of each addressed cell. An undefined cell inside the table is defined first,
// so that the alias has an object to stand for; this is why the method needs a mutable receiver.
void cell_links(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    call.check_pairs();
    for (int i = 0; i < call.args->count; i += 2) {
        long long row, column;
        address(call, table, i, false, row, column);
        if (inside(table, row, column) && !table->is_defined(static_cast<int>(row), static_cast<int>(column))) {
            OBJECT empty(TYPE_LETTER::ANY);
            // Stored as a value because `empty` lives only to the end of this block.
            table->set(static_cast<int>(row), static_cast<int>(column), &empty, ASSIGN::VALUE);
        }
        OBJECT* cell;
        // Looked up after the cell was filled, so a new cell is found too. An address outside the
        // table was left alone above and is judged here.
        call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, false, &cell));
        hand_out(call, results, cell, ASSIGN::ALIAS);
    }
}

// Appends row and column of each defined cell, row by row. If only (0, 1) and (1, 0) are defined,
// the results are 0, 1, 1, 0.
void defined_addresses(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY2* table = call.target()->data.array2;
    for (int row = 0; row < table->row_count(); row++) {
        for (int column = 0; column < table->column_count(); column++) {
            if (!table->is_defined(row, column)) continue;
            hand_out_int(results, row);
            hand_out_int(results, column);
        }
    }
}

// Runs the code on the defined cells and appends row and column of a match; without `all` it stops
// at the first. No match appends nothing.
void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, bool backwards, bool all) {
    OBJECT* target = call.target();
    call.check_code_args();
    ARRAY2* table = target->data.array2;
    int rows = table->row_count();
    int columns = table->column_count();
    // Besides saving the walk, this ensures that `columns` is not 0 in the divisions below, since
    // a defined cell needs a column.
    if (table->defined_count() == 0) return;
    // The walk is given the table's iteration counter, because the code it runs may reach the
    // table while `rows` and `columns` are being relied on.
    CODE_WALK walk(call, context, target, &table->iteration_counter(), element_mode(call.receiver.mode));
    // Widened before the multiplication, which could otherwise overflow int.
    long long cells = static_cast<long long>(rows) * columns;
    for (long long step = 0; step < cells; step++) {
        walk.check_intact();
        // One running number covers both directions. Backwards through 2 rows and 3 columns, step
        // 0 is entry 5, which is row 1, column 2.
        long long entry = backwards ? cells - 1 - step : step;
        int row = static_cast<int>(entry / columns);
        int column = static_cast<int>(entry % columns);
        // Fetched anew at each step, since the code may have set or deleted cells meanwhile; null
        // means undefined and is skipped.
        OBJECT* cell = table->get(row, column);
        if (cell == nullptr) continue;
        if (!walk.matches(cell)) continue;
        hand_out_int(results, row);
        hand_out_int(results, column);
        if (!all) break;
    }
}

void size_run(const COLLECTION_CALL& how) {
    ARRAY2* table = how.call.target()->data.array2;
    hand_out_int(how.results, table->row_count());
    hand_out_int(how.results, table->column_count());
}
void get_run(const COLLECTION_CALL& how) { get_cells(how.call, how.results, how.from_end()); }
void find_run(const COLLECTION_CALL& how) { find(how.call, how.results, how.context, how.from_end(), how.all()); }

const COLLECTION_METHOD_TABLE array2_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"size", ARGUMENTS::NONE}, size_run},
    {{"def", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { defined(how.call, how.results); }},
    {{"get"}, get_run},
    {{"Get"}, get_run, DIRECTION::BACKWARD},
    {{"[]"}, [](const COLLECTION_CALL& how) { cell_links(how.call, how.results); }},
    {{"keys", ARGUMENTS::NONE}, [](const COLLECTION_CALL& how) { defined_addresses(how.call, how.results); }},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
};

}  // namespace

// The context goes along for the find handlers, the ones in this table that run code.
bool builtin_array2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                              CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "array2", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(array2_functions, call, results, context);
}

namespace {

// Refuses a `set` of several cells before the first changes when a cell
// that it would replace is held. The look-up stops at the first address
// that fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, ARRAY2* table, bool from_end) {
    // Six arguments are two cells. With a single cell nothing can have changed before it, so no
    // look-ahead is needed.
    if (held_values == 0 || call.args->count < 6) return;
    for (int i = 0; i < call.args->count; i += 3) {
        long long row;
        long long column;
        if (checked_index_arg(call.args, i, from_end, table->row_count(), row) != nullptr ||
            checked_index_arg(call.args, i + 1, from_end, table->column_count(), column) != nullptr)
            return;
        // Skipped here because set_cells skips the same address and replaces nothing there.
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
        // `cell` is used only when the look-up returned no message.
        if (get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, &cell) != nullptr) return;
        refuse_removal_of_held(cell);
    }
}

// Takes triples of row, column and value. All held cells are asked about before the first is set,
// but addresses are checked as the loop reaches them, so cells set earlier stay set when a later
// address is refused.
void set_cells(const METHOD_CALL& call, bool from_end) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    if (call.args->count == 0 || call.args->count % 3 != 0) call.fail_message("anzargposvie3");
    refuse_held_replaced(call, table, from_end);
    for (int i = 0; i < call.args->count; i += 3) {
        long long row, column;
        address(call, table, i, from_end, row, column);
        // An address that converts but lies outside the table is passed over without a refusal,
        // and its value argument is not taken.
        if (!inside(table, row, column)) continue;
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 2, false, source, mode);
        table->set(static_cast<int>(row), static_cast<int>(column), source, mode);
    }
}

void delete_cells(const METHOD_CALL& call, bool from_end) {
    ARRAY2* table = call.target()->data.array2;
    call.check_mutable();
    call.check_pairs();
    refuse_held_removed(call, from_end);
    for (int i = 0; i < call.args->count; i += 2) {
        // The look-up comes first and refuses a cell that cannot be found, so the address below
        // can be narrowed without a range test. It is done inside the loop, so a cell named twice
        // is already undefined at its second turn.
        call.check(get_array2_elem_args(call.args, call.receiver, i, i + 1, from_end, nullptr));
        long long row, column;
        address(call, table, i, from_end, row, column);
        table->undefine(static_cast<int>(row), static_cast<int>(column));
    }
}

void set_run(const COLLECTION_CALL& how) { set_cells(how.call, how.from_end()); }
void delete_run(const COLLECTION_CALL& how) { delete_cells(how.call, how.from_end()); }

// `del` without arguments is no method of an array2.
const COLLECTION_METHOD_TABLE array2_procedures{
    {{""}, [](const COLLECTION_CALL& how) { fill(how.call, how.call.changeable_target()->data.array2); }},
    {{"set"}, set_run},
    {{"Set"}, set_run, DIRECTION::BACKWARD},
    {{"del", ARGUMENTS::SOME}, delete_run},
    {{"Del"}, delete_run, DIRECTION::BACKWARD},
};

}  // namespace

// Procedures have no result list: the null passed on means that no handler in this table may
// append results.
bool builtin_array2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "array2", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(array2_procedures, call, nullptr, context);
}
