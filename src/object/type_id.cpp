#include "object/type_id.h"

#include <cstring>
#include <string>

#include "exec/current_statement.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"

namespace {

struct TYPE_NAME {
    const char* name;
    char letter;
};

// In the order in which names are compared.
const TYPE_NAME type_names[] = {
    {"bool", 'b'},  {"int", 'i'},   {"real", 'r'},  {"char", 'c'},   {"str", 's'},
    {"file", 'f'},  {"dir", 'd'},   {"any", 'v'},   {"list", 'l'},   {"args", 'y'},
    {"hash", 'h'},  {"array", 'a'}, {"array2", 'z'}, {"set", 'm'},   {"code", 'x'},
    {"oper", 'o'},  {"error", 'e'}, {"sys", 'n'},   {"graph", 'g'},  {"any2", 'u'},
};

std::string name_buffers[2];

// Module separators (the byte 0x1B) shown as "::".
void show_module_separators(std::string& text) {
    std::string shown;
    for (char ch : text) {
        if (ch == MODULE_SEPARATOR)
            shown += "::";
        else shown += ch;
    }
    text.swap(shown);
}

}  // namespace

char type_letter_of_name(const char* name) {
    for (const TYPE_NAME& entry : type_names) {
        if (std::strcmp(entry.name, name) == 0) return entry.letter;
    }
    return 'k';
}

const char* type_name_of_letter(char letter) {
    for (const TYPE_NAME& entry : type_names) {
        if (entry.letter == letter) return entry.name;
    }
    return nullptr;
}

TYPE_ID type_id_of(const OBJECT* object, bool held) {
    while (is_link_letter(object->type)) object = object->data.target;
    char c = object->type;
    if (is_upper_letter(c)) c = held ? lower_letter(c) : 'v';
    TYPE_ID result;
    result.builtin = true;
    result.id.builtin_name = "?";
    if (c == 'k') {
        TREE_NODE* definition = object->data.instance ? object->data.instance->type : nullptr;
        if (definition != nullptr) {
            result.builtin = false;
            result.id.definition = definition;
        }
        return result;
    }
    if (const char* name = type_name_of_letter(c)) result.id.builtin_name = name;
    return result;
}

const char* TYPE_ID::name(int selector) const {
    std::string& buffer = name_buffers[selector ? 1 : 0];
    if (builtin) {
        buffer = id.builtin_name ? id.builtin_name : "";
        return buffer.c_str();
    }
    buffer = type_display_name(current_statement, id.definition);
    return buffer.c_str();
}

std::string type_display_name(TREE_NODE* from, TREE_NODE* definition) {
    std::string name = scope_path_name(from, definition);
    if (name.empty() && definition->text != nullptr) name = definition->text;
    show_module_separators(name);
    return name;
}

bool TYPE_ID::operator==(const TYPE_ID& other) const {
    if (builtin != other.builtin) return false;
    if (builtin) return std::strcmp(id.builtin_name, other.id.builtin_name) == 0;
    return id.definition == other.id.definition;
}

bool same_type(const OBJECT* a, const OBJECT* b) {
    while (is_link_letter(a->type)) a = a->data.target;
    while (is_link_letter(b->type)) b = b->data.target;
    char x = lower_letter(a->type);
    char y = lower_letter(b->type);
    // Built-in types are equal exactly when their letters are: only
    // instances need their ids.
    if (x != 'k' && y != 'k') return x == y;
    return type_id_of(a, true) == type_id_of(b, true);
}

const char* type_name_of(const OBJECT* object, int selector) {
    return type_id_of(object, true).name(selector);
}

void type_id_clear_statics() {
    for (std::string& buffer : name_buffers) std::string().swap(buffer);
}
