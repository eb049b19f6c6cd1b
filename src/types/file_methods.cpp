// The methods of file that make a value, name it, open and close it; after
// them the handlers offer the stream members that file shares with str.
#include <cstring>

#include "base/file_data.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "front/display.h"
#include "types/file_system_members.h"
#include "types/member_call.h"
#include "types/stream_members.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("file");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("file");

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

void open_file(const MEMBER_CALL& call, FILE_DATA& file, const char* mode) { call.check(file.open(mode)); }

// The call of the value with a name, and with a name and a mode: the file is closed and named anew, and with a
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

void make_file(const MEMBER_HOW& how) {
    // A new closed file of that name; the file system is not touched.
    how.call.check(check_arg_not_empty(how.call.args, 0));
    OBJECT* made = new OBJECT(TYPE_LETTER::FILE);
    how.results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    made->data.file->file_name = arg_text(how.call, 0);
}

void open_named(const MEMBER_HOW& how) {
    FILE_DATA& file = changed_file(how.call, how.receiver, true);
    how.call.check(check_arg_not_empty(how.call.args, 0));
    check_changeable(how.call, how.receiver);
    STRING mode(arg_text(how.call, 0));
    open_file(how.call, file, mode.text());
}

void close_file(const MEMBER_HOW& how) {
    FILE_DATA& file = changed_file(how.call, how.receiver, true);
    check_changeable(how.call, how.receiver);
    how.call.check(file.close_reporting());
}

// The input members do as statements what they do as functions.
void read_as_statement(const MEMBER_HOW& how) {
    (void)builtin_file_functions(how.call.node, how.call.args, nullptr, how.receiver);
}

template <FILE_SYSTEM_MEMBER MEMBER>
void whole_file_function(const MEMBER_HOW& how) {
    file_system_function(how.call, MEMBER, how.receiver, how.results);
}

template <FILE_SYSTEM_MEMBER MEMBER>
void whole_file_procedure(const MEMBER_HOW& how) {
    file_system_procedure(how.call, MEMBER, how.receiver);
}

std::vector<MEMBER_METHOD> function_rows() {
    std::vector<MEMBER_METHOD> rows{
        {{"", ARGUMENTS::EXACTLY, "str;"}, make_file},
        {{"exists", ARGUMENTS::NONE}, whole_file_function<FILE_SYSTEM_MEMBER::EXISTS>},
        {{"size", ARGUMENTS::NONE}, whole_file_function<FILE_SYSTEM_MEMBER::SIZE>},
        {{"cmp", ARGUMENTS::EXACTLY, "file;"}, whole_file_function<FILE_SYSTEM_MEMBER::CMP>},
    };
    append_rows(rows, stream_function_rows(STREAM_KIND::FILE_STREAM));
    return rows;
}

std::vector<MEMBER_METHOD> procedure_rows() {
    std::vector<MEMBER_METHOD> rows{
        {{"", ARGUMENTS::EXACTLY, "str;"}, [](const MEMBER_HOW& how) { rename_value(how.call, how.receiver, false); }},
        {{"", ARGUMENTS::EXACTLY, "str;str;"},
         [](const MEMBER_HOW& how) { rename_value(how.call, how.receiver, true); }},
        {{"open", ARGUMENTS::EXACTLY, "str;"}, open_named},
        {{"close", ARGUMENTS::NONE}, close_file},
        {{"in"}, read_as_statement},
        {{"pin"}, read_as_statement},
        {{"sin"}, read_as_statement},
        {{"inl"}, read_as_statement},
        {{"remove", ARGUMENTS::NONE}, whole_file_procedure<FILE_SYSTEM_MEMBER::REMOVE>},
        {{"move", ARGUMENTS::EXACTLY, "file;"}, whole_file_procedure<FILE_SYSTEM_MEMBER::MOVE>},
        {{"make", ARGUMENTS::NONE}, whole_file_procedure<FILE_SYSTEM_MEMBER::MAKE>},
        {{"copy", ARGUMENTS::EXACTLY, "file;"}, whole_file_procedure<FILE_SYSTEM_MEMBER::COPY>},
    };
    append_rows(rows, stream_procedure_rows(STREAM_KIND::FILE_STREAM));
    return rows;
}

const MEMBER_METHOD_TABLE file_functions(function_rows());
const MEMBER_METHOD_TABLE file_procedures(procedure_rows());

}  // namespace

bool builtin_file_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    MEMBER_CALL call{node, args, &function_name, ROUTINE_KIND::FUNCTION};
    return run_member_method(file_functions, call, receiver, CALL_ARG(), results);
}

bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    MEMBER_CALL call{node, args, &procedure_name, ROUTINE_KIND::PROCEDURE};
    return run_member_method(file_procedures, call, receiver, CALL_ARG(), nullptr);
}
