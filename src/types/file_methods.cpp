// The methods of file that make a value, name it, open and close it; after
// them the handlers offer the stream members that file shares with str.
#include <cstring>

#include "base/file_data.h"
#include "base/str_data.h"
#include "front/display.h"
#include "types/clear_statics.h"
#include "types/file_system_members.h"
#include "types/member_call.h"
#include "types/stream_members.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
LATEST_CALL_NAME function_name("file");
LATEST_CALL_NAME procedure_name("file");

const char* arg_text(const MEMBER_CALL& call, int i) { return call.arg(i)->data.str->text.text(); }

// The receiver's file after the checks of the members that change it.
FILE_DATA& changed_file(const MEMBER_CALL& call, CALL_ARG receiver, bool named) {
    FILE_DATA* file = call.receiver_value(receiver, named)->data.file;
    return *file;
}

void check_changeable(const MEMBER_CALL& call, CALL_ARG receiver) {
    check_mutable(call.node, receiver, "file", call.args->key.text(), true);
    check_not_iterated(call.node, receiver, "file", call.args->key.text());
}

void open_file(const MEMBER_CALL& call, FILE_DATA& file, const char* mode) {
    const char* error = nullptr;
    file.open(mode, error);
    call.check(error);
}

// "§str;§" and "§str;str;§": the file is closed and named anew, and with a
// mode opened.
void rename_value(const MEMBER_CALL& call, CALL_ARG receiver, bool with_mode) {
    FILE_DATA& file = changed_file(call, receiver, false);
    call.check(with_mode ? check_all_args_not_empty(call.args) : check_arg_not_empty(call.args, 0));
    check_changeable(call, receiver);
    // Copied first: the name may be read from the file's own text.
    STRING name(arg_text(call, 0));
    STRING mode(with_mode ? arg_text(call, 1) : "");
    call.check(file.close_reporting());
    file.file_name = static_cast<STRING&&>(name);
    if (with_mode) open_file(call, file, mode.text());
}

bool file_value_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    const CALL_ARGS* args = call.args;
    if (key_is(args, SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT) ||
        key_is(args, SIGNATURE_SEPARATOR_TEXT "str;str;" SIGNATURE_SEPARATOR_TEXT)) {
        rename_value(call, receiver, args->key.length() > 6);
        return true;
    }
    if (key_is(args, "open" SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT)) {
        FILE_DATA& file = changed_file(call, receiver, true);
        call.check(check_arg_not_empty(args, 0));
        check_changeable(call, receiver);
        STRING mode(arg_text(call, 0));
        open_file(call, file, mode.text());
        return true;
    }
    if (key_is(args, "close" SIGNATURE_SEPARATOR_TEXT)) {
        FILE_DATA& file = changed_file(call, receiver, true);
        check_changeable(call, receiver);
        call.check(file.close_reporting());
        return true;
    }
    return false;
}

}  // namespace

bool builtin_file_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(args->key);
    MEMBER_CALL call{node, args, &function_name, ROUTINE_KIND::FUNCTION};
    if (key_is(args, SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT)) {
        // A new closed file of that name; the file system is not touched.
        call.check(check_arg_not_empty(args, 0));
        OBJECT* made = new OBJECT(TYPE_LETTER::FILE);
        results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
        made->data.file->file_name = arg_text(call, 0);
        return true;
    }
    if (stream_input_functions(call, receiver, STREAM_KIND::FILE_STREAM, results)) return true;
    if (stream_settings_functions(call, STREAM_KIND::FILE_STREAM, results)) return true;
    return file_system_functions(node, args, results, receiver);
}

bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(args->key);
    MEMBER_CALL call{node, args, &procedure_name, ROUTINE_KIND::PROCEDURE};
    if (file_value_procedures(call, receiver)) return true;
    // The input members do as statements what they do as functions.
    if (is_stream_read_key(args)) return builtin_file_functions(node, args, nullptr, receiver);
    if (stream_output_procedures(call, receiver, STREAM_KIND::FILE_STREAM)) return true;
    if (stream_input_procedures(call, receiver, STREAM_KIND::FILE_STREAM)) return true;
    return file_system_procedures(node, args, receiver);
}

void file_clear_statics() {
    function_name.clear();
    procedure_name.clear();
    file_system_members_clear_statics();
}
