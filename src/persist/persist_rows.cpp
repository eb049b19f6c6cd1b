// The persist rows of every type (persist/persist_row.h) and the tables by
// letter and by lead made from them.
#include "persist/persist_row.h"

#include "persist/pin_state.h"
#include "persist/pout_parts.h"
#include "persist/value_walk.h"

// ----- The scalar types: their text holds no other object.

constexpr PERSIST_ROW BOOL_PERSIST{POUT_LEAD::BOOL, write_bool, nullptr, read_single_byte};
// The NUL character is written under a lead of its own (NUL_CHAR).
constexpr PERSIST_ROW CHAR_PERSIST{POUT_LEAD::CHAR, write_char, nullptr, read_single_byte};
constexpr PERSIST_ROW INT_PERSIST{POUT_LEAD::INT, write_int, nullptr, read_closed_scalar};
constexpr PERSIST_ROW REAL_PERSIST{POUT_LEAD::REAL, write_real, nullptr, read_closed_scalar};
constexpr PERSIST_ROW OPER_PERSIST{POUT_LEAD::OPER, write_oper, nullptr, read_closed_scalar};
constexpr PERSIST_ROW STR_PERSIST{POUT_LEAD::STR, write_str, nullptr, read_str};
constexpr PERSIST_ROW ERROR_PERSIST{POUT_LEAD::ERROR, write_error, nullptr, read_error};

// ----- The collections.

constexpr PERSIST_ROW ARRAY_PERSIST{POUT_LEAD::ARRAY, write_array, array_contents, read_array};
constexpr PERSIST_ROW ARRAY2_PERSIST{POUT_LEAD::ARRAY2, write_array2, array2_contents, read_array2};
constexpr PERSIST_ROW LIST_PERSIST{POUT_LEAD::LIST, write_list, list_contents, read_list};
constexpr PERSIST_ROW ARGS_PERSIST{POUT_LEAD::ARGS, write_list, list_contents, read_list};
constexpr PERSIST_ROW HASH_PERSIST{POUT_LEAD::HASH, write_hash, hash_contents, read_hash};
constexpr PERSIST_ROW SET_PERSIST{POUT_LEAD::SET, write_set, set_contents, read_hash};
constexpr PERSIST_ROW GRAPH_PERSIST{POUT_LEAD::GRAPH, write_graph, graph_contents, read_graph};

// ----- A user-type instance: the reader reads it apart (its type table comes
// first, and its target's type is checked against the table's).

constexpr PERSIST_ROW INSTANCE_PERSIST{
    POUT_LEAD::INSTANCE, [](POUT_WRITER& writer, OBJECT* object) { return writer.write_instance(object); },
    instance_contents, nullptr};

// ----- The types without a text form: pout refuses them.

constexpr PERSIST_ROW NO_TEXT{POUT_LEAD::UNDEFINED, nullptr, nullptr, nullptr};
constexpr PERSIST_ROW DIR_PERSIST = NO_TEXT;
constexpr PERSIST_ROW FILE_PERSIST = NO_TEXT;
constexpr PERSIST_ROW SYS_PERSIST = NO_TEXT;
constexpr PERSIST_ROW CODE_PERSIST = NO_TEXT;
constexpr PERSIST_ROW PAIR_PERSIST = NO_TEXT;

constexpr std::array<const PERSIST_ROW*, 128> persist_rows_by_letter = [] {
    std::array<const PERSIST_ROW*, 128> rows{};
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name, letter)
#define TYPE_LETTER_ROW_PAYLOAD(name, letter) rows[letter] = &name##_PERSIST;
#define TYPE_LETTER_ROW_INSTANCE(name, letter) rows[letter] = &name##_PERSIST;
#define TYPE_LETTER_ROW_STATE(name, letter)
#define TYPE_LETTER_ROW_LINK(name, letter)
#include "object/type_letters.inc"
    return rows;
}();

// Told by the lead alone: a function pointer is no constant to compare in
// every build.
constexpr std::array<TYPE_LETTER, 256> pout_types_by_lead = [] {
    std::array<TYPE_LETTER, 256> types{};
    types.fill(TYPE_LETTER::NONE);
    auto at = [&types](POUT_LEAD lead) -> TYPE_LETTER& { return types[static_cast<unsigned char>(pout_byte(lead))]; };
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name, letter)
#define TYPE_LETTER_ROW_PAYLOAD(name, letter) \
    if (name##_PERSIST.lead != POUT_LEAD::UNDEFINED) at(name##_PERSIST.lead) = TYPE_LETTER::name;
#define TYPE_LETTER_ROW_INSTANCE(name, letter)
#define TYPE_LETTER_ROW_STATE(name, letter)
#define TYPE_LETTER_ROW_LINK(name, letter)
#include "object/type_letters.inc"
    at(POUT_LEAD::NUL_CHAR) = TYPE_LETTER::CHAR;
    at(POUT_LEAD::UNDEFINED) = TYPE_LETTER::ANY;
    return types;
}();
