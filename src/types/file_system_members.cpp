/*
 * Carries out the members that treat a file as a whole: the function form appends one result, the
 * procedure form changes or copies the file and reports only failure. Both get the receiver's
 * FILE_DATA through its checks, test the argument where one is used, call the matching operation
 * and pass its refusal to call.check before using its value.
 */
#include "types/file_system_members.h"
#include "object/signature.h"

#include "base/file_data.h"
#include "base/messages.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "types/member_call.h"

namespace {

// A message built here (the system refused a removal, rename or creation).
RUN_SCOPED<STRING> member_message;

// check_object_exists, check_object_not_empty; the receiver's file.
FILE_DATA* checked_receiver(const MEMBER_CALL& call, CALL_ARG receiver) {
    return call.receiver_value(receiver, true)->data.file;
}

void check_changeable(const MEMBER_CALL& call, CALL_ARG receiver) {
    check_mutable(call.node, receiver, "file", call.args->key.text(), true);
    check_not_iterated(call.node, receiver, "file", call.args->key.text());
}

// The name of the file argument, copied: the argument may be the receiver.
STRING argument_name(const CALL_ARGS* args) { return argument_value(args, 0)->data.file->file_name; }

// The text stays in member_message, so the returned pointer holds only until the next call here
// replaces it.
const char* with_name(MESSAGE_KEY key, const char* name) {
    member_message = STRING(0, message_text(key), name);
    return member_message.text();
}

}  // namespace

void file_system_function(const MEMBER_CALL& call, FILE_SYSTEM_MEMBER member, CALL_ARG receiver, RESULT_LIST* results) {
    FILE_DATA* file = checked_receiver(call, receiver);
    if (member == FILE_SYSTEM_MEMBER::EXISTS) {
        results->append(CALL_ARG::of_bool(file->exists() ? 1 : 0, PASS::LITERAL));
    } else if (member == FILE_SYSTEM_MEMBER::SIZE) {
        REFUSABLE<int64_t> size = file->size();
        call.check(size.refusal);
        results->append(CALL_ARG::of_int((long)size.value));
    } else {
        // Must come before argument_name, which reads the file name through the argument's value
        // without testing it.
        call.check(check_arg_not_empty(call.args, 0));
        REFUSABLE<bool> same = file->compare(argument_name(call.args).text());
        call.check(same.refusal);
        results->append(CALL_ARG::of_bool(same.value ? 1 : 0, PASS::LITERAL));
    }
}

void file_system_procedure(const MEMBER_CALL& call, FILE_SYSTEM_MEMBER member, CALL_ARG receiver) {
    FILE_DATA* file = checked_receiver(call, receiver);
    const CALL_ARGS* args = call.args;
    if (member == FILE_SYSTEM_MEMBER::MOVE || member == FILE_SYSTEM_MEMBER::COPY)
        call.check(check_arg_not_empty(args, 0));
    // COPY skips this, so a receiver that may not be changed can still be copied.
    if (member != FILE_SYSTEM_MEMBER::COPY) check_changeable(call, receiver);
    REFUSABLE<bool> done;
    MESSAGE_KEY refused_key = "datkannicgeower";
    if (member == FILE_SYSTEM_MEMBER::REMOVE) {
        done = file->remove();
        refused_key = "datkannicgelwer";
    } else if (member == FILE_SYSTEM_MEMBER::MOVE) {
        // The temporary STRING lives until the end of this statement, so the text outlasts the
        // call to move.
        done = file->move(argument_name(args).text());
        refused_key = "datkannicumbwer";
    } else if (member == FILE_SYSTEM_MEMBER::MAKE) {
        done = file->make();
        refused_key = "datkannicerzwer";
    } else {
        done = file->copy(argument_name(args).text());
        // Every refusal of a copy comes with its own message.
        refused_key = "datkannicgeower";
    }
    // A failure comes in two forms. A refusal brings its own message and is raised here; false
    // with a null refusal passes this line and gets its message from refused_key below, so a
    // REMOVE ending as {false, null} reports "datkannicgelwer" with the file's name.
    call.check(done.refusal);
    if (!done.value) call.check(with_name(refused_key, file->file_name.text()));
}
