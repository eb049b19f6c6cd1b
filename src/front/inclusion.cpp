#include "front/inclusion.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/program_globals.h"
#include "front/analysis_depth.h"
#include "front/display.h"
#include "front/needed_files.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/signature.h"
#include "object/type_id.h"

namespace {

using TABLE = HASH_TABLE<STRING, TREE_NODE*>;

bool is_need_statement(const TREE_NODE* node) {
    return node->has_op(' ') && node->left != nullptr && node->left->is_plain_name() &&
           std::strcmp(node->left->text, "need") == 0 && node->right != nullptr;
}

bool is_module_item(const TREE_NODE* item) {
    return item->inclusion_kind == 0 && item->text != nullptr && item->is_call();
}

bool is_string_literal(const TREE_NODE* node) { return node->text != nullptr && node->has_op('"'); }

// Raises an error of inclusion at the node: the message text alone.
[[noreturn]] void inclusion_error(TREE_NODE* node, const char* text, ERROR_KIND kind) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, text, kind);
}

[[noreturn]] void inclusion_error_named(TREE_NODE* node, MESSAGE_KEY key, const STRING& name, ERROR_KIND kind) {
    STRING text(0, message_text(key), name.text());
    inclusion_error(node, text.text(), kind);
}

// One element of a `need` statement with the module prefix it is seen with.
struct NEED_ELEMENT {
    TREE_NODE* element;
    STRING prefix;
};

// The elements of a `need` statement: module items give their arguments,
// every other item stands for itself.
void need_elements(TREE_NODE* statement, const STRING& prefix, std::vector<NEED_ELEMENT>& out) {
    NODE_LIST items(statement->right, ',');
    for (TREE_NODE* item : items) {
        if (!is_module_item(item) || item->left == nullptr) {
            out.push_back({item, prefix});
            continue;
        }
        STRING module_prefix(prefix);
        module_prefix.append(item->text);
        module_prefix.append_char(MODULE_SEPARATOR);
        NODE_LIST arguments(item->left, ',');
        for (TREE_NODE* argument : arguments) {
            out.push_back({argument, module_prefix});
        }
    }
}

// The file item an element stands for: a conditional element its right
// operand; null for a conditional item that was not taken.
TREE_NODE* file_item_of(TREE_NODE* element) {
    if (!element->has_op(':')) return element;
    TREE_NODE* file = element->right;
    return file == nullptr || file->inclusion_kind == 3 ? nullptr : file;
}

bool is_taken(TREE_NODE* element, APPLICATION_TYPES& application_types) {
    TREE_NODE* application = element->left;
    if (application_types.entry_count() == 0) {
        return application_name.equals(application->text, static_cast<int>(std::strlen(application->text)));
    }
    TREE_NODE* type = lookup_type_definition(element, STRING(application->text));
    return type != nullptr && application_types.contains(type);
}

// A file that a file needs (the node holding its tree), with the item that
// named it when a `need` of the file itself did (it places a cycle that no
// earlier `need` read).
struct NAMED_FILE {
    TREE_NODE* file;
    TREE_NODE* item;
};
using NAMED_FILES = std::vector<NAMED_FILE>;

/*
 * What the closing of needed files remembers during one call of the
 * inclusion from the analysis (one analysis run):
 *   done_version  the version at which a processing of the file completed;
 *                 processing it again before anything changed is a no-op
 *   closed        its needed list already holds what its members need in
 *                 turn (every list merged into it was closed), so merging
 *                 a member's list after it adds nothing
 * The version changes with every analysis run and, in a run that takes
 * conditional items, with every file read: a file read there can bring
 * conditional items that a later processing takes. In a run that takes no
 * conditional item a processing that completed stays a no-op for the run.
 */
struct CLOSING_STATE {
    long done_version = -1;
    bool closed = false;
};

struct CLOSING {
    int nesting = 0;
    long version = 0;
    std::unordered_map<const TREE_NODE*, CLOSING_STATE> files;
    std::unordered_set<const TREE_NODE*> in_progress;
    // A file was processed again while its processing was still running
    // (inclusion in a cycle, which ends in an error): lists may then be
    // partial, so none counts as closed any more.
    bool reentered = false;
};

CLOSING closing;

// Counts the nesting of process_need, so that the outermost call starts a
// new version; undone on every exit.
struct CLOSING_LEVEL {
    CLOSING_LEVEL() {
        if (closing.nesting++ == 0) {
            closing.version++;
            closing.files.clear();
            closing.in_progress.clear();
            closing.reentered = false;
        }
    }
    ~CLOSING_LEVEL() {
        if (--closing.nesting == 0) {
            closing.files.clear();
            closing.in_progress.clear();
        }
    }
    CLOSING_LEVEL(const CLOSING_LEVEL&) = delete;
    CLOSING_LEVEL& operator=(const CLOSING_LEVEL&) = delete;
};

// Reads, parses and hangs the file of a file item into the tree.
void read_included_file(TREE_NODE* statement, TREE_NODE* element, const STRING& name, int& next_file_index,
                        FILE_TREES& file_trees) {
    STRING path = find_include_file(name);
    if (path.empty()) inclusion_error_named(element, "zuinkldatexinic", name, ERROR_KIND::ANALYSIS);
    file_names->at(next_file_index) = name;
    STRING_LIST lines;
    {
        FILE_DATA file(path.text());
        const char* error = nullptr;
        file.open("i", error);
        if (error != nullptr) inclusion_error(element, error, ERROR_KIND::ANALYSIS);
        file.read_lines(lines);
        file.close();
    }
    TREE_NODE* tree = parse_program(name.text(), std::move(lines), false);
    if (tree == nullptr) inclusion_error_named(element, "zuinkldatlee", name, ERROR_KIND::ANALYSIS);
    element->replace_by(tree);
    file_trees.at(name) = element;
    set_file_index(element, next_file_index);
    next_file_index++;
    element->parent = nullptr;
    element->inclusion_kind = 2;
    included_files->at(name) = statement;
}

// The node that holds the tree of the file of that name; null when none.
TREE_NODE* tree_of_name(FILE_TREES& file_trees, const STRING& name) {
    TREE_NODE** holder = file_trees.find(name);
    return holder == nullptr ? nullptr : *holder;
}

// Steps for one element of a `need` statement: the conditional test, the
// file-name test, and reading the file when no item read it before.
void handle_element(TREE_NODE* statement, TREE_NODE* element, NAMED_FILES& named, int& next_file_index,
                    FILE_TREES& file_trees, APPLICATION_TYPES& application_types, bool allowing) {
    if (element->inclusion_kind == 2) return;
    if (element->has_op(':')) {
        TREE_NODE* application = element->left;
        if (application == nullptr || !application->is_plain_name()) {
            inclusion_error(application != nullptr ? application : element, message_text("erwappdatbedink"),
                            ERROR_KIND::SYNTAX);
        }
        TREE_NODE* file = element->right;
        if (file == nullptr) inclusion_error(element, message_text("inkmusdatnamsei"), ERROR_KIND::SYNTAX);
        if (file->inclusion_kind == 2) return;
        if (!allowing || !is_taken(element, application_types)) {
            file->inclusion_kind = 3;
            return;
        }
        element = file;
    }
    if (!is_string_literal(element)) inclusion_error(element, message_text("inkmusdatnamsei"), ERROR_KIND::SYNTAX);
    STRING name(element->text);
    if (TREE_NODE* tree = tree_of_name(file_trees, name)) {
        named.push_back({tree, element});
        element->inclusion_kind = 1;
        return;
    }
    read_included_file(statement, element, name, next_file_index, file_trees);
    named.push_back({element, element});
    if (allowing) closing.version++;
}

void close_needed_files(TREE_NODE* root, NAMED_FILES& named, int& next_file_index, FILE_TREES& file_trees,
                        APPLICATION_TYPES& application_types, bool allowing);

}  // namespace

STRING find_include_file(const STRING& name) {
    if (is_regular_file(name.text())) return name;
    for (const STRING& dir : include_dirs) {
        STRING path(dir);
        path.append_char('/');
        path.append_string(name);
        if (is_regular_file(path.text())) return path;
    }
    return STRING();
}

void set_file_index(TREE_NODE* tree, int index) {
    NODE_LIST nodes;
    collect_all_nodes(tree, nodes);
    for (TREE_NODE* node : nodes) node->file_index = index;
}

/*
 * Only the file's own `need` statements (those carrying its file index) are
 * handled; the trees of files already hung into it are theirs to handle. In
 * a run that allows conditional items, a conditional item of a file hung in
 * here that was not taken before is looked at again, so that an included
 * file's conditional item is read in the run that takes it.
 */
void process_need(TREE_NODE* root, int& next_file_index, FILE_TREES& file_trees, APPLICATION_TYPES& application_types,
                  bool allowing) {
    CLOSING_LEVEL level;
    ANALYSIS_DEPTH depth(root);
    if (closing.files[root].done_version == closing.version) return;
    if (!closing.in_progress.insert(root).second) closing.reentered = true;
    if (root->needed_files == nullptr) {
        root->needed_files = new NEEDED_FILES;
        NODE_LIST statements(root, ';');
        for (TREE_NODE* statement : statements) {
            statement->top_level = true;
        }
    }
    NODE_LIST nodes;
    collect_all_nodes(root, nodes);
    NAMED_FILES named;
    std::vector<NEED_ELEMENT> elements;
    for (TREE_NODE* statement : nodes) {
        if (!is_need_statement(statement)) continue;
        bool own = statement->file_index == root->file_index;
        if (!own && !allowing) continue;
        if (own && !statement->top_level)
            inclusion_error(statement, message_text("inknurerlaussco"), ERROR_KIND::SYNTAX);
        NODE_LIST items(statement->right, ',');
        elements.clear();
        for (TREE_NODE* item : items) {
            if (!is_module_item(item)) {
                elements.push_back({item, STRING()});
                continue;
            }
            if (item->module_qualified) {
                STRING text(0, message_text("modopenicerlbei"), message_text("ink"));
                inclusion_error(item, text.text(), ERROR_KIND::SYNTAX);
            }
            if (item->left == nullptr) continue;
            NODE_LIST arguments(item->left, ',');
            for (TREE_NODE* argument : arguments) {
                elements.push_back({argument, STRING()});
            }
        }
        for (const NEED_ELEMENT& element : elements) {
            bool reconsidered = element.element->has_op(':') && element.element->right != nullptr &&
                                element.element->right->inclusion_kind == 3;
            if (!own && !reconsidered) continue;
            handle_element(statement, element.element, named, next_file_index, file_trees, application_types, allowing);
        }
    }
    nodes.clear();
    close_needed_files(root, named, next_file_index, file_trees, application_types, allowing);
    closing.files[root].done_version = closing.version;
    closing.in_progress.erase(root);
}

namespace {

/*
 * Level by level: each file of the level that the root does not know yet is
 * added to the root's list and processed, and its own list makes the next
 * level. A file that is already known, or already waiting in a level, adds
 * nothing when it comes again, and neither does the list of a file that a
 * closed list merged before brought in: everything it needs came with that
 * list. Files are processed, and cycles found, in the same order as when
 * every list is merged whole.
 */
void close_needed_files(TREE_NODE* root, NAMED_FILES& named, int& next_file_index, FILE_TREES& file_trees,
                        APPLICATION_TYPES& application_types, bool allowing) {
    NEEDED_FILES& needed = *root->needed_files;
    bool was_closed = needed.files.empty() || closing.files[root].closed;
    std::unordered_set<const TREE_NODE*> queued;
    std::unordered_set<const TREE_NODE*> covered;
    bool all_closed = true;
    NAMED_FILES level;
    level.swap(named);
    while (!level.empty()) {
        NAMED_FILES further;
        for (const NAMED_FILE& entry : level) {
            TREE_NODE* file = entry.file;
            if (file == root) {
                STRING own_name = file_name_of_node(root);
                TREE_NODE** reader = included_files->find(own_name);
                TREE_NODE* place = reader != nullptr ? *reader : entry.item != nullptr ? entry.item : root;
                inclusion_error_named(place, "zykinkdat", own_name, ERROR_KIND::ANALYSIS);
            }
            if (needed.contains(file)) continue;
            needed.add(file);
            process_need(file, next_file_index, file_trees, application_types, allowing);
            if (covered.count(file) != 0 || file->needed_files == nullptr) continue;
            bool closed = !allowing && !closing.reentered && closing.files[file].closed;
            if (!closed) all_closed = false;
            for (TREE_NODE* more : file->needed_files->files) {
                if (closed) covered.insert(more);
                if (needed.contains(more) || !queued.insert(more).second) continue;
                further.push_back({more, nullptr});
            }
        }
        level.swap(further);
    }
    closing.files[root].closed = was_closed && all_closed;
}

}  // namespace

void include_files_recursive(TREE_NODE* root, STRING_LIST& names, int& next_file_index, FILE_TREES& file_trees,
                             APPLICATION_TYPES& application_types, bool allowing) {
    CLOSING_LEVEL level;
    NAMED_FILES named;
    for (const STRING& name : names) {
        if (TREE_NODE* file = tree_of_name(file_trees, name)) named.push_back({file, nullptr});
    }
    if (root->needed_files == nullptr) root->needed_files = new NEEDED_FILES;
    close_needed_files(root, named, next_file_index, file_trees, application_types, allowing);
}

STRING file_name_of_tree(TREE_NODE* node, FILE_TREES& file_trees) {
    if (node->inclusion_kind == 1 && node->text != nullptr) return STRING(node->text);
    // An included root is filed under the name registered for its index;
    // only another node needs the walk of the whole table.
    if (node->inclusion_kind == 2 && node->file_index >= 0) {
        STRING name = file_name_of_index(node->file_index);
        if (tree_of_name(file_trees, name) == node) return name;
    }
    for (const auto& entry : file_trees) {
        if (entry.value == node) return entry.key;
    }
    return STRING();
}

// ---------------------------------------------------------------------------
// Declaring the definitions of included files.

namespace {

SCOPE_DATA& scope_of(TREE_NODE* root) {
    if (root->scope == nullptr) root->scope = new SCOPE_DATA;
    return *root->scope;
}

// Enters every entry of `from` into `into` under prefix + key. An entry
// that already holds the very same node arrived by another path of
// inclusion (a file needed by two files that one file needs) and is no
// clash; any other existing entry is reported through `clash`.
template <class CLASH, class KEY_OF>
void declare_table(TABLE& from, TABLE& into, const STRING& prefix, CLASH clash, KEY_OF stored_key) {
    for (const auto& [key, node] : from) {
        STRING qualified(prefix);
        qualified.append_string(key);
        if (TREE_NODE** existing = into.find(qualified)) {
            if (*existing == node) continue;
            clash(node, qualified, *existing);
        }
        into.at(stored_key(qualified)) = node;
    }
}

}  // namespace

void declare_definitions(TREE_NODE* tree, const STRING& prefix, TREE_NODE* declaring_root, bool types,
                         DECLARED_FILES& visited, FILE_TREES& file_trees) {
    NODE_LIST statements(tree, ';');
    std::vector<NEED_ELEMENT> elements;
    for (TREE_NODE* statement : statements) {
        if (is_need_statement(statement)) need_elements(statement, prefix, elements);
    }
    for (const NEED_ELEMENT& entry : elements) {
        TREE_NODE* element = file_item_of(entry.element);
        if (element == nullptr) continue;
        TREE_NODE* root = element;
        if (element->inclusion_kind != 2) {
            if (element->text == nullptr) continue;
            TREE_NODE** holder = file_trees.find(STRING(element->text));
            if (holder == nullptr) continue;
            root = *holder;
        }
        STRING visited_key(entry.prefix);
        visited_key.append_string(file_name_of_tree(element, file_trees));
        if (!visited.insert(std::string(visited_key.text(), visited_key.length())).second) continue;

        SCOPE_DATA& from = scope_of(root);
        SCOPE_DATA& into = scope_of(declaring_root);
        auto same_key = [](const STRING& key) { return key; };
        if (types) {
            declare_table(
                from.types, into.types, entry.prefix,
                [](TREE_NODE* node, const STRING& key, TREE_NODE* existing) {
                    STRING text(0, message_text("dattypschdefbei"), module_qualified_name(key.text(), 0),
                                position_text(existing).text());
                    inclusion_error(node, text.text(), ERROR_KIND::ANALYSIS);
                },
                same_key);
        } else {
            declare_table(
                from.variables, into.variables, entry.prefix,
                [](TREE_NODE* node, const STRING& key, TREE_NODE* existing) {
                    STRING text(0, message_text("varschdefbei"), module_qualified_name(key.text(), 0),
                                position_text(existing).text());
                    inclusion_error(node, text.text(), ERROR_KIND::ANALYSIS);
                },
                same_key);
            for (int procedures = 1; procedures >= 0; procedures--) {
                auto clash = [procedures](TREE_NODE* node, const STRING& key, TREE_NODE* existing) {
                    STRING position = position_text(existing);
                    STRING text(0, message_text("schdefbei"),
                                message_text(procedures ? MESSAGE_KEY("pro") : MESSAGE_KEY("fun")),
                                display_name("", key.text(), true), position.text());
                    inclusion_error(node, text.text(), ERROR_KIND::ANALYSIS);
                };
                auto rewritten = [root, declaring_root](const STRING& key) {
                    return signature_text(root, key, declaring_root);
                };
                declare_table(procedures ? from.procedures : from.functions,
                              procedures ? into.procedures : into.functions, entry.prefix, clash, rewritten);
            }
        }
        declare_definitions(root, entry.prefix, declaring_root, types, visited, file_trees);
    }
}

void declare_all_files(TREE_NODE* program_root, int last_file_index, bool types, FILE_TREES& file_trees) {
    for (int index = -1; index <= last_file_index; index++) {
        STRING name = index < 0 ? program_args->items[0] : file_names->at(index);
        TREE_NODE** holder = file_trees.find(name);
        TREE_NODE* tree = holder != nullptr ? *holder : index < 0 ? program_root : nullptr;
        if (tree == nullptr) continue;
        DECLARED_FILES visited;
        declare_definitions(tree, STRING(), tree, types, visited, file_trees);
    }
}

STRING signature_text(TREE_NODE* included_root, const STRING& key, TREE_NODE* declaring_root) {
    const char* k = key.text();
    int length = key.length();
    int separator = -1;
    for (int i = 0; i < length; i++) {
        if (k[i] == '\\') {
            i++;
        } else if (k[i] == SIGNATURE_SEPARATOR) {
            separator = i;
            break;
        }
    }
    if (separator < 0) return key;
    STRING result = key.substring(0, separator - 1);
    result.append_char(SIGNATURE_SEPARATOR);
    int start = separator + 1;
    bool any_type = false;
    for (int i = start; i < length; i++) {
        if (k[i] == '\\') {
            i++;
            continue;
        }
        if (k[i] != ';') continue;
        STRING type = key.substring(start, i - 1);
        TREE_NODE* definition = lookup_type_definition(included_root, type);
        STRING shown = definition != nullptr ? type_key_seen_from(declaring_root, definition) : STRING();
        result.append_string(shown.empty() ? type : shown);
        result.append_char(';');
        any_type = true;
        start = i + 1;
    }
    if (any_type) result.append_char(SIGNATURE_SEPARATOR);
    return result;
}

// ---------------------------------------------------------------------------
// Variables of included files.

/*
 * The statements are numbered and every node of a statement other than a
 * `need` carries its statement's number as visit mark while the root's
 * table is walked once; so each variable finds its statement without a walk
 * of the table per statement. Included files are gathered first, before any
 * mark is set, because gathering them walks their trees.
 */
void collect_included_variables(TREE_NODE* root, const STRING& prefix) {
    NODE_LIST statements(root, ';');
    int count = statements.count;
    std::vector<std::vector<NEED_ELEMENT>> included(count);
    int number = 0;
    for (NODE_LIST_CELL* cell = statements.head; cell != nullptr; cell = cell->next, number++) {
        if (!is_need_statement(cell->node)) continue;
        need_elements(cell->node, prefix, included[number]);
        for (const NEED_ELEMENT& entry : included[number]) {
            TREE_NODE* element = file_item_of(entry.element);
            if (element != nullptr && element->inclusion_kind == 2) collect_included_variables(element, entry.prefix);
        }
    }

    std::vector<std::vector<std::pair<STRING, TREE_NODE*>>> own(count);
    TABLE& table = scope_of(root).block_variables;
    {
        NODE_LIST marked;
        number = 0;
        for (NODE_LIST_CELL* cell = statements.head; cell != nullptr; cell = cell->next, number++) {
            if (is_need_statement(cell->node)) continue;
            NODE_LIST_CELL* before = marked.count == 0 ? nullptr : marked.tail;
            collect_all_nodes(cell->node, marked);
            NODE_LIST_CELL* start = before == nullptr ? marked.head : before->next;
            for (NODE_LIST_CELL* m = start; m != nullptr; m = m->next) m->node->visit_mark = number + 1;
        }
        for (const auto& [key, node] : table) {
            if (node == nullptr || node->visit_mark == 0) continue;
            STRING qualified(prefix);
            qualified.append_string(key);
            own[node->visit_mark - 1].emplace_back(qualified, node);
        }
        for (TREE_NODE* marked_node : marked) marked_node->visit_mark = 0;
    }

    TABLE gathered(nullptr, true);
    for (int i = 0; i < count; i++) {
        for (const NEED_ELEMENT& entry : included[i]) {
            TREE_NODE* element = file_item_of(entry.element);
            if (element == nullptr || element->inclusion_kind != 2) continue;
            TABLE& theirs = scope_of(element).block_variables;
            for (const auto& [key, node] : theirs) gathered.at(key) = node;
            theirs.clear();
        }
        for (const auto& [key, node] : own[i]) gathered.at(key) = node;
    }
    table.clear();
    for (const auto& [key, node] : gathered) table.at(key) = node;
}
