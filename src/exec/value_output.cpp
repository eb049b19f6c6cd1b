#include "exec/value_output.h"
#include "object/signature.h"

#include <charconv>

#include "base/fast_paths.h"
#include "base/refusal.h"
#include "base/str_data.h"
#include "base/stream.h"
#include "base/terminal.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "exec/pending_exception.h"
#include "front/name_lookup.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "number/big_int.h"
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
// the call's values still live; refused when the stream refuses the text.
REFUSABLE<OWN_OUT> write_by_own_out(TREE_NODE* node, OBJECT* receiver, OBJECT* instance, STREAM_DATA& stream) {
    TREE_NODE* type = instance->data.instance->type;
    if (type == nullptr) return {OWN_OUT::NONE, nullptr};
    static const STRING key("out" SIGNATURE_SEPARATOR_TEXT);
    TYPE_ID qualifier;
    qualifier.id.definition = type;
    qualifier.builtin = false;
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr ||
        lookup_definition(body, key, DEFINITION_KIND::FUNCTION, &qualifier, false, node, nullptr) == nullptr)
        return {OWN_OUT::NONE, nullptr};
    CALL_ARGS arguments;
    arguments.key = key;
    RESULTS_OWNER owner;
    PENDING_THROW* before = execution.pending_throw;
    // The type's `out` may write, run a command or report: what the
    // statement wrote so far goes out first, also what a file held back
    // (and a failure there ends the statement before the `out` runs).
    terminal.flush_now();
    if (const char* lost = stream.flush_written()) return {OWN_OUT::WRITTEN, lost};
    CALL_OUTCOME outcome = perform_call(node, CALL_ARG(receiver, PASS::CONSTANT_INPUT, false), &qualifier, true,
                                        &owner.results, &arguments, CALL_ARG(), false);
    if (execution.pending_throw != before) return {OWN_OUT::PENDING, nullptr};
    if (!outcome.answered || owner.results.count != 1) return {OWN_OUT::NONE, nullptr};
    OBJECT* value = owner.results.head->item.object;
    if (value == nullptr) return {OWN_OUT::NONE, nullptr};
    value = value->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != TYPE_LETTER::STR || !value->is_defined()) return {OWN_OUT::NONE, nullptr};
    return {OWN_OUT::WRITTEN, stream.write(value->data.str->text.text(), true)};
}

// The number of an int that is written from a machine word: one kept in
// the object's word, or one limb held in place without a text of its own.
bool written_word(const OBJECT* object, long long& word) {
    if (object->int_in_word()) {
        word = object->int_word();
        return object->holds_int_word();
    }
    return object->int_payload()->in_place_word(word);
}

}  // namespace

const char* write_value_text(TREE_NODE* node, OBJECT* object, STREAM_DATA& stream, bool& pending) {
    pending = false;
    // The usual number, an int of one limb that keeps no text of its own,
    // is written from its word: object_to_text would build the same text
    // from the limb and keep a copy of it on the number.
    long long word;
    if (fast_paths_on && object->type == TYPE_LETTER::INT && object->has_int_payload() && written_word(object, word)) {
        char text[24];
        char* end = std::to_chars(text, text + sizeof text - 1, word).ptr;
        *end = '\0';
        return stream.write_counted(text, static_cast<int>(end - text), true);
    }
    // A typed str is written from its own text, which object_to_text would
    // copy first. Not into itself: padding written before the text could
    // move the text away.
    if (fast_paths_on && object->type == TYPE_LETTER::STR && object->data.str != nullptr &&
        object->data.str != &stream) {
        const STRING& text = object->data.str->text;
        return stream.write_counted(text.text(), text.length(), true);
    }
    OBJECT* chain_end = object->follow_alias_chain();
    OBJECT* value = object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) == TYPE_LETTER::INSTANCE) {
        REFUSABLE<OWN_OUT> own = write_by_own_out(node, chain_end, value, stream);
        if (own.value == OWN_OUT::PENDING) pending = true;
        if (own.value != OWN_OUT::NONE) return own.refusal;
    }
    REFUSABLE<const char*> text = object_to_text(chain_end);
    if (text.refused()) return text.refusal;
    return stream.write(text.value, true);
}
