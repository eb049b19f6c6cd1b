#include "front/inclusion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/file_data.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/run_scoped.h"
#include "base/run_state.h"
#include "front/display.h"
#include "front/needed_names.h"
#include "front/chain_walk.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/signature.h"
#include "object/type_id.h"

namespace {

using TABLE = HASH_TABLE<STRING, TREE_NODE*>;

bool is_need_statement(const TREE_NODE* node) {
    return node->has_op(NODE_OP::BLANK) && node->left != nullptr && node->left->is_plain_name() &&
           std::strcmp(node->left->text, "need") == 0 && node->right != nullptr;
}

bool is_module_item(const TREE_NODE* item) {
    return item->inclusion_kind == INCLUSION_KIND::UNTOUCHED && item->text != nullptr && item->is_call();
}

bool is_string_literal(const TREE_NODE* node) { return node->text != nullptr && node->has_op(NODE_OP::STRING_LITERAL); }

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
    NODE_LIST items(statement->right, NODE_OP::COMMA);
    for (TREE_NODE* item : items) {
        if (!is_module_item(item) || item->left == nullptr) {
            out.push_back({item, prefix});
            continue;
        }
        STRING module_prefix(prefix);
        module_prefix.append(item->text);
        module_prefix.append_char(MODULE_SEPARATOR);
        NODE_LIST arguments(item->left, NODE_OP::COMMA);
        for (TREE_NODE* argument : arguments) {
            out.push_back({argument, module_prefix});
        }
    }
}

// The file item an element stands for: a conditional element its right
// operand; null for a conditional item that was not taken.
TREE_NODE* file_item_of(TREE_NODE* element) {
    if (!element->has_op(NODE_OP::COLON)) return element;
    TREE_NODE* file = element->right;
    return file == nullptr || file->inclusion_kind == INCLUSION_KIND::NOT_TAKEN ? nullptr : file;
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
 * The file trees table is looked up once per item and per file declared,
 * and its 97 buckets grow long with many files; so an index by name stands
 * beside it. The table only grows while files are read, and the inclusion
 * enters each new file into both; an entry that came in otherwise (the
 * program file's, or another table at the same place) shows in the count
 * or the serial, and the index is made anew.
 */
struct FILE_TREE_INDEX {
    uint64_t serial = 0;
    int count = -1;
    std::unordered_map<std::string, TREE_NODE*> by_name;
};

RUN_SCOPED<FILE_TREE_INDEX> file_tree_index;

std::string key_text(const STRING& name) { return std::string(name.text(), static_cast<std::size_t>(name.length())); }

FILE_TREE_INDEX& index_of(FILE_TREES& file_trees) {
    FILE_TREE_INDEX& index = file_tree_index;
    if (index.serial == file_trees.serial() && index.count == file_trees.entry_count()) return index;
    index.serial = file_trees.serial();
    index.count = file_trees.entry_count();
    index.by_name.clear();
    for (const auto& entry : file_trees) index.by_name.try_emplace(key_text(entry.key), entry.value);
    return index;
}

// The node that holds the tree of the file of that name; null when none.
TREE_NODE* tree_of_name(FILE_TREES& file_trees, const STRING& name) {
    FILE_TREE_INDEX& index = index_of(file_trees);
    auto place = index.by_name.find(key_text(name));
    return place == index.by_name.end() ? nullptr : place->second;
}

// Files the tree of a name that the table does not hold yet.
void enter_file_tree(FILE_TREES& file_trees, const STRING& name, TREE_NODE* tree) {
    FILE_TREE_INDEX& index = index_of(file_trees);
    file_trees.insert_absent(name) = tree;
    index.by_name.emplace(key_text(name), tree);
    index.count++;
}

// Reads, parses and hangs the file of a file item into the tree.
void read_included_file(TREE_NODE* statement, TREE_NODE* element, const STRING& name, int& next_file_index,
                        FILE_TREES& file_trees) {
    STRING path = find_include_file(name);
    if (path.empty()) inclusion_error_named(element, "zuinkldatexinic", name, ERROR_KIND::ANALYSIS);
    run.file_names->at(next_file_index) = name;
    STRING_LIST lines;
    {
        FILE_DATA file(path.text());
        if (const char* error = file.open("i")) inclusion_error(element, error, ERROR_KIND::ANALYSIS);
        file.read_lines(lines);
        file.close();
    }
    TREE_NODE* tree = parse_program(name.text(), std::move(lines), false);
    if (tree == nullptr) inclusion_error_named(element, "zuinkldatlee", name, ERROR_KIND::ANALYSIS);
    element->replace_by(tree);
    enter_file_tree(file_trees, name, element);
    set_file_index(element, next_file_index);
    next_file_index++;
    element->parent = nullptr;
    element->inclusion_kind = INCLUSION_KIND::INCLUDED;
    run.included_files->at(name) = statement;
}

// Steps for one element of a `need` statement: the conditional test, the
// file-name test, and reading the file when no item read it before.
void handle_element(TREE_NODE* statement, TREE_NODE* element, NAMED_FILES& named, int& next_file_index,
                    FILE_TREES& file_trees, APPLICATION_TYPES& application_types, bool allowing) {
    if (element->inclusion_kind == INCLUSION_KIND::INCLUDED) return;
    if (element->has_op(NODE_OP::COLON)) {
        TREE_NODE* application = element->left;
        if (application == nullptr || !application->is_plain_name()) {
            inclusion_error(application != nullptr ? application : element, message_text("erwappdatbedink"),
                            ERROR_KIND::SYNTAX);
        }
        TREE_NODE* file = element->right;
        if (file == nullptr) inclusion_error(element, message_text("inkmusdatnamsei"), ERROR_KIND::SYNTAX);
        if (file->inclusion_kind == INCLUSION_KIND::INCLUDED) return;
        if (!allowing || !is_taken(element, application_types)) {
            file->inclusion_kind = INCLUSION_KIND::NOT_TAKEN;
            return;
        }
        element = file;
    }
    if (!is_string_literal(element)) inclusion_error(element, message_text("inkmusdatnamsei"), ERROR_KIND::SYNTAX);
    STRING name(element->text);
    if (TREE_NODE* tree = tree_of_name(file_trees, name)) {
        named.push_back({tree, element});
        element->inclusion_kind = INCLUSION_KIND::READ_ELSEWHERE;
        return;
    }
    read_included_file(statement, element, name, next_file_index, file_trees);
    named.push_back({element, element});
}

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
    ALL_NODES nodes;
    collect_all_nodes(tree, nodes);
    for (TREE_NODE* node : nodes) node->file_index = index;
}

namespace {

// The `need` statements of a tree in post-order (left subtree, right
// subtree, node), without the trees of the files hung into it unless
// `whole_tree`: those carry another file index and are their own files' to
// handle. So each file's nodes are looked at once, however long the chain
// of files below it. Only the statements are listed: a file is mostly
// other nodes.
void collect_need_statements(TREE_NODE* root, bool whole_tree, std::vector<TREE_NODE*>& statements) {
    walk_post_order(
        root,
        [root, whole_tree](const TREE_NODE* child) { return whole_tree || child->file_index == root->file_index; },
        [&statements](TREE_NODE* node) {
            if (is_need_statement(node)) statements.push_back(node);
        });
}

/*
 * Handles the `need` statements of the file whose tree is `root` and lists
 * the files they name. Only the file's own statements (those carrying its
 * file index) are handled. With `whole_tree`, in a run that allows
 * conditional items, the statements of the files hung in here are walked
 * too, and a conditional item that was not taken before is looked at again,
 * so that an included file's conditional item is read in the run that
 * takes it.
 */
void handle_need_statements(TREE_NODE* root, bool whole_tree, NAMED_FILES& named, int& next_file_index,
                            FILE_TREES& file_trees, APPLICATION_TYPES& application_types, bool allowing) {
    if (!root->need_processed) {
        root->need_processed = true;
        for_each_operand(root, NODE_OP::SEQUENCE, [](TREE_NODE* statement) { statement->top_level = true; });
    }
    // Listed before any file is read: the trees read here are not walked.
    std::vector<TREE_NODE*> statements;
    collect_need_statements(root, whole_tree, statements);
    std::vector<NEED_ELEMENT> elements;
    for (TREE_NODE* statement : statements) {
        bool own = statement->file_index == root->file_index;
        if (!own && !allowing) continue;
        if (own && !statement->top_level)
            inclusion_error(statement, message_text("inknurerlaussco"), ERROR_KIND::SYNTAX);
        NODE_LIST items(statement->right, NODE_OP::COMMA);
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
            NODE_LIST arguments(item->left, NODE_OP::COMMA);
            for (TREE_NODE* argument : arguments) {
                elements.push_back({argument, STRING()});
            }
        }
        for (const NEED_ELEMENT& element : elements) {
            bool reconsidered = element.element->has_op(NODE_OP::COLON) && element.element->right != nullptr &&
                                element.element->right->inclusion_kind == INCLUSION_KIND::NOT_TAKEN;
            if (!own && !reconsidered) continue;
            handle_element(statement, element.element, named, next_file_index, file_trees, application_types, allowing);
        }
    }
}

// Refuses the inclusion of `file` in a cycle: at the statement that read
// it, else at the item that named it, else at the file itself.
[[noreturn]] void cyclic_inclusion(TREE_NODE* file, TREE_NODE* item) {
    STRING own_name = file_name_of_node(file);
    TREE_NODE** reader = run.included_files->find(own_name);
    TREE_NODE* place = reader != nullptr ? *reader : item != nullptr ? item : file;
    inclusion_error_named(place, "zykinkdat", own_name, ERROR_KIND::ANALYSIS);
}

// A file whose needed files are being processed: the files its statements
// named, and how many of them were taken up.
struct OPEN_FILE {
    TREE_NODE* file;
    NAMED_FILES named;
    std::size_t next = 0;
    bool in_cycle = false;  // it names a file that is still open
};

}  // namespace

/*
 * Depth first, with an explicit stack of open files so that a chain of
 * files of any length is read without recursion: a file's statements are
 * handled (reading every new file they name) before the files it names are
 * processed in turn, in the order named. A file that was processed before,
 * in this analysis run or an earlier one, adds nothing. A file naming a file
 * that is still open closes a cycle; the error names the file that closed
 * it, after its other files were processed, and a file naming itself at
 * once.
 */
void process_need(TREE_NODE* root, int& next_file_index, FILE_TREES& file_trees, APPLICATION_TYPES& application_types,
                  bool allowing) {
    std::vector<OPEN_FILE> open;
    std::unordered_set<const TREE_NODE*> open_files;
    auto open_file = [&](TREE_NODE* file, bool whole_tree) {
        open.push_back({file, NAMED_FILES()});
        open_files.insert(file);
        handle_need_statements(file, whole_tree, open.back().named, next_file_index, file_trees, application_types,
                               allowing);
    };
    open_file(root, allowing);
    while (!open.empty()) {
        OPEN_FILE& top = open.back();
        if (top.next < top.named.size()) {
            NAMED_FILE entry = top.named[top.next++];
            if (entry.file == top.file) cyclic_inclusion(top.file, entry.item);
            if (open_files.count(entry.file) != 0) {
                top.in_cycle = true;
            } else if (!entry.file->need_processed) {
                open_file(entry.file, false);
            }
            continue;
        }
        if (top.in_cycle) cyclic_inclusion(top.file, nullptr);
        open_files.erase(top.file);
        open.pop_back();
    }
}

STRING file_name_of_tree(TREE_NODE* node, FILE_TREES& file_trees) {
    if (node->inclusion_kind == INCLUSION_KIND::READ_ELSEWHERE && node->text != nullptr) return STRING(node->text);
    // An included root is filed under the name registered for its index;
    // only another node needs the walk of the whole table.
    if (node->inclusion_kind == INCLUSION_KIND::INCLUDED && node->file_index >= 0) {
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
    if (root->scope() == nullptr) root->set_scope(new SCOPE_DATA);
    return *root->scope();
}

/*
 * The keys of one table of the declaring file, kept beside it while the
 * files it needs are declared into it. A table has its fixed buckets however
 * many entries it holds, and the file at the head of a long chain of files
 * receives the definitions of every file below it: without the index the
 * clash test of each entry would scan a long bucket. Keys are held as byte
 * strings (a STRING holds no NUL, and std::string holds any byte).
 */
class KEY_INDEX {
public:
    explicit KEY_INDEX(TABLE& table) : table_(table) {}
    // The node that the table holds for the key; null when none.
    TREE_NODE* find(const STRING& key) {
        const auto& known = index();
        auto place = known.find(text_of(key));
        return place == known.end() ? nullptr : place->second;
    }
    // What the table's `at` does: the key maps to the node afterwards.
    void enter(const STRING& key, TREE_NODE* node) {
        auto [place, added] = index().try_emplace(text_of(key), node);
        if (added) {
            table_.insert_absent(key) = node;
        } else {
            place->second = node;
            table_.at(key) = node;
        }
    }

private:
    static std::string text_of(const STRING& key) { return std::string(key.text(), key.length()); }
    // Made at the first use, so that only the tables of the run's kind
    // are indexed.
    std::unordered_map<std::string, TREE_NODE*>& index() {
        if (!made_) {
            made_ = true;
            known_.reserve(static_cast<std::size_t>(table_.entry_count()));
            for (const auto& [key, node] : table_) known_.emplace(text_of(key), node);
        }
        return known_;
    }
    TABLE& table_;
    bool made_ = false;
    std::unordered_map<std::string, TREE_NODE*> known_;
};

/*
 * The entries of an included file's table in its iteration order, listed
 * once and kept while all files are declared: every file that sees the
 * included file takes its entries again, and a walk of a table passes all
 * its buckets, however few entries it holds. A list stays good while its
 * table holds as many entries as when it was made: tables only grow while
 * files are declared. The keys are those of the table's entries, which
 * never move.
 */
struct TABLE_ENTRIES {
    int count = -1;
    std::vector<std::pair<const STRING*, TREE_NODE*>> entries;
};
using ENTRY_LISTS = std::unordered_map<const TABLE*, TABLE_ENTRIES>;

const std::vector<std::pair<const STRING*, TREE_NODE*>>& entries_of(TABLE& table, ENTRY_LISTS& lists) {
    TABLE_ENTRIES& listed = lists[&table];
    if (listed.count != table.entry_count()) {
        listed.count = table.entry_count();
        listed.entries.clear();
        for (const auto& [key, node] : table) listed.entries.emplace_back(&key, node);
    }
    return listed.entries;
}

// Enters every entry of `from` into the indexed table under prefix + key.
// An entry that already holds the very same node arrived by another path of
// inclusion (a file needed by two files that one file needs) and is no
// clash; any other existing entry is reported through `clash`.
template <class CLASH, class KEY_OF>
void declare_table(TABLE& from, KEY_INDEX& into, const STRING& prefix, ENTRY_LISTS& lists, CLASH clash,
                   KEY_OF stored_key) {
    if (from.entry_count() == 0) return;
    for (const auto& [key, node] : entries_of(from, lists)) {
        STRING qualified(prefix);
        qualified.append_string(*key);
        if (TREE_NODE* existing = into.find(qualified)) {
            if (existing == node) continue;
            clash(node, qualified, existing);
        }
        into.enter(stored_key(qualified), node);
    }
}

// The indexed tables of the declaring file.
struct DECLARING_INDEXES {
    explicit DECLARING_INDEXES(SCOPE_DATA& into)
        : types(into.types), variables(into.variables), procedures(into.procedures), functions(into.functions) {}
    KEY_INDEX types;
    KEY_INDEX variables;
    KEY_INDEX procedures;
    KEY_INDEX functions;
};

}  // namespace

namespace {

// A file that a `need` statement of a tree brings in: the node holding its
// tree, the element that named it and the module prefix that the statement
// gives it, relative to the tree.
struct NEEDED_TREE {
    TREE_NODE* root;
    TREE_NODE* element;
    STRING prefix;
};

// The files each tree brings in, in the order of its `need` statements;
// listed once per tree while all files are declared, since every file that
// sees a tree walks its list again.
using NEEDED_TREES = std::unordered_map<const TREE_NODE*, std::vector<NEEDED_TREE>>;

// What is listed once while all files are declared.
struct DECLARING_LISTS {
    NEEDED_TREES needed;
    ENTRY_LISTS entries;
};

// The tree that an element of a `need` statement brought in; null when
// none (a conditional item not taken, an unknown name).
TREE_NODE* included_tree_of(TREE_NODE* element, FILE_TREES& file_trees) {
    if (element == nullptr || element->inclusion_kind == INCLUSION_KIND::INCLUDED) return element;
    if (element->text == nullptr) return nullptr;
    return tree_of_name(file_trees, STRING(element->text));
}

const std::vector<NEEDED_TREE>& needed_trees_of(TREE_NODE* tree, NEEDED_TREES& known, FILE_TREES& file_trees) {
    auto [place, added] = known.try_emplace(tree);
    if (!added) return place->second;
    NODE_LIST statements(tree, NODE_OP::SEQUENCE);
    std::vector<NEED_ELEMENT> elements;
    for (TREE_NODE* statement : statements) {
        if (is_need_statement(statement)) need_elements(statement, STRING(), elements);
    }
    for (NEED_ELEMENT& entry : elements) {
        TREE_NODE* element = file_item_of(entry.element);
        TREE_NODE* root = included_tree_of(element, file_trees);
        if (root != nullptr) place->second.push_back({root, element, std::move(entry.prefix)});
    }
    return place->second;
}

// What tells the files declared into one file apart: the prefix and the
// node holding the file's tree (one per file name). A STRING holds no NUL.
std::string declared_key(const STRING& prefix, const TREE_NODE* root) {
    std::string key(prefix.text(), prefix.length());
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&root), sizeof root);
    return key;
}

// Declares the definitions of the file `root` into `declaring_root`, whose
// tables `into` indexes, under the element's prefix.
void declare_file(TREE_NODE* root, const STRING& prefix, TREE_NODE* declaring_root, DECLARING_INDEXES& into,
                  ENTRY_LISTS& lists, bool types) {
    SCOPE_DATA& from = scope_of(root);
    auto same_key = [](const STRING& key) { return key; };
    // A type or variable name already known: the message names it with its
    // module path and the place of the first definition.
    auto name_clash = [](MESSAGE_KEY message) {
        return [message](TREE_NODE* node, const STRING& key, TREE_NODE* existing) {
            STRING text(0, message_text(message), module_qualified_name(key.text(), 0), position_text(existing).text());
            inclusion_error(node, text.text(), ERROR_KIND::ANALYSIS);
        };
    };
    if (types) {
        declare_table(from.types, into.types, prefix, lists, name_clash("dattypschdefbei"), same_key);
    } else {
        declare_table(from.variables, into.variables, prefix, lists, name_clash("varschdefbei"), same_key);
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
            declare_table(procedures ? from.procedures : from.functions, procedures ? into.procedures : into.functions,
                          prefix, lists, clash, rewritten);
        }
    }
}

/*
 * Depth first, in the order of the `need` statements: every file is
 * declared before the files it needs, each once per prefix. The open files
 * are kept on an explicit stack so that a chain of files of any length is
 * declared without recursion.
 */
void declare_needed_files(TREE_NODE* tree, const STRING& prefix, TREE_NODE* declaring_root, bool types,
                          DECLARED_FILES& visited, FILE_TREES& file_trees, DECLARING_LISTS& lists) {
    struct OPEN_TREE {
        const std::vector<NEEDED_TREE>* needed;
        std::size_t next;
        STRING prefix;
    };
    DECLARING_INDEXES into(scope_of(declaring_root));
    std::vector<OPEN_TREE> open;
    open.push_back({&needed_trees_of(tree, lists.needed, file_trees), 0, prefix});
    while (!open.empty()) {
        OPEN_TREE& top = open.back();
        if (top.next == top.needed->size()) {
            open.pop_back();
            continue;
        }
        const NEEDED_TREE& file = (*top.needed)[top.next++];
        STRING file_prefix(top.prefix);
        file_prefix.append_string(file.prefix);
        if (!visited.insert(declared_key(file_prefix, file.root)).second) continue;
        declare_file(file.root, file_prefix, declaring_root, into, lists.entries, types);
        open.push_back({&needed_trees_of(file.root, lists.needed, file_trees), 0, file_prefix});
    }
}

}  // namespace

void declare_definitions(TREE_NODE* tree, const STRING& prefix, TREE_NODE* declaring_root, bool types,
                         DECLARED_FILES& visited, FILE_TREES& file_trees) {
    DECLARING_LISTS lists;
    declare_needed_files(tree, prefix, declaring_root, types, visited, file_trees, lists);
}

namespace {

// The trees of the program file and the included files, in index order.
std::vector<TREE_NODE*> file_trees_in_order(TREE_NODE* program_root, int last_file_index, FILE_TREES& file_trees) {
    std::vector<TREE_NODE*> trees;
    for (int index = -1; index <= last_file_index; index++) {
        STRING name = index < 0 ? run.program_args->items[0] : run.file_names->at(index);
        TREE_NODE* tree = tree_of_name(file_trees, name);
        if (tree == nullptr && index < 0) tree = program_root;
        if (tree != nullptr) trees.push_back(tree);
    }
    return trees;
}

bool any_module_item(const std::vector<TREE_NODE*>& trees, FILE_TREES& file_trees, DECLARING_LISTS& lists) {
    for (TREE_NODE* tree : trees) {
        for (const NEEDED_TREE& needed : needed_trees_of(tree, lists.needed, file_trees)) {
            if (!needed.prefix.empty()) return true;
        }
    }
    return false;
}

// Registers every file and what it needs with the shared names, and
// indexes their own tables of the kind.
void share_needed_names(const std::vector<TREE_NODE*>& trees, bool types, FILE_TREES& file_trees,
                        DECLARING_LISTS& lists) {
    for (TREE_NODE* tree : trees) register_needed_file(tree);
    for (TREE_NODE* tree : trees) {
        int needing = register_needed_file(tree);
        for (const NEEDED_TREE& needed : needed_trees_of(tree, lists.needed, file_trees)) {
            register_needed_edge(needing, register_needed_file(needed.root));
        }
    }
    index_needed_names(types);
}

}  // namespace

/*
 * Without module items, only the program file's tables are filled; every
 * other file sees the files it needs through the shared names. With them
 * (or with the fast paths off) every file's tables are filled.
 */
void declare_all_files(TREE_NODE* program_root, int last_file_index, bool types, FILE_TREES& file_trees) {
    DECLARING_LISTS lists;
    std::vector<TREE_NODE*> trees = file_trees_in_order(program_root, last_file_index, file_trees);
    forget_needed_names();
    bool shared = fast_paths_on && !any_module_item(trees, file_trees, lists);
    if (shared) share_needed_names(trees, types, file_trees, lists);
    for (TREE_NODE* tree : trees) {
        DECLARED_FILES visited;
        declare_needed_files(tree, STRING(), tree, types, visited, file_trees, lists);
        if (shared) break;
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

namespace {

// The elements of one `need` statement, and the statement's number among
// the file's statements, from 0.
struct NEED_STATEMENT {
    int number;
    std::vector<NEED_ELEMENT> elements;
};

// One file whose variables are gathered: its `need` statements in order.
// Only those are listed: a file of a million statements has few.
struct GATHERING {
    TREE_NODE* root;
    STRING prefix;
    std::vector<NEED_STATEMENT> included;
    bool listed = false;
};

// Lists the elements of the file's `need` statements, statement by
// statement, and appends the trees read there, in order.
void list_included(GATHERING& file, std::vector<NEED_ELEMENT>& read_here) {
    int number = 0;
    for_each_operand(file.root, NODE_OP::SEQUENCE, [&file, &read_here, &number](TREE_NODE* statement) {
        number++;
        if (!is_need_statement(statement)) return;
        file.included.push_back({number - 1, {}});
        need_elements(statement, file.prefix, file.included.back().elements);
        for (const NEED_ELEMENT& entry : file.included.back().elements) {
            TREE_NODE* element = file_item_of(entry.element);
            if (element != nullptr && element->inclusion_kind == INCLUSION_KIND::INCLUDED)
                read_here.push_back({element, entry.prefix});
        }
    });
}

// The statements of a file by their nodes: the number of each, from 1, and
// 0 for a `need`. Sorted by node, so that a variable's statement is found
// by searching its ancestors.
using STATEMENT_NUMBERS = std::vector<std::pair<const TREE_NODE*, int>>;

// The number of the statement holding `node`, 0 when none does.
int statement_number_of(const STATEMENT_NUMBERS& numbers, const TREE_NODE* node) {
    for (; node != nullptr; node = node->parent) {
        auto found = std::lower_bound(numbers.begin(), numbers.end(), std::make_pair(node, 0));
        if (found != numbers.end() && found->first == node) return found->second;
    }
    return 0;
}

/*
 * The statements are numbered and each variable of the root's table finds
 * the statement that holds it among its ancestors, so the table is walked
 * once, without a walk of the table per statement. The files read here
 * were gathered before.
 */
void gather_variables(GATHERING& file) {
    TREE_NODE* root = file.root;
    const STRING& prefix = file.prefix;
    int count = 0;
    for_each_operand(root, NODE_OP::SEQUENCE, [&count](TREE_NODE*) { count++; });

    // The file's own variables with the numbers of their statements, from
    // 0, in the order of the statements and, within one, of the table.
    struct OWN_VARIABLE {
        int statement;
        STRING key;
        TREE_NODE* node;
    };
    std::vector<OWN_VARIABLE> own;
    TABLE& table = scope_of(root).block_variables;
    STATEMENT_NUMBERS numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for_each_operand(root, NODE_OP::SEQUENCE, [&numbers](TREE_NODE* statement) {
        numbers.emplace_back(statement, is_need_statement(statement) ? 0 : static_cast<int>(numbers.size()) + 1);
    });
    std::sort(numbers.begin(), numbers.end());
    for (const auto& [key, node] : table) {
        int statement = node != nullptr ? statement_number_of(numbers, node) : 0;
        if (statement == 0) continue;
        STRING qualified(prefix);
        qualified.append_string(key);
        own.push_back({statement - 1, qualified, node});
    }
    std::stable_sort(own.begin(), own.end(),
                     [](const OWN_VARIABLE& a, const OWN_VARIABLE& b) { return a.statement < b.statement; });

    // A file read first hands its whole table on, so a chain of files, each
    // reading the next before it declares anything, passes every variable
    // down once instead of copying the chain's variables at every link.
    TABLE gathered(nullptr, true);
    auto gather_table = [&gathered](TABLE& theirs) {
        if (gathered.entry_count() == 0) {
            gathered.swap_entries(theirs);
            return;
        }
        for (const auto& [key, node] : theirs) gathered.at(key) = node;
        theirs.clear();
    };
    // Statement by statement, the variables of the files a `need` read, then
    // those the statement declares itself.
    auto need = file.included.begin();
    auto variable = own.begin();
    while (need != file.included.end() || variable != own.end()) {
        int next = count;
        if (need != file.included.end()) next = need->number;
        if (variable != own.end() && variable->statement < next) next = variable->statement;
        if (need != file.included.end() && need->number == next) {
            for (const NEED_ELEMENT& entry : need->elements) {
                TREE_NODE* element = file_item_of(entry.element);
                if (element == nullptr || element->inclusion_kind != INCLUSION_KIND::INCLUDED) continue;
                gather_table(scope_of(element).block_variables);
            }
            ++need;
        }
        for (; variable != own.end() && variable->statement == next; ++variable)
            gathered.at(variable->key) = variable->node;
    }
    table.clear();
    table.swap_entries(gathered);
}
}  // namespace

// The files form a tree by the items that read them; each file's table is
// rebuilt after those of the files it read, with an explicit stack so that
// a chain of files of any length needs no recursion.
void collect_included_variables(TREE_NODE* root, const STRING& prefix) {
    std::vector<GATHERING> open;
    open.push_back({root, prefix, {}});
    std::vector<NEED_ELEMENT> read_here;
    while (!open.empty()) {
        GATHERING& top = open.back();
        if (top.listed) {
            gather_variables(top);
            open.pop_back();
            continue;
        }
        top.listed = true;
        read_here.clear();
        list_included(top, read_here);
        for (auto entry = read_here.rbegin(); entry != read_here.rend(); ++entry) {
            open.push_back({entry->element, entry->prefix, {}});
        }
    }
}
