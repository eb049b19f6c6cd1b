#include "front/block_variables.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "front/clear_statics.h"
#include "front/front_services.h"
#include "front/scope_data.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object_message.h"
#include "object/type_id.h"

namespace {

// The declaration that a block variable's name belongs to: a blank-operator
// declaration, or a parameter declaration ":$" of a routine head.
TREE_NODE* declaration_of(TREE_NODE* name) {
    for (TREE_NODE* node = name; node != nullptr; node = node->parent) {
        if (node->has_op(' ')) return node;
        if (node->has_op(':', '$') && node->routine_head) return node;
    }
    return nullptr;
}

bool is_type_word(const char* text) {
    static const char* const words[] = {"bigtype", "smalltype", "func", "proc"};
    for (const char* word : words) {
        if (std::strcmp(text, word) == 0) return true;
    }
    return false;
}

std::string shown_name(const char* text) {
    std::string shown;
    for (const char* p = text ? text : ""; *p != 0; ++p) {
        if (*p == MODULE_SEPARATOR)
            shown += "::";
        else
            shown += *p;
    }
    return shown;
}

// The letter of a variable declared with a built-in type name, by name.
// Every routine call allocates its variables: one lookup here replaces the
// comparisons with each reserved name.
using BUILTIN_LETTERS = std::unordered_map<std::string_view, TYPE_LETTER>;

BUILTIN_LETTERS& builtin_letters() {
    static BUILTIN_LETTERS letters;
    return letters;
}

void enter_builtin_letter(const char* text) {
    if (is_type_word(text)) return;
    TREE_NODE name(text, nullptr, -1, 0, 0);
    builtin_letters().emplace(text, name.type_keyword_letter());
}

// Whether the node names a built-in type that a variable can have (not a
// type word such as "func"), with that type's letter.
bool builtin_variable_letter(const TREE_NODE* type_node, TYPE_LETTER& letter) {
    static const bool filled = (for_each_reserved_type_text(enter_builtin_letter), true);
    (void)filled;
    if (type_node->text == nullptr || !type_node->is_plain_name()) return false;
    auto found = builtin_letters().find(std::string_view(type_node->text));
    if (found == builtin_letters().end()) return false;
    letter = found->second;
    return true;
}

VARIABLE_PLAN plan_of(TREE_NODE* name) {
    TREE_NODE* declaration = declaration_of(name);
    TREE_NODE* type_node = declaration ? declaration->left : nullptr;
    VARIABLE_PLAN plan{name, type_node, nullptr, TYPE_LETTER::NONE};
    if (type_node != nullptr && type_node->definition != nullptr)
        plan.type_definition = type_node->definition;
    else if (type_node != nullptr)
        (void)builtin_variable_letter(type_node, plan.letter);
    return plan;
}

// The body's allocation plan; null for a node that is no body.
const std::vector<VARIABLE_PLAN>* variable_plan(TREE_NODE* body) {
    if (body == nullptr || body->scope == nullptr) return nullptr;
    SCOPE_DATA& scope = *body->scope;
    if (!scope.plan_made) {
        scope.variable_plan.clear();
        for (const auto& entry : scope.block_variables) scope.variable_plan.push_back(plan_of(entry.value));
        scope.plan_made = true;
    }
    return &scope.variable_plan;
}

void allocate_one(TREE_NODE* body, const VARIABLE_PLAN& plan) {
    OBJECT* object;
    if (plan.type_definition != nullptr) {
        object = push_variable_object(plan.name, TYPE_LETTER::INSTANCE);
        give_prototype_members(object, plan.type_definition);
    } else if (plan.letter != TYPE_LETTER::NONE) {
        object = push_variable_object(plan.name, plan.letter);
    } else {
        std::string type_name = shown_name(plan.type_node ? plan.type_node->text : "");
        raise_error(body, ROUTINE_KIND::NONE, nullptr, object_message_format("dattypnicall", type_name.c_str()),
                    ERROR_KIND::SYSTEM);
    }
    object->scope_variable = 1;
}

}  // namespace

OBJECT* prototype_instance(TREE_NODE* type_definition) {
    if (type_definition == nullptr || type_definition->object_stack == nullptr) return nullptr;
    return &type_definition->object_stack->object;
}

namespace {

// Frames of int variables whose objects died with nothing linking to them,
// renewed and kept for the next int variable: every call of a routine with
// int parameters would otherwise free its frames and allocate them again.
// The list is short enough that a deep recursion leaves little behind.
// Under the address sanitizer none are kept, as the small-record pool keeps
// none, so that a use of a dead variable is still caught.
struct SPARE_INT_FRAMES {
#ifdef ZELNO_POOL_OFF
    static constexpr int limit = 0;
#else
    static constexpr int limit = 256;
#endif
    OBJECT_FRAME* first = nullptr;
    int count = 0;
};

SPARE_INT_FRAMES spare_int_frames;

void drop_frame(OBJECT_FRAME* frame) {
    if (spare_int_frames.count < SPARE_INT_FRAMES::limit && frame->object.renew_as_fresh_int()) {
        frame->next = spare_int_frames.first;
        spare_int_frames.first = frame;
        spare_int_frames.count++;
        return;
    }
    delete frame;
}

}  // namespace

OBJECT* push_variable_object(TREE_NODE* declaration, TYPE_LETTER letter) {
    OBJECT_FRAME* frame = spare_int_frames.first;
    if (letter == TYPE_LETTER::INT && frame != nullptr) {
        spare_int_frames.first = frame->next;
        spare_int_frames.count--;
        frame->next = declaration->object_stack;
    } else {
        frame = new OBJECT_FRAME(letter, declaration->object_stack);
    }
    declaration->object_stack = frame;
    return &frame->object;
}

void pop_variable_objects(TREE_NODE* declaration, bool one_only) {
    while (declaration->object_stack != nullptr) {
        OBJECT_FRAME* top = declaration->object_stack;
        declaration->object_stack = top->next;
        drop_frame(top);
        if (one_only) return;
    }
}

void block_variables_clear_statics() {
    while (OBJECT_FRAME* frame = spare_int_frames.first) {
        spare_int_frames.first = frame->next;
        delete frame;
    }
    spare_int_frames.count = 0;
}

OBJECT* current_variable_object(TREE_NODE* name) {
    TREE_NODE* declaration = name->definition;
    if (declaration == nullptr || declaration->object_stack == nullptr) return nullptr;
    return &declaration->object_stack->object;
}

void allocate_block_variables(TREE_NODE* body) {
    const std::vector<VARIABLE_PLAN>* plan = variable_plan(body);
    if (plan == nullptr) return;
    std::size_t pushed = 0;
    try {
        for (; pushed < plan->size(); ++pushed) allocate_one(body, (*plan)[pushed]);
    } catch (...) {
        while (pushed > 0) pop_variable_objects((*plan)[--pushed].name, true);
        throw;
    }
}

void release_block_variables(TREE_NODE* body) {
    const std::vector<VARIABLE_PLAN>* plan = variable_plan(body);
    if (plan == nullptr) return;
    for (std::size_t index = plan->size(); index > 0; --index) {
        TREE_NODE* name = (*plan)[index - 1].name;
        if (name->object_stack != nullptr) pop_variable_objects(name, true);
    }
}

bool symbol_table_reaches(TREE_NODE* body, OBJECT* object) {
    const std::vector<VARIABLE_PLAN>* plan = variable_plan(body);
    if (plan == nullptr)
        raise_error(body, ROUTINE_KIND::NONE, nullptr, object_message("intfehnosymtab"), ERROR_KIND::SYSTEM);
    for (const VARIABLE_PLAN& variable : *plan) {
        TREE_NODE* name = variable.name;
        if (name->object_stack != nullptr && object_reaches(&name->object_stack->object, object)) return true;
    }
    return false;
}

void give_prototype_members(OBJECT* instance, TREE_NODE* type_definition) {
    OBJECT* prototype = prototype_instance(type_definition);
    INSTANCE_HEADER* header = instance->data.instance;
    header->type = type_definition;
    if (prototype == nullptr || prototype->data.instance->members == nullptr) return;
    header->members = new MEMBER_TABLE;
    copy_member_table(header->members, prototype->data.instance->members);
    header->type = prototype->data.instance->type;
}

void init_instance_from_prototype(OBJECT* target, OBJECT* source) {
    give_prototype_members(target, source->data.instance->type);
}

REFUSABLE<OBJECT*> access_attribute(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                    TREE_NODE* known_declaration) {
    object = object->follow_one_link();
    if (lower_letter(object->type) != TYPE_LETTER::INSTANCE)
        return {nullptr, object_message_format("zugattobjeintypnichmoe", name, type_name_of(object, 0))};
    if (!object->is_defined()) return {nullptr, object_message("insnicdef")};
    MEMBER_TABLE* table = object->data.instance->members;
    for (int slot = 0; slot < table->slot_count; ++slot) {
        TREE_NODE* slot_type = table->slots[slot].type;
        if (basic_type != nullptr && slot_type != basic_type) continue;
        TREE_NODE* declaration = basic_type != nullptr && known_declaration != nullptr
                                     ? known_declaration
                                     : scope_variable(last_sequence_element(slot_type), name);
        if (declaration == nullptr) continue;
        MEMBER_LIST* list = table->slots[slot].list;
        int index = declaration->member_index;
        if (list == nullptr || index < 0 || index >= list->count) continue;
        return {list->members[index], nullptr};
    }
    std::string type_name = type_display_name(context, object->data.instance->type);
    if (basic_type == nullptr) return {nullptr, object_message_format("dattyphatkeimem", type_name.c_str(), name)};
    std::string basic_name = type_display_name(context, basic_type);
    return {nullptr, object_message_format("dattyphatkeibasdattypmem", type_name.c_str(), basic_name.c_str(), name)};
}
