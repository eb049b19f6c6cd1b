#include "types/file_system_members.h"
#include "object/signature.h"

#include "base/file_data.h"
#include "base/messages.h"
#include "base/string.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// The display name of the latest call of a member of this unit, the name
// of its errors.
STRING member_name;
// A message built here (the system refused a removal, rename or creation).
STRING member_message;

// The members of this unit, by their exact keys.
enum class MEMBER { NONE, EXISTS, SIZE, CMP, REMOVE, MOVE, MAKE, COPY };

struct MEMBER_KEY {
    const char* key;
    int length;
    MEMBER member;
};

const MEMBER_KEY function_keys[] = {
    {"exists" SIGNATURE_SEPARATOR_TEXT, 7, MEMBER::EXISTS},
    {"size" SIGNATURE_SEPARATOR_TEXT, 5, MEMBER::SIZE},
    {"cmp" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, 10, MEMBER::CMP},
};

const MEMBER_KEY procedure_keys[] = {
    {"remove" SIGNATURE_SEPARATOR_TEXT, 7, MEMBER::REMOVE},
    {"move" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, 11, MEMBER::MOVE},
    {"make" SIGNATURE_SEPARATOR_TEXT, 5, MEMBER::MAKE},
    {"copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, 11, MEMBER::COPY},
};

template <size_t N>
MEMBER find_member(const CALL_ARGS* args, const MEMBER_KEY (&keys)[N]) {
    for (const MEMBER_KEY& entry : keys)
        if (args->key.equals(entry.key, entry.length)) return entry.member;
    return MEMBER::NONE;
}

// Raises the failure, if any, as an error of the current member.
void check(TREE_NODE* node, ROUTINE_KIND kind, const char* failure) {
    if (failure != nullptr) raise_error(node, kind, member_name.text(), failure, ERROR_KIND::SYSTEM);
}

// check_object_exists, check_object_not_empty; the receiver's file.
FILE_DATA* checked_receiver(TREE_NODE* node, ROUTINE_KIND kind, CALL_ARG receiver) {
    check(node, kind, check_object_exists(node, receiver));
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    check(node, kind, check_object_not_empty(node, value));
    return value->data.file;
}

void check_changeable(TREE_NODE* node, CALL_ARG receiver, const CALL_ARGS* args) {
    check_mutable(node, receiver, "file", args->key.text(), true);
    check_not_iterated(node, receiver, "file", args->key.text());
}

// The name of the file argument, copied: the argument may be the receiver.
STRING argument_name(const CALL_ARGS* args) { return argument_value(args, 0)->data.file->file_name; }

const char* with_name(MESSAGE_KEY key, const char* name) {
    member_message = STRING(0, message_text(key), name);
    return member_message.text();
}

void run_function(TREE_NODE* node, MEMBER member, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    const ROUTINE_KIND kind = ROUTINE_KIND::FUNCTION;
    FILE_DATA* file = checked_receiver(node, kind, receiver);
    const char* failure = nullptr;
    if (member == MEMBER::EXISTS) {
        results->append(CALL_ARG::of_bool(file->exists() ? 1 : 0, PASS::LITERAL));
    } else if (member == MEMBER::SIZE) {
        int64_t size = file->size(failure);
        check(node, kind, failure);
        results->append(CALL_ARG::of_int((long)size));
    } else {
        check(node, kind, check_arg_not_empty(args, 0));
        bool same = file->compare(argument_name(args).text(), failure);
        check(node, kind, failure);
        results->append(CALL_ARG::of_bool(same ? 1 : 0, PASS::LITERAL));
    }
}

void run_procedure(TREE_NODE* node, MEMBER member, CALL_ARGS* args, CALL_ARG receiver) {
    const ROUTINE_KIND kind = ROUTINE_KIND::PROCEDURE;
    FILE_DATA* file = checked_receiver(node, kind, receiver);
    if (member == MEMBER::MOVE || member == MEMBER::COPY) check(node, kind, check_arg_not_empty(args, 0));
    if (member != MEMBER::COPY) check_changeable(node, receiver, args);
    const char* failure = nullptr;
    bool done = false;
    MESSAGE_KEY refused_key = "datkannicgeower";
    if (member == MEMBER::REMOVE) {
        done = file->remove(failure);
        refused_key = "datkannicgelwer";
    } else if (member == MEMBER::MOVE) {
        done = file->move(argument_name(args).text(), failure);
        refused_key = "datkannicumbwer";
    } else if (member == MEMBER::MAKE) {
        done = file->make(failure);
        refused_key = "datkannicerzwer";
    } else {
        done = file->copy(argument_name(args).text(), failure);
        // Every refusal of a copy comes with its own message.
        refused_key = "datkannicgeower";
    }
    check(node, kind, failure);
    if (!done) check(node, kind, with_name(refused_key, file->file_name.text()));
}

}  // namespace

bool file_system_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    MEMBER member = find_member(args, function_keys);
    if (member == MEMBER::NONE) return false;
    member_name = display_name("file", args->key.text(), false);
    run_function(node, member, args, results, receiver);
    return true;
}

bool file_system_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    MEMBER member = find_member(args, procedure_keys);
    if (member == MEMBER::NONE) return false;
    member_name = display_name("file", args->key.text(), false);
    run_procedure(node, member, args, receiver);
    return true;
}

void file_system_members_clear_statics() {
    member_name.clear();
    member_message.clear();
}
