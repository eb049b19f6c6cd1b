// The built-in functions of every instance of a user-defined type, which
// look into its type at run time: `bases` (the type and all its basic
// types), `vars` (the member variable names of one of them or of all),
// `get` (a member, read-only) and `[]` (a member, changeable; the form
// x[T, m] reaches it).
#include <string>

#include "base/messages.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "front/front_services.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "eval/member_access.h"
#include "front/block_variables.h"
#include "object/instance.h"
#include "object/type_id.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display name of the latest call.
RUN_SCOPED<STRING> function_name;

void raise_if(TREE_NODE* node, const char* failure) { raise_failure(node, FUNCTION_ERROR, function_name, failure); }

// The instance the receiver stands for, or null when it stands for none.
OBJECT* receiver_instance(CALL_ARG receiver) {
    if (receiver.object == nullptr) return nullptr;
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    if (is_link_letter(value->type)) value = value->follow_one_link();
    return lower_letter(value->type) == TYPE_LETTER::INSTANCE ? value : nullptr;
}

// The type whose list `bases` and `vars` read: the receiver's, else the
// qualifying user type's; null when there is neither.
TREE_NODE* subject_type(OBJECT* instance, const TYPE_ID& qualifier) {
    if (instance != nullptr) return instance->data.instance != nullptr ? instance->data.instance->type : nullptr;
    if (!qualifier.builtin && qualifier.id.definition != nullptr) return qualifier.id.definition;
    return nullptr;
}

// The type named by a text as the call wrote it ("M::T" allowed); raises
// "Unknown type" when there is none.
TREE_NODE* named_type(TREE_NODE* node, const STRING& written) {
    STRING name(written);
    name.replace("::", MODULE_SEPARATOR_TEXT, true);
    TREE_NODE* type = lookup_definition(node, name, DEFINITION_KIND::TYPE, nullptr, false, node, nullptr);
    if (type == nullptr) {
        STRING text(0, message_text("unbdattypxxx"), written.text());
        raise_if(node, text.text());
    }
    return type;
}

// The text of str argument i, after the check that it holds one.
const STRING& argument_text(TREE_NODE* node, CALL_ARGS* args, int i) {
    raise_if(node, check_arg_defined(args, i));
    return argument_value(args, i)->data.str->text;
}

void bases(TREE_NODE* node, TREE_NODE* type, RESULT_LIST* results) {
    if (type->type_list() == nullptr) return;
    for (TREE_NODE* listed_type : *type->type_list()) {
        results->append(CALL_ARG::of_str(type_display_name(node, listed_type).c_str()));
    }
}

void append_variable_names(TREE_NODE* type, RESULT_LIST* results) {
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr || body->scope() == nullptr) return;
    for (const auto& entry : body->scope()->variables) results->append(CALL_ARG::of_str(entry.key.text()));
}

void vars(TREE_NODE* node, CALL_ARGS* args, TREE_NODE* type, RESULT_LIST* results) {
    const STRING& written = argument_text(node, args, 0);
    TREE_NODE* wanted = written.empty() ? nullptr : named_type(node, written);
    if (type->type_list() == nullptr) return;
    bool taken = false;
    // Checked before anything is appended.
    for (TREE_NODE* listed_type : *type->type_list()) {
        if (wanted == nullptr || listed_type == wanted) taken = true;
    }
    if (!taken) {
        STRING text(0, message_text("basdattypexinic"), written.text());
        raise_if(node, text.text());
    }
    for (TREE_NODE* listed_type : *type->type_list()) {
        if (wanted == nullptr || listed_type == wanted) append_variable_names(listed_type, results);
    }
}

// `get` (a constant member, read-only) and `[]` (a variable member,
// changeable): the member
// object itself, not owned.
void member(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, const char* type_name,
            bool changeable) {
    raise_if(node, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_if(node, check_object_defined(node, value));
    if (changeable) check_mutable(node, receiver, type_name, args->key.text(), true);
    const STRING& written = argument_text(node, args, 0);
    const STRING& member_name = argument_text(node, args, 1);
    TREE_NODE* type = written.empty() ? nullptr : named_type(node, written);
    REFUSABLE<OBJECT*> found = access_attribute(value, type, member_name.text(), node);
    raise_if(node, found.refusal);
    results->append(CALL_ARG(found.value, changeable ? PASS::VARIABLE_MEMBER : PASS::CONSTANT_MEMBER, false));
}

// What a function of an instance is given: the call, the type it looks
// into and that type's name.
struct USER_TYPE_CALL {
    TREE_NODE* node;
    CALL_ARGS* args;
    RESULT_LIST* results;
    CALL_ARG receiver;
    TREE_NODE* type;
    const char* type_name;
};

struct USER_TYPE_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const USER_TYPE_CALL& how);
};

const METHOD_TABLE<USER_TYPE_METHOD> user_type_functions{
    {{"bases", ARGUMENTS::NONE}, [](const USER_TYPE_CALL& how) { bases(how.node, how.type, how.results); }},
    {{"vars", ARGUMENTS::EXACTLY, "str;"},
     [](const USER_TYPE_CALL& how) { vars(how.node, how.args, how.type, how.results); }},
    {{"get", ARGUMENTS::EXACTLY, "str;str;"},
     [](const USER_TYPE_CALL& how) { member(how.node, how.args, how.results, how.receiver, how.type_name, false); }},
    {{"[]", ARGUMENTS::EXACTLY, "str;str;"},
     [](const USER_TYPE_CALL& how) { member(how.node, how.args, how.results, how.receiver, how.type_name, true); }},
};

}  // namespace

bool builtin_user_type_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                 TYPE_ID qualifier) {
    OBJECT* instance = receiver_instance(receiver);
    TREE_NODE* type = subject_type(instance, qualifier);
    if (type == nullptr) return false;
    // Most calls on an instance are of no function of this table (`type`,
    // `def`, a member routine): they pay for no name.
    const USER_TYPE_METHOD* method = user_type_functions.find(*args, node);
    if (method == nullptr) return false;
    TYPE_ID subject{};
    subject.builtin = false;
    subject.id.definition = type;
    STRING type_name(subject.name(0));
    function_name = display_name(type_name.text(), args->key.text(), false);
    method->run(USER_TYPE_CALL{node, args, results, receiver, type, type_name.text()});
    return true;
}
