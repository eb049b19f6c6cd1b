#include "front/type_heads.h"

#include <unordered_set>

#include "front/analysis_error.h"
#include "front/analysis_depth.h"
#include "front/definition_forms.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

namespace {

// The types whose heads are being analysed further up the call chain: their
// type lists are not finished yet.
std::unordered_set<const TREE_NODE*> heads_in_analysis;

// Notes one type as being analysed while it lives.
class HEAD_IN_ANALYSIS {
public:
    explicit HEAD_IN_ANALYSIS(const TREE_NODE* type) : type_(type) { heads_in_analysis.insert(type); }
    ~HEAD_IN_ANALYSIS() { heads_in_analysis.erase(type_); }
    HEAD_IN_ANALYSIS(const HEAD_IN_ANALYSIS&) = delete;
    HEAD_IN_ANALYSIS& operator=(const HEAD_IN_ANALYSIS&) = delete;

private:
    const TREE_NODE* type_;
};

// Resolves one basic-type item of the head; null when it names nothing
// (yet). The link, once set, is not looked up again.
TREE_NODE* resolve_basic_type(TREE_NODE* type, TREE_NODE* item, bool last_pass) {
    if (item->is_empty_node()) raise_definition_error(type, ERROR_KIND::SYNTAX, "ersteitypdefistlee");
    if (is_curly(item)) raise_definition_error(type, ERROR_KIND::SYNTAX, "ersteitypdefistcod");
    if (!item->is_plain_name()) raise_definition_error(type, ERROR_KIND::ANALYSIS, "erwbastypersteitypdef");
    if (is_builtin_type_name(item)) raise_definition_error(type, ERROR_KIND::ANALYSIS, "stddattypbasdattypunz");
    if (item->definition == nullptr) {
        item->definition =
            lookup_definition(item->parent, STRING(item->text), DEFINITION_KIND::TYPE, nullptr, false, item, nullptr);
    }
    if (item->definition == nullptr && last_pass) {
        raise_definition_error(type, ERROR_KIND::ANALYSIS, "unbdattypxxx", shown_name(item->text).text());
    }
    return item->definition;
}

}  // namespace

bool node_list_contains(const NODE_LIST& list, const TREE_NODE* node) {
    for (TREE_NODE* item : list) {
        if (item == node) return true;
    }
    return false;
}

void clear_basic_types(TREE_NODE* node) {
    delete node->type_list();
    node->set_type_list(nullptr);
}

void pass_type_heads(ALL_NODES& nodes, bool last_pass) {
    for (TREE_NODE* node : nodes) clear_basic_types(node);
    for (TREE_NODE* node : nodes) analyse_type_head(node, last_pass);
}

void analyse_type_head(TREE_NODE* type, bool last_pass) {
    if (!is_type_name_node(type) || type->type_list() != nullptr) return;
    ANALYSIS_DEPTH depth(type);
    HEAD_IN_ANALYSIS in_analysis(type);
    type->set_type_list(new NODE_LIST);
    type->type_list()->push_back(type);
    NODE_LIST parts;
    if (type->left != nullptr) collect_operands(type->left, ANY_BRACKET_JOIN, parts);
    if (parts.count == 0 || parts.count > 2) {
        raise_definition_error(type, ERROR_KIND::SYNTAX, "erwtypdeffor", definition_keyword(type));
    }
    NODE_LIST items;
    for (TREE_NODE* part : parts) {
        if (is_curly(part)) {
            items.push_back(part);
        } else {
            collect_operands(part, NODE_OP::COMMA, items);
        }
    }
    NODE_LIST basic_types;
    for (NODE_LIST_CELL* cell = items.head; cell != items.tail; cell = cell->next) {
        TREE_NODE* basic = resolve_basic_type(type, cell->node, last_pass);
        if (basic != nullptr && !node_list_contains(basic_types, basic)) basic_types.push_back(basic);
    }
    if (items.count == 0) raise_definition_error(type, ERROR_KIND::SYNTAX, "erwtypdeffor", definition_keyword(type));
    TREE_NODE* body = items.tail->node;
    if (!is_curly(body))
        raise_definition_error(body->parent, ERROR_KIND::SYNTAX, "rumtypistkeicod", shown_name(type->text).text());
    check_cyclic_inheritance(type, basic_types, last_pass);
}

namespace {

[[noreturn]] void raise_cycle(TREE_NODE* type) {
    raise_definition_error(type, ERROR_KIND::ANALYSIS, "zykverdattyp", shown_name(type->text).text());
}

/*
 * The rounds of the walk: the type lists of the types appended in one round
 * form the next. A round made only of finished lists holds every type that
 * its types inherit, so the round after it could only repeat them: it is
 * not built. Only a list still being built further up (a cycle under way) is
 * followed on. `listed` holds the entries of the type's list so far.
 */
void walk_rounds(TREE_NODE* type, NODE_LIST& first_round, bool first_closed,
                 std::unordered_set<const TREE_NODE*>& listed, bool last_pass) {
    NODE_LIST round_a;
    NODE_LIST round_b;
    NODE_LIST* current = &first_round;
    NODE_LIST* next = &round_a;
    bool current_closed = first_closed;
    while (current->count > 0) {
        next->clear();
        bool next_closed = true;
        for (TREE_NODE* basic : *current) {
            if (basic == type) raise_cycle(type);
            if (!listed.insert(basic).second) continue;
            type->type_list()->push_back(basic);
            analyse_type_head(basic, last_pass);
            if (current_closed || basic->type_list() == nullptr) continue;
            if (heads_in_analysis.count(basic) != 0) next_closed = false;
            for (TREE_NODE* inherited : *basic->type_list()) next->push_back(inherited);
        }
        current = next;
        current_closed = next_closed;
        next = (next == &round_a) ? &round_b : &round_a;
    }
}

}  // namespace

/*
 * With one basic type whose list is finished, the second round is that
 * list: it holds each type once, and only its first entry, the basic type,
 * is listed already. It is appended without the membership set, so that a
 * chain of n types costs its n lists and no n * n / 2 set entries.
 */
void check_cyclic_inheritance(TREE_NODE* type, NODE_LIST& basic_types, bool last_pass) {
    if (basic_types.count == 1 && type->type_list()->count == 1) {
        TREE_NODE* basic = basic_types.head->node;
        if (basic == type) raise_cycle(type);
        type->type_list()->push_back(basic);
        analyse_type_head(basic, last_pass);
        if (basic->type_list() == nullptr) return;
        bool finished = heads_in_analysis.count(basic) == 0;
        if (finished) {
            for (NODE_LIST_CELL* cell = basic->type_list()->head->next; cell != nullptr; cell = cell->next) {
                if (cell->node == type) raise_cycle(type);
                type->type_list()->push_back(cell->node);
                analyse_type_head(cell->node, last_pass);
            }
            return;
        }
        std::unordered_set<const TREE_NODE*> listed{type, basic};
        NODE_LIST second_round;
        for (NODE_LIST_CELL* cell = basic->type_list()->head; cell != nullptr; cell = cell->next) {
            second_round.push_back(cell->node);
        }
        walk_rounds(type, second_round, false, listed, last_pass);
        return;
    }
    std::unordered_set<const TREE_NODE*> listed;
    for (NODE_LIST_CELL* cell = type->type_list()->head; cell != nullptr; cell = cell->next) listed.insert(cell->node);
    walk_rounds(type, basic_types, false, listed, last_pass);
}

TREE_NODE* type_name_of_body(TREE_NODE* node) {
    for (TREE_NODE* up = node; up != nullptr; up = up->parent) {
        if (is_type_name_node(up)) return up;
    }
    raise_definition_error(node, ERROR_KIND::ANALYSIS, "keidattypnamfuebodgef");
}
