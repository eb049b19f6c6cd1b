// The methods of dir: making a value from a text, testing, measuring,
// removing, renaming, creating and copying the directory it names. The
// tree work is done by the file-system helpers.
#include "base/messages.h"
#include "base/str_data.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "types/latest_call_name.h"
#include "front/tree_node.h"
#include "object/dir_value.h"
#include "object/object.h"
#include "types/file_system.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("dir");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("dir");
// A message built here (the system refused a rename or a mkdir).
RUN_SCOPED<STRING> dir_message;

// The routine kind selects which noted name the error carries, so a handler must note its call
// before any helper here can fail. Control never comes back from here, which is why callers need
// no return after it.
[[noreturn]] void fail(TREE_NODE* node, ROUTINE_KIND routine_kind, const char* text) {
    const STRING& name = routine_kind == ROUTINE_KIND::FUNCTION ? function_name.text() : procedure_name.text();
    raise_error(node, routine_kind, name.text(), text, ERROR_KIND::SYSTEM);
}

// A null failure means the check passed. Any other text ends the call, so the code after a check
// can rely on what it tested.
void check(TREE_NODE* node, ROUTINE_KIND routine_kind, const char* failure) {
    if (failure != nullptr) fail(node, routine_kind, failure);
}

// check_object_exists, check_object_not_empty; the receiver's value.
DIR_VALUE* checked_receiver(TREE_NODE* node, ROUTINE_KIND routine_kind, CALL_ARG receiver) {
    // The order matters: the receiver must be known to exist before its alias chain is followed,
    // and its value must be known not to be empty before the payload is handed out.
    check(node, routine_kind, check_object_exists(node, receiver));
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    check(node, routine_kind, check_object_not_empty(node, value));
    return value->data.dir;
}

// Called before any change to the path or the disk, so a refused call has altered nothing.
void check_changeable(TREE_NODE* node, CALL_ARG receiver, const CALL_ARGS* args) {
    check_mutable(node, receiver, "dir", args->key.text(), true);
    check_not_iterated(node, receiver, "dir", args->key.text());
}

// The text of a str argument; a str without a payload counts as empty.
const char* str_argument(const CALL_ARGS* args, int i) {
    OBJECT* value = argument_value(args, i);
    return value->data.str != nullptr ? value->data.str->text.text() : "";
}

// The pointer leads into the argument's own path and holds only while that path is unchanged.
// Unlike str_argument it has no fallback for a missing payload, so callers run check_arg_not_empty
// first.
const char* dir_argument(const CALL_ARGS* args, int i) { return argument_value(args, i)->data.dir->path.text(); }

// The text is kept in dir_message because the returned pointer must outlive this function; the
// next call overwrites it.
const char* with_path(MESSAGE_KEY key, const char* path) {
    dir_message = STRING(0, message_text(key), path);
    return dir_message.text();
}

void make_value(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    // Checked before the object is allocated, so a refused argument leaves nothing to release.
    check(node, ROUTINE_KIND::FUNCTION, check_arg_not_empty(args, 0));
    OBJECT* made = new OBJECT(TYPE_LETTER::DIR);
    made->data.dir->path = str_argument(args, 0);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
}

void exists(TREE_NODE* node, RESULT_LIST* results, CALL_ARG receiver) {
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::FUNCTION, receiver);
    // A path that is no directory gives false, not an error; only a receiver that fails its checks
    // raises one.
    results->append(CALL_ARG::of_bool(is_directory(dir->path) ? 1 : 0, PASS::LITERAL));
}

void size(TREE_NODE* node, RESULT_LIST* results, CALL_ARG receiver) {
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::FUNCTION, receiver);
    REFUSABLE<int64_t> total = dir_size(dir->path);
    // The total counts only when there is no refusal, so this check comes before the value is
    // read.
    check(node, ROUTINE_KIND::FUNCTION, total.refusal);
    results->append(CALL_ARG::of_int((long)total.value));
}

void set_path(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    check(node, ROUTINE_KIND::PROCEDURE, check_object_exists(node, receiver));
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    // Only definedness is asked for, not a non-empty value as in checked_receiver, so a dir that
    // has no path yet can get its first one here.
    check(node, ROUTINE_KIND::PROCEDURE, check_object_defined(node, value));
    check_changeable(node, receiver, args);
    value->data.dir->path = str_argument(args, 0);
}

void remove(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::PROCEDURE, receiver);
    check_changeable(node, receiver, args);
    check(node, ROUTINE_KIND::PROCEDURE, dir_remove(dir->path));
}

void move(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::PROCEDURE, receiver);
    check(node, ROUTINE_KIND::PROCEDURE, check_arg_not_empty(args, 0));
    check_changeable(node, receiver, args);
    // The target's text is copied: the argument may be the receiver itself.
    STRING target(dir_argument(args, 0));
    REFUSABLE<bool> moved = dir_move(dir->path, target.text());
    // There are three outcomes: true ends the call, false with a refusal raises that text, and
    // false without one raises the message built here with the receiver's path.
    if (moved.value) return;
    check(node, ROUTINE_KIND::PROCEDURE, moved.refusal);
    fail(node, ROUTINE_KIND::PROCEDURE, with_path("verkannicumbwer", dir->path.text()));
}

void make(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::PROCEDURE, receiver);
    check_changeable(node, receiver, args);
    // The result is read as in move: success, a refusal with its own text, or a plain false that
    // needs the message with the path.
    REFUSABLE<bool> made = dir_make(dir->path);
    if (made.value) return;
    check(node, ROUTINE_KIND::PROCEDURE, made.refusal);
    fail(node, ROUTINE_KIND::PROCEDURE, with_path("verkannicerzwer", dir->path.text()));
}

void copy(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    // The receiver is only the source, so check_changeable is not called and a constant dir can be
    // copied too.
    DIR_VALUE* dir = checked_receiver(node, ROUTINE_KIND::PROCEDURE, receiver);
    check(node, ROUTINE_KIND::PROCEDURE, check_arg_not_empty(args, 0));
    STRING target(dir_argument(args, 0));
    check(node, ROUTINE_KIND::PROCEDURE, copy_directory_tree(dir->path, target.text()));
}

// Each lambda unpacks the shared TYPE_CALL into the parameters its method needs. The empty name
// stands for the call of the value itself, here d.(text) as an expression, which makes a new dir.
const TYPE_METHOD_TABLE dir_functions{
    {{"", ARGUMENTS::EXACTLY, "str;"}, [](const TYPE_CALL& how) { make_value(how.node, how.args, how.results); }},
    {{"exists", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { exists(how.node, how.results, how.receiver); }},
    {{"size", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { size(how.node, how.results, how.receiver); }},
};

// The same empty name and str argument as in the function table lead to set_path here, which
// changes the receiver instead of making a value.
const TYPE_METHOD_TABLE dir_procedures{
    {{"", ARGUMENTS::EXACTLY, "str;"}, [](const TYPE_CALL& how) { set_path(how.node, how.args, how.receiver); }},
    {{"remove", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { remove(how.node, how.args, how.receiver); }},
    {{"move", ARGUMENTS::EXACTLY, "dir;"}, [](const TYPE_CALL& how) { move(how.node, how.args, how.receiver); }},
    {{"make", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { make(how.node, how.args, how.receiver); }},
    {{"copy", ARGUMENTS::EXACTLY, "dir;"}, [](const TYPE_CALL& how) { copy(how.node, how.args, how.receiver); }},
};

}  // namespace

bool builtin_dir_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    // Noted before the lookup, since every error raised by a row takes its name from here.
    function_name.note(*args);
    return run_type_method(dir_functions, TYPE_CALL{node, args, results, receiver});
}

bool builtin_dir_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    // Procedures have no result list, so a row of dir_procedures must not use how.results, which
    // is null.
    return run_type_method(dir_procedures, TYPE_CALL{node, args, nullptr, receiver});
}
