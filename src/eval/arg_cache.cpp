#include "eval/arg_cache.h"

#include "base/error.h"
#include "base/storage_limit.h"
#include "front/node_list.h"
#include "number/big_int.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/object.h"

void release_values(RESULT_LIST* values) {
    if (values == nullptr) return;
    for (CALL_ARG& value : *values) {
        if (value.owned && value.object != nullptr) {
            delete value.object;
            value.object = nullptr;
        }
    }
    delete values;
}

void release_values_past(RESULT_LIST* values, int keep) {
    while (values->count > keep) {
        RESULT_LIST::CELL* cell = values->tail;
        if (cell->item.owned) delete cell->item.object;
        values->tail = cell->previous;
        if (values->tail != nullptr) {
            values->tail->next = nullptr;
        } else {
            values->head = nullptr;
        }
        values->count--;
        delete cell;
    }
}

void refuse_values_storage(TREE_NODE* node, const char* operator_name, RESULT_LIST* values, int keep,
                           const BIG_INT& count) {
    if (values != nullptr) release_values_past(values, keep);
    release_spare_storage();
    ROUTINE_KIND kind = operator_name != nullptr ? ROUTINE_KIND::OPERATOR : ROUTINE_KIND::NONE;
    raise_error(node, kind, operator_name, storage_refusal(count.text()).text(), ERROR_KIND::SYSTEM);
}

FIXED_NODE_LIST* argument_nodes_of(TREE_NODE* node) {
    if (node->argument_nodes != nullptr) return node->argument_nodes;
    NODE_LIST list;
    NODE_LIST pieces;
    collect_operands(node, ANY_BRACKET_JOIN, pieces);
    for (TREE_NODE* piece : pieces) {
        if (piece->bracket_kind == BRACKET_KIND::PLAIN) {
            collect_value_operands(piece, ',', list);
        } else {
            list.push_back(piece);
        }
    }
    node->argument_nodes = FIXED_NODE_LIST::make(list);
    return node->argument_nodes;
}

namespace {

bool is_alternative(const TREE_NODE* node) { return node->has_op('&') || node->has_op('|'); }

void pop_one(TREE_NODE* node) {
    if (node->argument_cache.count == 0) {
        throw ERROR("", 0, "internal error in pop(): list is empty", ERROR_KIND::SYSTEM);
    }
    release_values(node->argument_cache.pop());
}

}  // namespace

void push_arg_cache_frame(TREE_NODE* node) {
    while (is_alternative(node)) {
        if (node->left != nullptr) push_arg_cache_frame(node->left);
        if (node->right == nullptr) return;
        node = node->right;
    }
    node->argument_cache.push(nullptr);
}

void pop_arg_cache_frame(TREE_NODE* node) {
    while (is_alternative(node)) {
        if (node->left != nullptr) pop_arg_cache_frame(node->left);
        if (node->right == nullptr) return;
        node = node->right;
    }
    pop_one(node);
}

void pop_arg_cache_frames_to(TREE_NODE* node, int depth) {
    while (node->argument_cache.count > depth) release_values(node->argument_cache.pop());
}

ARG_CACHE_MARK::ARG_CACHE_MARK(TREE_NODE* call)
    : arguments_(call->left), depth_(call->left != nullptr ? call->left->argument_cache.count : 0) {}

ARG_CACHE_MARK::~ARG_CACHE_MARK() {
    if (arguments_ != nullptr) pop_arg_cache_frames_to(arguments_, depth_);
}
