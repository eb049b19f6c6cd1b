#include "front/type_bodies.h"

#include <cstring>
#include <unordered_set>

#include "base/file_data.h"
#include "base/str_data.h"
#include "front/analysis_depth.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/literal_values.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "front/block_variables.h"
#include "object/dir_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// The types whose prototypes are being built further up the call chain:
// their member tables are not complete yet.
std::unordered_set<const TREE_NODE*> builds_in_progress;

// Notes one type's prototype as being built while it lives.
class BUILD_IN_PROGRESS {
public:
    explicit BUILD_IN_PROGRESS(const TREE_NODE* type) : type_(type), noted_(builds_in_progress.insert(type).second) {}
    ~BUILD_IN_PROGRESS() {
        if (noted_) builds_in_progress.erase(type_);
    }
    BUILD_IN_PROGRESS(const BUILD_IN_PROGRESS&) = delete;
    BUILD_IN_PROGRESS& operator=(const BUILD_IN_PROGRESS&) = delete;

private:
    const TREE_NODE* type_;
    bool noted_;
};

// The member declarations of a type body, in statement order. Extensions,
// routines and nested types are passed over; any other statement that is no
// declaration is refused, at `error_at` or, when that is null, at itself.
void member_declarations(TREE_NODE* body, TREE_NODE* error_at, NODE_LIST& out) {
    if (body == nullptr || body->is_empty_node()) return;
    NODE_LIST statements(body, NODE_OP::SEQUENCE);
    for (TREE_NODE* statement : statements) {
        if (statement->has_op(NODE_OP::PLUS_ASSIGN)) continue;
        if (!is_blank_node(statement)) {
            raise_definition_error(error_at != nullptr ? error_at : statement, ERROR_KIND::SYNTAX,
                                   "erwstrpunanwindattyp");
        }
        if (is_routine_keyword(statement->left) || is_type_keyword(statement->left)) continue;
        out.push_back(statement);
    }
}

// The argument expression of an initialised member `a(arg)`, rewritten to
// `a.(arg)`; null for a plain name.
TREE_NODE* initial_argument(TREE_NODE* item) {
    if (item->is_plain_name()) return nullptr;
    return item->right->left;
}

TREE_NODE* declared_name(TREE_NODE* item) { return item->is_plain_name() ? item : item->left; }

bool is_truth_name(const TREE_NODE* node) { return is_plain_name_of(node, "true") || is_plain_name_of(node, "false"); }

bool is_char_literal(const TREE_NODE* node) { return node->text != nullptr && node->has_op(NODE_OP::CHAR_LITERAL); }
bool is_string_literal(const TREE_NODE* node) { return node->text != nullptr && node->has_op(NODE_OP::STRING_LITERAL); }
bool is_oper_literal(const TREE_NODE* node) { return node->text == nullptr && node->number() == nullptr; }

// The letter of the value that an initialiser gives a member of the
// declared letter, or 0 when the argument does not fit.
TYPE_LETTER initial_letter(TYPE_LETTER declared, const TREE_NODE* argument) {
    switch (declared) {
    case TYPE_LETTER::BOOL: return is_truth_name(argument) ? TYPE_LETTER::BOOL : TYPE_LETTER::NONE;
    case TYPE_LETTER::INT:
        return argument->number() != nullptr && literal_is_integer(*argument->number()) ? TYPE_LETTER::INT
                                                                                        : TYPE_LETTER::NONE;
    case TYPE_LETTER::REAL: return argument->number() != nullptr ? TYPE_LETTER::REAL : TYPE_LETTER::NONE;
    case TYPE_LETTER::CHAR: return is_char_literal(argument) ? TYPE_LETTER::CHAR : TYPE_LETTER::NONE;
    case TYPE_LETTER::STR:
    case TYPE_LETTER::FILE:
    case TYPE_LETTER::DIR: return is_string_literal(argument) ? declared : TYPE_LETTER::NONE;
    case TYPE_LETTER::OPER: return is_oper_literal(argument) ? TYPE_LETTER::OPER : TYPE_LETTER::NONE;
    case TYPE_LETTER::ANY:
        if (is_truth_name(argument)) return held_letter(TYPE_LETTER::BOOL);
        if (is_char_literal(argument)) return held_letter(TYPE_LETTER::CHAR);
        if (argument->number() != nullptr)
            return literal_is_integer(*argument->number()) ? held_letter(TYPE_LETTER::INT)
                                                           : held_letter(TYPE_LETTER::REAL);
        if (is_string_literal(argument)) return held_letter(TYPE_LETTER::STR);
        if (is_oper_literal(argument)) return held_letter(TYPE_LETTER::OPER);
        return TYPE_LETTER::NONE;
    default: return TYPE_LETTER::NONE;
    }
}

bool has_basic_initialisation(TYPE_LETTER letter) {
    return letter != TYPE_LETTER::NONE && std::strchr("bircsfdov", type_letter_char(letter)) != nullptr;
}

// The letter of a built-in declared type; refuses `sys`, which no member can
// hold, with the message of a type that cannot be allocated.
TYPE_LETTER member_letter(TREE_NODE* type_node) {
    if (!is_builtin_type_name(type_node)) return TYPE_LETTER::INSTANCE;
    TYPE_LETTER letter = type_node->type_keyword_letter();
    bool allocable = std::strcmp(type_node->text, "sys") != 0 && !is_type_keyword(type_node) &&
                     !is_routine_keyword(type_node) && !is_plain_name_of(type_node, "need");
    if (!allocable)
        raise_definition_error(type_node, ERROR_KIND::ANALYSIS, "dattypnicall", shown_name(type_node->text).text());
    return letter;
}

// Checks the argument of an initialised member against its declared type.
void check_initialiser(TREE_NODE* type_node, TREE_NODE* argument) {
    TYPE_LETTER letter = is_builtin_type_name(type_node) ? type_node->type_keyword_letter() : TYPE_LETTER::INSTANCE;
    if (!has_basic_initialisation(letter)) {
        raise_definition_error(argument, ERROR_KIND::SYNTAX, "basininicmoetyp", shown_name(type_node->text).text());
    }
    if (initial_letter(letter, argument) == TYPE_LETTER::NONE) {
        raise_definition_error(argument, ERROR_KIND::SYNTAX, "erwlittyparginiprotypdef",
                               shown_name(type_node->text).text());
    }
}

// Stores the initialiser's value into a new member of a built-in type.
void set_initial_value(OBJECT* member, TYPE_LETTER letter, const TREE_NODE* argument) {
    switch (lower_letter(letter)) {
    case TYPE_LETTER::BOOL: member->set_bool_value(is_plain_name_of(argument, "true") ? 1 : 0); break;
    case TYPE_LETTER::CHAR: member->set_char_value(argument->text[0]); break;
    case TYPE_LETTER::OPER: member->set_oper(node_op_first(argument->op), node_op_second(argument->op)); break;
    case TYPE_LETTER::INT: set_int_from_literal(member, *argument->number()); break;
    case TYPE_LETTER::REAL: set_real_from_literal(member, *argument->number()); break;
    case TYPE_LETTER::STR:
        member->data.str->text = argument->text;
        member->data.str->restart_reading();
        break;
    case TYPE_LETTER::FILE:
        member->data.file->close();
        member->data.file->file_name = argument->text;
        break;
    case TYPE_LETTER::DIR: member->data.dir->path = argument->text; break;
    default: break;
    }
}

OBJECT* make_member(TREE_NODE* type_node, TREE_NODE* argument) {
    TYPE_LETTER letter = member_letter(type_node);
    if (letter != TYPE_LETTER::INSTANCE) {
        if (argument == nullptr) return new OBJECT(letter);
        TYPE_LETTER value_letter = initial_letter(letter, argument);
        OBJECT* member = new OBJECT(value_letter);
        set_initial_value(member, value_letter, argument);
        return member;
    }
    TREE_NODE* type = type_node->definition;
    OBJECT* member = new OBJECT(TYPE_LETTER::INSTANCE);
    member->data.instance->type = type;
    if (type->recursive_type) return member;
    if (prototype_instance(type) == nullptr) build_type_members(type);
    MEMBER_TABLE* prototype = prototype_instance(type)->data.instance->members;
    if (prototype != nullptr) {
        member->data.instance->members = copy_member_table(prototype);
    }
    return member;
}

// Whether a member of this declared type comes out the same whenever it is
// made: a built-in type's member depends only on its initialiser, and a
// member of a type that contains itself stays an empty instance. Any other
// member copies its type's prototype as it stands at that moment.
bool is_fixed_member_type(TREE_NODE* type_node) {
    if (is_builtin_type_name(type_node)) return true;
    return type_node->definition != nullptr && type_node->definition->recursive_type;
}

// Fills one slot with new members made from the declarations of the slot
// type's own body; sets their member indices. True when every member is of
// a fixed member type.
bool fill_slot(MEMBER_SLOT& slot, TREE_NODE* slot_type) {
    NODE_LIST declarations;
    member_declarations(last_sequence_element(slot_type), nullptr, declarations);
    int count = 0;
    for (TREE_NODE* declaration : declarations) {
        NODE_LIST items;
        if (declaration->right != nullptr) collect_operands(declaration->right, NODE_OP::COMMA, items);
        for (TREE_NODE* item : items) {
            TREE_NODE* argument = initial_argument(item);
            if (argument != nullptr) check_initialiser(declaration->left, argument);
            declared_name(item)->set_member_index(count++);
        }
    }
    slot.list = new_member_list(count);
    slot.type = slot_type;
    int index = 0;
    bool fixed = true;
    for (TREE_NODE* declaration : declarations) {
        NODE_LIST items;
        if (declaration->right != nullptr) collect_operands(declaration->right, NODE_OP::COMMA, items);
        for (TREE_NODE* item : items) {
            slot.list->members()[index++] = make_member(declaration->left, initial_argument(item));
        }
        if (!is_fixed_member_type(declaration->left)) fixed = false;
    }
    return fixed;
}

// The member list that the prototype of a basic type can lend for its slot
// in another prototype: its own slot, when that prototype is complete and
// its members are the same as a new fill would make. Null otherwise.
MEMBER_LIST* lendable_list(TREE_NODE* slot_type) {
    if (prototype_instance(slot_type) == nullptr || builds_in_progress.count(slot_type) != 0) return nullptr;
    MEMBER_TABLE* table = prototype_instance(slot_type)->data.instance->members;
    if (table == nullptr || !table->first_slot_fixed || table->slot_count == 0) return nullptr;
    return table->slots()[0].list;
}

// Puts the list lent by the slot type's prototype into the slot.
void borrow_slot(MEMBER_TABLE* table, int index, MEMBER_LIST* list, TREE_NODE* slot_type) {
    table->slots()[index].list = list;
    table->slots()[index].type = slot_type;
    table->mark_borrowed(index);
}

}  // namespace

void pass_check_type_bodies(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) {
        if (!is_type_name_node(node)) continue;
        TYPE_BODY_VISITS visited;
        node->recursive_type = check_type_body(node, visited);
    }
}

bool check_type_body(TREE_NODE* type, TYPE_BODY_VISITS& visited) {
    if (visited.first == type) return true;
    if (!visited.seen.insert(type).second) return false;
    if (visited.first == nullptr) visited.first = type;
    ANALYSIS_DEPTH depth(type);
    if (type->type_list() == nullptr) return false;
    for (TREE_NODE* listed_type : *type->type_list()) {
        NODE_LIST declarations;
        member_declarations(last_sequence_element(listed_type), type, declarations);
        for (TREE_NODE* declaration : declarations) {
            TREE_NODE* member_type = declaration->left;
            if (is_builtin_type_name(member_type) || member_type->definition == nullptr) continue;
            if (check_type_body(member_type->definition, visited)) return true;
        }
    }
    return false;
}

void pass_build_type_members(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) {
        if (is_type_name_node(node)) build_type_members(node);
    }
}

/*
 * Each slot of a basic type gets the members made from that type's own
 * declarations. Where those come out the same every time (see
 * `first_slot_fixed`), the slot borrows the list of the basic type's
 * prototype instead of making it again: prototypes are only read and copied
 * from, so the sharing cannot be seen, and a chain of n types then makes n
 * member lists, not n * n / 2.
 */
void build_type_members(TREE_NODE* type) {
    ANALYSIS_DEPTH depth(type);
    BUILD_IN_PROGRESS in_progress(type);
    NODE_LIST& types = *type->type_list();
    // The prototype is made first and owns its table from the
    // start, so that a refused declaration leaves nothing unowned.
    OBJECT* prototype = make_prototype(type);
    INSTANCE_HEADER* header = prototype->data.instance;
    header->type = type;
    header->members = new_member_table(types.count);
    int index = 0;
    for (NODE_LIST_CELL* cell = types.head; cell != nullptr; cell = cell->next, index++) {
        TREE_NODE* slot_type = cell->node;
        if (slot_type != type && prototype_instance(slot_type) == nullptr) build_type_members(slot_type);
        MEMBER_LIST* lent = slot_type != type ? lendable_list(slot_type) : nullptr;
        if (lent != nullptr) {
            borrow_slot(header->members, index, lent, slot_type);
            continue;
        }
        bool fixed = fill_slot(header->members->slots()[index], slot_type);
        if (index == 0) header->members->first_slot_fixed = fixed;
    }
}
