// The str literals among the values of a built-in method that only reads
// its values (eval/method_handlers.h): one object for each such literal of
// a call's site, kept to the end of the run, instead of a new object made
// and freed on every call.
#pragma once

#include "eval/arg_cache.h"
#include "eval/builtin_call_site.h"
#include "front/tree_node.h"
#include "object/call_arg.h"

// Whether the value node is a str literal that the site may keep an object
// for, at the node's place `index` among the call's value nodes.
// Inline: asked of every value node of such a call.
inline bool is_shared_text_node(const TREE_NODE* node, int index) {
    return node->eval_handler == EVAL_HANDLER::eval_str_literal && index < BUILTIN_CALL_SITE::MAX_VALUES &&
           argument_cache_depth(node) == 0;
}

// The value that evaluating such a node gives, as the site keeps it: the
// kept object, made on first use, handed on as a literal that no list of
// values owns.
CALL_ARG shared_text_value(BUILTIN_CALL_SITE& site, const TREE_NODE* node, int index);
