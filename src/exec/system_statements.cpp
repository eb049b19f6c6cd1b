// The system statements: the two clock restarts, the change of the working
// directory, shell commands, calls of procedures by name, and the
// destruction (del) and emptying (clear) of values.
#include <unistd.h>

#include "base/messages.h"
#include "base/stopwatch.h"
#include "base/str_data.h"
#include "eval/builtin_error.h"
#include "eval/call_by_name.h"
#include "eval/eval_args.h"
#include "eval/object_checks.h"
#include "eval/shell_command.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/signature.h"

namespace {

// An `any` may lose its value only while every link to it is an `any`
// itself: a typed link would be left pointing at no value of its type.
void check_any_referrers(TREE_NODE* node, OBJECT* object, MESSAGE_KEY key) {
    if (is_any_letter(object->type) && object->has_typed_referrer()) raise_builtin_statement(node, message_text(key));
}

}  // namespace

void TREE_NODE::stmt_set_calctime(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(0));
    stopwatch_restart_cpu();
}

void TREE_NODE::stmt_set_realtime(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(0));
    stopwatch_restart_wall();
}

void TREE_NODE::stmt_set_cwd(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(1));
    check_builtin_statement(this, values.check_type(0, TYPE_LETTER::STR, false));
    const char* directory = values.value(0)->data.str->text.text();
    if (chdir(directory) != 0) {
        STRING text(0, message_text("kannicverwec"), directory);
        raise_builtin_statement(this, text.text());
    }
}

void TREE_NODE::stmt_system(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(1));
    check_builtin_statement(this, values.check_type(0, TYPE_LETTER::STR, true));
    // The statement drops the command's status; the function returns it.
    (void)run_shell_command(values.value(0)->data.str->text.text());
}

void TREE_NODE::stmt_proc(const CALL_ARG& context) { call_routine_by_name(this, context, nullptr); }

void TREE_NODE::stmt_del(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    for (int i = 0; i < values.count; i++) {
        OBJECT* object = values.items[i].object->follow_alias_chain();
        check_link_mutable(this, values.items[i], "sys", "del" SIGNATURE_SEPARATOR_TEXT);
        check_any_referrers(this, object, "desobjtypvoinicherl");
        check_not_iterated_value(this, object, "sys", "del" SIGNATURE_SEPARATOR_TEXT);
        object->release(REFERRERS::KEEP);
    }
}

void TREE_NODE::stmt_clear(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    for (int i = 0; i < values.count; i++) {
        OBJECT* object = values.items[i].object->follow_alias_chain();
        check_builtin_statement(this, check_object_defined(this, object));
        check_link_mutable(this, values.items[i], "sys", "clear" SIGNATURE_SEPARATOR_TEXT);
        check_any_referrers(this, object, "loeobjtypvoinicherl");
        check_not_iterated_value(this, object, "sys", "clear" SIGNATURE_SEPARATOR_TEXT);
        object->reset();
    }
}
