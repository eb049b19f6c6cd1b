// The operators that user-defined types define for themselves are ordinary
// routines of the type, filed under the operator text: calling one is a
// call with the left operand as explicit receiver and the right operand as
// the one prepared argument.
#include "exec/user_operator.h"

#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// Frames that the operator pushed on the node's argument cache, popped on
// every way out.
class CACHE_DEPTH {
public:
    explicit CACHE_DEPTH(TREE_NODE* node) : node_(node), depth_(node != nullptr ? node->argument_cache.count : 0) {}
    ~CACHE_DEPTH() {
        if (node_ != nullptr) pop_arg_cache_frames_to(node_, depth_);
    }
    CACHE_DEPTH(const CACHE_DEPTH&) = delete;
    CACHE_DEPTH& operator=(const CACHE_DEPTH&) = delete;

private:
    TREE_NODE* node_;
    int depth_;
};

}  // namespace

STRING call_user_operator(TREE_NODE* node, const char* operator_text, const CALL_ARG& receiver,
                          const CALL_ARG& operand, RESULT_LIST* results) {
    bool compound = operator_text[0] != 0 && operator_text[1] == '=';
    CALL_ARG left(receiver.object->follow_alias_chain(), compound ? 7 : 2, false);
    CALL_ARG right(operand.object->follow_alias_chain(), 2, false);
    CALL_ARGS args;
    args.items = &right;
    args.count = 1;
    STRING type_name(type_id_of(right.object, true).name(0));
    type_name.replace("::", "\x1B", true);
    args.key = operator_text;
    args.key.append("\xA7");
    args.key.append_string(type_name);
    args.key.append(";\xA7");
    CACHE_DEPTH depth(node != nullptr ? node->left : nullptr);
    return perform_call(node, left, nullptr, true, results, &args, CALL_ARG(), false);
}
