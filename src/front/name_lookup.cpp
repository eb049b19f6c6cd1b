/*
 * Resolves names by walking outward from the place of use through the enclosing scope holders. An
 * ordinary scope answers from its own tables and from the files it needs, while a type body is
 * searched through the bodies of its type list, which the lookup builds on demand. The reverse
 * direction turns a type into the key or path under which a place sees it, and such a path can be
 * resolved back to the type. A plain failed search returns null; errors are raised for qualifiers
 * that do not fit.
 */
#include "front/name_lookup.h"

#include "front/analysis_error.h"
#include "front/needed_names.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"
#include "front/type_heads.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/signature.h"
#include "object/type_id.h"

namespace {

bool has_qualifier(const TYPE_ID* qualifier) { return qualifier != nullptr && qualifier->id.definition != nullptr; }

// Whether a type-list entry agrees with the qualifier: every entry without
// one, only that type with a user type, none with a built-in type.
bool agrees(TREE_NODE* entry, const TYPE_ID* qualifier) {
    if (!has_qualifier(qualifier)) return true;
    if (qualifier->builtin) return false;
    return qualifier->id.definition == entry;
}

TREE_NODE* find_node(HASH_TABLE<STRING, TREE_NODE*>& table, const STRING& key) {
    TREE_NODE** value = table.find(key);
    return value == nullptr ? nullptr : *value;
}

// The first routine of the table that accepts the call, and for the root
// of an included file the one that its filled table would have answered.
TREE_NODE* find_routine(SCOPE_DATA* scope, bool procedure, const STRING& key) {
    HASH_TABLE<STRING, TREE_NODE*>& table = procedure ? scope->procedures : scope->functions;
    STRING found = table.entry_count() == 0 ? STRING() : match_signature(table, key, true);
    TREE_NODE* own = found.empty() ? nullptr : find_node(table, found);
    // A scope without a file number has no needed files to weigh, so its own match stands.
    return scope->needed_file < 0 ? own : choose_routine(scope, procedure, key, found, own);
}

// The key of the first entry of the table whose value is the type.
bool key_of(HASH_TABLE<STRING, TREE_NODE*>& table, TREE_NODE* type, STRING& key) {
    for (const auto& entry : table) {
        if (entry.value == type) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// Builds the type list on demand, as the name lookup of a type body needs it.
NODE_LIST& type_list_of(TREE_NODE* type) {
    if (type->type_list() == nullptr) analyse_type_head(type, true);
    return *type->type_list();
}

}  // namespace

// For example, the bytes m, 0x1B, f become m::f; a null text gives an empty string.
STRING shown_name(const char* text) {
    STRING shown;
    if (text == nullptr) return shown;
    for (const char* c = text; *c != 0; c++) {
        if (*c == MODULE_SEPARATOR) {
            shown.append("::");
        } else {
            shown.append_char(*c);
        }
    }
    return shown;
}

TREE_NODE* lookup_in_scope(SCOPE_DATA* scope, const STRING& name, DEFINITION_KIND kind) {
    switch (kind) {
    case DEFINITION_KIND::VARIABLE: return visible_variable(scope, name);
    case DEFINITION_KIND::PROCEDURE: return find_routine(scope, true, name);
    case DEFINITION_KIND::FUNCTION: return find_routine(scope, false, name);
    default: return visible_type(scope, name);
    }
}

TREE_NODE* lookup_in_basic_types(TREE_NODE* type_body, const STRING& name, DEFINITION_KIND kind,
                                 const TYPE_ID* qualifier, bool* matched) {
    if (matched != nullptr) *matched = false;
    TREE_NODE* type = type_name_of_body(type_body);
    for (TREE_NODE* listed_type : type_list_of(type)) {
        if (!agrees(listed_type, qualifier)) continue;
        // Set before the body is looked at, so a listed type without a body still counts as
        // matching the qualifier and the caller reports no misfit.
        if (matched != nullptr) *matched = true;
        TREE_NODE* body = last_sequence_element(listed_type);
        if (body == nullptr || body->scope() == nullptr) continue;
        if (TREE_NODE* found = lookup_in_scope(body->scope(), name, kind)) return found;
    }
    return nullptr;
}

TREE_NODE* lookup_definition(TREE_NODE* start, const STRING& name, DEFINITION_KIND kind, const TYPE_ID* qualifier,
                             bool strict, TREE_NODE* error_node, bool* passed_type) {
    if (error_node == nullptr) error_node = start;
    bool qualified = has_qualifier(qualifier);
    for (TREE_NODE* node = start; node != nullptr; node = enclosing_scope_holder(node)) {
        SCOPE_DATA* scope = node->scope();
        if (scope == nullptr) continue;
        if (!scope->type_body) {
            if (TREE_NODE* found = lookup_in_scope(scope, name, kind)) return found;
            continue;
        }
        bool matched = false;
        if (TREE_NODE* found = lookup_in_basic_types(node, name, kind, qualifier, &matched)) return found;
        // Without a qualifier every entry agrees, and the list includes the type itself, so
        // reaching this point means that a qualifier was given; that is why it is dereferenced
        // unchecked.
        if (!matched) {
            TREE_NODE* owner = type_name_of_body(node);
            if (qualifier->builtin) {
                STRING qualifier_name(qualifier->name(0));
                raise_definition_error(error_node, ERROR_KIND::ANALYSIS, "typspedattypnicerl", qualifier_name.text(),
                                       shown_name(owner->text).text());
            }
            if (strict) {
                STRING qualifier_name(qualifier->name(0));
                raise_definition_error(error_node, ERROR_KIND::ANALYSIS, "fuedattypkeibasdattyp",
                                       shown_name(owner->text).text(), qualifier_name.text());
            }
            // A user type outside the list gives null without an error when the search is not
            // strict, and outer bodies are not tried.
            return nullptr;
        }
        // The qualifier was met but its type lacks the name, so outer scopes are not asked. A
        // strict search stops here even without a qualifier.
        if (strict || (qualified && !qualifier->builtin)) return nullptr;
        if (passed_type != nullptr) {
            *passed_type = true;
            continue;
        }
        if (kind == DEFINITION_KIND::PROCEDURE || kind == DEFINITION_KIND::FUNCTION) return nullptr;
    }
    return nullptr;
}

// Compares type nodes, not names, and asks a type body through its whole type list. The target of
// found_in is left untouched unless the type turns up in a type body, so callers set it to null
// beforehand.
STRING scope_type_name(TREE_NODE* start, TREE_NODE* type, TREE_NODE** found_in) {
    STRING key;
    for (TREE_NODE* node = start; node != nullptr; node = enclosing_scope_holder(node)) {
        SCOPE_DATA* scope = node->scope();
        if (scope == nullptr) continue;
        if (!scope->type_body) {
            if (key_of(scope->types, type, key) || needed_type_key(scope, type, key)) return key;
            continue;
        }
        TREE_NODE* owner = type_name_of_body(node);
        for (TREE_NODE* listed_type : type_list_of(owner)) {
            TREE_NODE* body = last_sequence_element(listed_type);
            if (body == nullptr || body->scope() == nullptr) continue;
            if (key_of(body->scope()->types, type, key)) {
                if (found_in != nullptr) *found_in = listed_type;
                return key;
            }
        }
    }
    return key;
}

// When a type B filed in the body of A is not visible from the start, the second search begins at
// B itself, finds A as the holder and recurses for A's own path, giving A:B. With A filed as m,
// 0x1B, A the outer part is shown as m::A and the result is m::A:B.
STRING scope_path_text(TREE_NODE* start, TREE_NODE* type) {
    STRING key = scope_type_name(start, type, nullptr);
    if (!key.empty()) return key;
    TREE_NODE* found_in = nullptr;
    key = scope_type_name(type, type, &found_in);
    if (found_in == nullptr) return key;
    STRING path = shown_name(scope_path_text(start, found_in).text());
    path.append(":");
    path.append_string(key);
    return path;
}

namespace {

// One part of a type path: the type it names inside `outer`, or from
// `start` outward for the first part.
TREE_NODE* lookup_path_part(TREE_NODE* start, TREE_NODE* outer, const STRING& part) {
    // An empty part comes from an empty path or from a single colon at its start or end, and names
    // no type.
    if (part.empty()) return nullptr;
    if (outer == nullptr) return lookup_definition(start, part, DEFINITION_KIND::TYPE, nullptr, false, start, nullptr);
    TREE_NODE* body = last_sequence_element(outer);
    return body != nullptr && body->scope() != nullptr ? lookup_in_scope(body->scope(), part, DEFINITION_KIND::TYPE)
                                                       : nullptr;
}

}  // namespace

// Traced for m::A:B: the pair at index 1 adds the separator byte to the first part, the single
// colon at index 4 ends that part and resolves it from the start, and the end of the text, reached
// because the loop includes the length, resolves B in the body of that type.
TREE_NODE* lookup_type_path(TREE_NODE* start, const STRING& path) {
    TREE_NODE* type = nullptr;
    STRING part;
    const char* text = path.text();
    int length = path.length();
    for (int i = 0; i <= length; i++) {
        if (i < length && text[i] == ':' && i + 1 < length && text[i + 1] == ':') {
            part.append_char(MODULE_SEPARATOR);
            i++;
        } else if (i < length && text[i] != ':') {
            part.append_char(text[i]);
        } else {
            type = lookup_path_part(start, type, part);
            if (type == nullptr) return nullptr;
            part = STRING();
        }
    }
    return type;
}

// Does not build the type list: a type whose head has not been analysed yet gives false, even for
// itself.
bool is_basic_type_of(TREE_NODE* type, TREE_NODE* other) {
    return type->type_list() != nullptr && node_list_contains(*type->type_list(), other);
}

// Nesting is looked at one level deep: types filed directly in the body of a listed type count,
// types filed only deeper do not.
bool has_basic_or_nested_type(TREE_NODE* type, TREE_NODE* other) {
    if (type->type_list() == nullptr) return false;
    for (TREE_NODE* listed_type : *type->type_list()) {
        if (listed_type == other) return true;
        TREE_NODE* body = last_sequence_element(listed_type);
        if (body == nullptr || body->scope() == nullptr) continue;
        STRING key;
        if (key_of(body->scope()->types, other, key)) return true;
    }
    return false;
}

TREE_NODE* check_type_specification(TREE_NODE* node, const CALL_ARG& argument, const char* type_text) {
    // The raise must not return, since the object is dereferenced on the next line.
    if (argument.object == nullptr) raise_definition_error(node, ERROR_KIND::SYSTEM, "insexinic");
    OBJECT* object = argument.object->follow_alias_chain_then_reference();
    if (lower_letter(object->type) != TYPE_LETTER::INSTANCE) {
        STRING object_type(type_name_of(object, 0));
        raise_definition_error(node, ERROR_KIND::SYSTEM, "typspedattypnicerl", shown_name(type_text).text(),
                               object_type.text());
    }
    TREE_NODE* type = object->data.instance->type;
    STRING text(type_text);
    bool has_module = false;
    for (const char* c = type_text; *c != 0; c++) has_module = has_module || *c == MODULE_SEPARATOR;
    // A name with a module separator is resolved from the access, because module names belong to
    // the file that includes the module; a plain name is resolved from the object's type outward.
    TREE_NODE* found =
        lookup_definition(has_module ? node : type, text, DEFINITION_KIND::TYPE, nullptr, false, node, nullptr);
    if (found == nullptr) {
        raise_definition_error(node, ERROR_KIND::ANALYSIS, "unbdattypxxxbeityp", shown_name(type_text).text(),
                               shown_name(type->text).text());
    }
    if (!is_basic_type_of(type, found)) {
        raise_definition_error(node, ERROR_KIND::ANALYSIS, "fuedattypkeibasdattyp", shown_name(type->text).text(),
                               shown_name(type_text).text());
    }
    return found;
}
