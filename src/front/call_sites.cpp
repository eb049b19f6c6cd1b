#include "front/call_sites.h"

#include <cstdint>
#include <vector>

#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"

namespace {

int32_t next_routine_number = 0;
int32_t next_block_number = 0;
int32_t next_cache_number = 0;
int32_t next_frame_number = 0;
int32_t next_member_site = 0;

// The root of a ';' chain, which runs as a block; the ';' nodes below it
// are part of its chain.
bool is_block_root(const TREE_NODE* node) {
    return node->has_op(NODE_OP::SEQUENCE) && (node->parent == nullptr || !node->parent->has_op(NODE_OP::SEQUENCE));
}

// The number of the routine whose body holds `node`: of the nearest
// enclosing routine body, else the program's.
int32_t enclosing_routine_number(TREE_NODE* node, int32_t program) {
    for (TREE_NODE* body = enclosing_scope_holder(node); body != nullptr; body = enclosing_scope_holder(body)) {
        if (body->scope() != nullptr && body->scope()->routine_body != 0) return body->scope()->routine_number;
    }
    return program;
}

bool is_comparison(const TREE_NODE* node) {
    if (node->text != nullptr || node->number() != nullptr) return false;
    return node->has_op(NODE_OP::EQUAL) || node->has_op(NODE_OP::NOT_EQUAL) || node->has_op(NODE_OP::SAME) ||
           node->has_op(NODE_OP::NOT_SAME) || node->has_op(NODE_OP::SAME_OR_EQUAL) ||
           node->has_op(NODE_OP::NOT_SAME_OR_EQUAL) || node->has_op(NODE_OP::LESS) || node->has_op(NODE_OP::GREATER) ||
           node->has_op(NODE_OP::LESS_EQUAL) || node->has_op(NODE_OP::GREATER_EQUAL);
}

void number_cache(TREE_NODE* node) {
    if (node != nullptr && node->cache_number < 0) node->cache_number = next_cache_number++;
}

// A comparison holds frames on its operands, on each alternative of an "&"
// or "|" chain separately.
void number_operand_caches(TREE_NODE* node) {
    while (node != nullptr && (node->has_op(NODE_OP::EVERY_OF) || node->has_op(NODE_OP::ANY_OF))) {
        number_operand_caches(node->left);
        node = node->right;
    }
    number_cache(node);
}

// Whether a plain name is written as what a member node takes from its
// left values: its right item, an item of its list `x.(a, b)`, or the name
// of a qualified item `T:name`.
bool is_member_item(const TREE_NODE* name) {
    const TREE_NODE* child = name;
    const TREE_NODE* up = name->parent;
    if (up != nullptr && up->has_op(NODE_OP::COLON) && up->right == child) return true;
    while (up != nullptr && up->has_op(NODE_OP::COMMA)) {
        child = up;
        up = up->parent;
    }
    return up != nullptr && up->has_op(NODE_OP::MEMBER) && up->right == child;
}

// Whether the run looks a member up by the node's name: a member item, or
// a member variable of a type named in that type's code.
bool reaches_member(const TREE_NODE* node) {
    if (!node->is_plain_name()) return false;
    if (node->definition != nullptr && node->definition->member_index() >= 0) return true;
    return is_member_item(node);
}

}  // namespace

void number_frame_body(TREE_NODE* body) {
    SCOPE_DATA& scope = *body->scope();
    scope.frame_number = next_frame_number++;
    int32_t slot = 0;
    for (const auto& entry : scope.block_variables) {
        if (entry.value == nullptr) continue;
        entry.value->frame_body = scope.frame_number;
        entry.value->frame_slot = slot++;
    }
}

namespace {

void number_frames(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) {
        node->frame_body = -1;
        node->frame_slot = -1;
    }
    for (TREE_NODE* node : nodes) {
        if (node->scope() == nullptr) continue;
        node->scope()->frame_number = -1;
        if (node->scope()->block_variables.entry_count() > 0) number_frame_body(node);
    }
}

}  // namespace

void pass_number_call_sites(ALL_NODES& nodes) {
    int32_t program = next_routine_number++;
    for (TREE_NODE* node : nodes) {
        if (node->scope() != nullptr && node->scope()->routine_body != 0)
            node->scope()->routine_number = next_routine_number++;
    }
    std::vector<int32_t> site_counts(static_cast<std::size_t>(next_routine_number - program), 0);
    for (TREE_NODE* node : nodes) node->cache_number = -1;
    for (TREE_NODE* node : nodes) {
        if (is_comparison(node)) {
            number_operand_caches(node->left);
            number_operand_caches(node->right);
        }
        node->set_call_site(-1, -1);
        node->set_block_number(is_block_root(node) ? next_block_number++ : -1);
        node->set_member_site(reaches_member(node) ? next_member_site++ : -1);
        if (!node->is_call()) continue;
        int32_t routine = enclosing_routine_number(node, program);
        node->set_call_site(routine, site_counts[static_cast<std::size_t>(routine - program)]++);
        number_cache(node->left);
    }
    number_frames(nodes);
}
