#include "exec/value_output.h"
#include "object/signature.h"

#include "base/str_data.h"
#include "base/stream.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "exec/pending_exception.h"
#include "front/name_lookup.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object/type_id.h"

namespace {

// Owns the values that a call appended to a result list.
class RESULTS_OWNER {
public:
    ~RESULTS_OWNER() {
        for (CALL_ARG& result : results)
            if (result.owned) delete result.object;
    }
    RESULT_LIST results;
};

enum class OWN_OUT { NONE, WRITTEN, PENDING };

// Writes the one str that the instance's own function `out` yields, while
// the call's values still live.
OWN_OUT write_by_own_out(TREE_NODE* node, OBJECT* receiver, OBJECT* instance, STREAM_DATA& stream, const char*& error) {
    TREE_NODE* type = instance->data.instance->type;
    if (type == nullptr) return OWN_OUT::NONE;
    static const STRING key("out" SIGNATURE_SEPARATOR_TEXT);
    TYPE_ID qualifier;
    qualifier.id.definition = type;
    qualifier.builtin = false;
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr ||
        lookup_definition(body, key, DEFINITION_KIND::FUNCTION, &qualifier, false, node, nullptr) == nullptr)
        return OWN_OUT::NONE;
    CALL_ARGS arguments;
    arguments.key = key;
    RESULTS_OWNER owner;
    PENDING_THROW* before = execution.pending_throw;
    STRING refusal = perform_call(node, CALL_ARG(receiver, PASS::CONSTANT_INPUT, false), &qualifier, true,
                                  &owner.results, &arguments, CALL_ARG(), false);
    if (execution.pending_throw != before) return OWN_OUT::PENDING;
    if (!refusal.empty() || owner.results.count != 1) return OWN_OUT::NONE;
    OBJECT* value = owner.results.head->item.object;
    if (value == nullptr) return OWN_OUT::NONE;
    value = value->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != TYPE_LETTER::STR || !value->is_defined()) return OWN_OUT::NONE;
    stream.write(value->data.str->text.text(), true, error);
    return OWN_OUT::WRITTEN;
}

}  // namespace

const char* write_value_text(TREE_NODE* node, OBJECT* object, STREAM_DATA& stream, bool& pending) {
    pending = false;
    const char* error = nullptr;
    OBJECT* chain_end = object->follow_alias_chain();
    OBJECT* value = object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) == TYPE_LETTER::INSTANCE) {
        OWN_OUT own = write_by_own_out(node, chain_end, value, stream, error);
        if (own == OWN_OUT::PENDING) pending = true;
        if (own != OWN_OUT::NONE) return error;
    }
    REFUSABLE<const char*> text = object_to_text(chain_end);
    if (text.refused()) return text.refusal;
    stream.write(text.value, true, error);
    return error;
}
