/*
 * Fills the shared handler tables and function pointers through which calls reach the types'
 * methods. The listed types come first, one registration for each row, then the fallback handlers,
 * then the extra entries for char, str, error and file.
 */
#include "types/type_method_registration.h"

#include "eval/direct_methods.h"
#include "eval/method_handlers.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/str_methods.h"
#include "types/stream_members.h"
#include "types/type_methods.h"

void register_type_methods() {
// Token pasting builds the names: a row whose type is int registers builtin_int_functions and
// builtin_int_procedures. The header expands the same list into declarations.
#define TYPE_METHODS(letter, type, form) \
    register_method_handlers(letter,     \
                             METHOD_HANDLERS_OF_##form(builtin_##type##_functions, builtin_##type##_procedures));
#include "types/type_method_list.inc"
    fallback_method_handlers.any_functions = builtin_any_functions;
    fallback_method_handlers.any_procedures = builtin_any_procedures;
    fallback_method_handlers.user_type_functions = builtin_user_type_functions;
    note_str_function_call = note_str_function;
    register_in_place_methods(TYPE_LETTER::CHAR, char_in_place_method);
    register_in_place_methods(TYPE_LETTER::STR, str_in_place_method);
    register_text_maker(TYPE_LETTER::ERROR, error_made_from_written_text);
    register_values_reader(TYPE_LETTER::STR, output_members_read_values);
    register_values_reader(TYPE_LETTER::FILE, output_members_read_values);
}
