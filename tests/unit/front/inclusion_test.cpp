/*
 * Checks how need statements pull other source files into a program and how the definitions found
 * there become visible to the files that need them. The fixture writes small sources into a
 * temporary directory, and include() parses the program once and resolves its needs, filling
 * file_trees and advancing next_index. Calling include() again works on the same tree, which is
 * how the second, allowing run for conditional items is tested. The declaration tests then fill
 * the scopes by hand and call declare_all_files, for types first and for the rest afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "base/options.h"
#include "base/run_state.h"
#include "base/string.h"
#include "front/inclusion.h"
#include "front/parser.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "tree_printer.h"
#include "object/signature.h"
#include "object/type_id.h"

namespace {

// A program file "prog.zel" and the files it needs, in a fresh directory
// that is the current one while the test runs.
class Inclusion : public ::testing::Test {
protected:
    std::filesystem::path old_directory;
    std::filesystem::path directory;
    // Deleted by the fixture itself. The same pointer is entered in file_trees, so code that
    // deletes it early must also clear that table.
    TREE_NODE* root = nullptr;
    FILE_TREES file_trees{nullptr, false, 97};
    APPLICATION_TYPES application_types{false, false, 97};
    // The index the next file read will get, and so also the number of files read; the last valid
    // index is next_index - 1.
    int next_index = 0;

    void SetUp() override {
        old_directory = std::filesystem::current_path();
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/zelno-inclusion-XXXXXX";
        directory = mkdtemp(pattern);
        // The tests use relative file names, so the fresh directory has to be the current one
        // before anything is looked up.
        std::filesystem::current_path(directory);
        run.start(1);
        run.program_args->items[0] = "prog.zel";
        run.program_args->count = 1;
    }
    void TearDown() override {
        delete root;
        run.finish();
        // The search directories and the application name are globals that outlive the fixture;
        // left filled, they would change later tests.
        include_dirs.clear();
        application_name.clear();
        // Leave the directory before removing it, so that the process does not stay in a deleted
        // one.
        std::filesystem::current_path(old_directory);
        std::filesystem::remove_all(directory);
    }

    void write(const std::string& name, const std::string& text) {
        // Creates "first/" for a name like "first/x.zel"; for a plain name the parent is the
        // temporary directory itself. The stream is a temporary, so the text is flushed and the
        // file closed by the end of the next statement.
        std::filesystem::create_directories((directory / name).parent_path());
        std::ofstream(directory / name) << text;
    }

    // Parses the program text, enters it as the program's tree and runs
    // the inclusion; "" on success, else the error as
    // "<kind> <file>:<line>: <message>".
    std::string include(const std::string& program, bool allowing = false) {
        STRING_LIST lines;
        split_lines(program, lines);
        try {
            // Only the first call parses. While root is set, later calls ignore the program text,
            // so include("") reruns the inclusion on the existing tree.
            if (root == nullptr) {
                root = parse_program("prog.zel", lines, true);
                // The program is entered under its own name so that a need naming "prog.zel" meets
                // it and counts as a cycle.
                file_trees.at(STRING("prog.zel")) = root;
            }
            process_need(root, next_index, file_trees, application_types, allowing);
            return "";
        } catch (const ERROR& error) {
            // The error kind is itself a letter, so a message starts like "p prog.zel:2: " for
            // syntax or "a prog.zel:1: " for analysis.
            return std::string(1, static_cast<char>(error.kind)) + " " + error.file.text() + ":" +
                   std::to_string(error.line) + ": " + error.message.text();
        }
    }

    TREE_NODE* tree_of(const char* name) {
        // Uses find because at() makes an entry for a missing key; a file that was never read must
        // stay absent and give null.
        TREE_NODE** found = file_trees.find(STRING(name));
        return found == nullptr ? nullptr : *found;
    }
};

// The first node of the tree whose text is `text`.
TREE_NODE* find_text(TREE_NODE* tree, const char* text) {
    ALL_NODES all;
    collect_all_nodes(tree, all);
    for (TREE_NODE* node : all) {
        // Nodes may have no text, so the null test has to come before strcmp.
        if (node->text != nullptr && std::strcmp(node->text, text) == 0) return node;
    }
    return nullptr;
}

SCOPE_DATA& scope(TREE_NODE* root) {
    // Creates the scope on first use only, so repeated calls keep adding to the same tables.
    if (root->scope() == nullptr) root->set_scope(new SCOPE_DATA);
    return *root->scope();
}

// Joins the keys with blanks in table order and makes the separator bytes visible, so a procedure
// p taking m::T under module m reads "m::p$m::T;$".
std::string keys_of(HASH_TABLE<STRING, TREE_NODE*>& table) {
    std::string out;
    for (const auto& entry : table) {
        if (!out.empty()) out += " ";
        for (const char* p = entry.key.text(); *p; p++) {
            out += *p == MODULE_SEPARATOR      ? std::string("::")
                   : *p == SIGNATURE_SEPARATOR ? std::string("$")
                                               : std::string(1, *p);
        }
    }
    return out;
}

}  // namespace

// The program's own items get their indexes before the files those need: a.zel 0, b.zel 1, then c
// 2 through a.zel and d 3 through b.zel. The second need of c must not read it again, which is why
// the total is 4.
TEST_F(Inclusion, FilesAreReadOnceAndIndexedDepthFirst) {
    write("a.zel", "need \"c\";\nx;");
    write("b.zel", "need \"d\", \"c\";");
    write("c", "y;");
    write("d", "z;");
    ASSERT_EQ(include("need \"a.zel\", \"b.zel\";"), "");
    EXPECT_EQ(next_index, 4);
    const char* order[] = {"a.zel", "b.zel", "c", "d"};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(run.file_names->at(i).text(), order[i]);
        TREE_NODE* tree = tree_of(order[i]);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->inclusion_kind, INCLUSION_KIND::INCLUDED);
        // An included tree stays separate; it is not hung below the need statement that named it.
        EXPECT_EQ(tree->parent, nullptr);
        EXPECT_EQ(tree->file_index, i);
        // The index has to reach the nodes inside the tree too, not just its root.
        EXPECT_EQ(tree->left->file_index, i);
    }
    // b's item "c" found the file already read.
    EXPECT_EQ(find_text(tree_of("b.zel"), "c")->inclusion_kind, INCLUSION_KIND::READ_ELSEWHERE);
    // The entry for c is the need statement of a.zel, which read the file, and not the one of
    // b.zel, which came later.
    EXPECT_EQ(*run.included_files->find(STRING("c")), find_text(tree_of("a.zel"), "need")->parent);
    for (const char* name : order) EXPECT_TRUE(tree_of(name)->need_processed);
    EXPECT_TRUE(root->left->top_level);
    // Running the inclusion again reads nothing more.
    EXPECT_EQ(include(""), "");
    EXPECT_EQ(next_index, 4);
}

TEST_F(Inclusion, SearchOrderIsNameThenEachDirectory) {
    write("first/only_second.zel", "");
    write("second/only_second.zel", "x;");
    write("second/both.zel", "x;");
    write("both.zel", "x;");
    include_dirs.append(STRING("first"));
    include_dirs.append(STRING("second"));
    // The name as written wins over second/both.zel, although that file exists too.
    EXPECT_STREQ(find_include_file(STRING("both.zel")).text(), "both.zel");
    // With this copy gone the search has to go on past the first directory.
    std::filesystem::remove(directory / "first/only_second.zel");
    EXPECT_STREQ(find_include_file(STRING("only_second.zel")).text(), "second/only_second.zel");
    EXPECT_STREQ(find_include_file(STRING("none.zel")).text(), "");
    std::filesystem::create_directories(directory / "dir.zel");
    // A directory of the right name does not count as a file.
    EXPECT_STREQ(find_include_file(STRING("dir.zel")).text(), "");
    ASSERT_EQ(include("need \"only_second.zel\";"), "");
    // The recorded name is the one written in the need statement, without the "second/" directory
    // where it was found.
    EXPECT_STREQ(run.file_names->at(0).text(), "only_second.zel");
}

TEST_F(Inclusion, ErrorsOfNeedStatements) {
    // A file holding only a comment parses to no tree, which the inclusion reports as empty.
    write("e.zel", "# nothing but a comment\n");
    write("bad.zel", "x = 1;\ny = 1 2;");
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"x;\nif (c) {need \"a\";}", "p prog.zel:2: Inclusion only allowed at outermost scope"},
        {"proc f() {\n need \"a\";\n}", "p prog.zel:2: Inclusion only allowed at outermost scope"},
        {"need x;", "p prog.zel:1: Inclusion must be a file name"},
        {"need \"a\" + 1;", "p prog.zel:1: Inclusion must be a file name"},
        {"need m::n(\"x\");", "p prog.zel:1: '::'-operator not allowed at inclusion"},
        {"need m(\n n(\"x\"));", "p prog.zel:2: Inclusion must be a file name"},
        {"need \"zz.zel\";", "a prog.zel:1: File 'zz.zel' to be included does not exist"},
        {"\nneed \"e.zel\";", "a prog.zel:2: File 'e.zel' to be included is empty"},
        {"need \"bad.zel\";", "p bad.zel:2: Number after Number"},
        {"need f(a):\"x\";", "p prog.zel:1: Expect 'application:filename' at conditional inclusion"},
    };
    for (const auto& c : cases) {
        // Both the tree and the table entry pointing to it must go, so that include() parses the
        // next program afresh. In the first round root is null and the delete does nothing.
        delete root;
        root = nullptr;
        file_trees.clear();
        EXPECT_EQ(include(c.program), c.error) << c.program;
    }
}

TEST_F(Inclusion, HashBangOfAnIncludedFileIsAOneWordComment) {
    write("lib.zel", "#!zelno marker;\n");
    ASSERT_EQ(include("need \"lib.zel\";"), "");
    // Only the word "#!zelno" is skipped; the rest of that line is parsed as code, so marker
    // appears in the tree.
    EXPECT_NE(find_text(tree_of("lib.zel"), "marker"), nullptr);
}

TEST_F(Inclusion, CyclesAreReportedWhereTheyClose) {
    write("b", "\nneed \"prog.zel\";");
    EXPECT_EQ(include("x;\nneed \"b\";"), "a prog.zel:2: Cyclic inclusion of file 'b'");
}

TEST_F(Inclusion, CycleAmongIncludedFiles) {
    write("b", "x;\nneed \"c\";");
    write("c", "need \"b\";");
    EXPECT_EQ(include("need \"b\";"), "a b:2: Cyclic inclusion of file 'c'");
}

TEST_F(Inclusion, ProgramNamingItselfIsReportedAtTheItem) {
    EXPECT_EQ(include("x;\nneed\n \"prog.zel\";"), "a prog.zel:3: Cyclic inclusion of file 'prog.zel'");
}

TEST_F(Inclusion, ConditionalItemsOnlyWhenAllowedAndTaken) {
    write("f.zel", "x;");
    // Not allowing: every conditional item is skipped, its file never read,
    // and a right part that is no file name is not looked at.
    ASSERT_EQ(include("need app:\"f.zel\", app:5;"), "");
    EXPECT_EQ(next_index, 0);
    EXPECT_EQ(find_text(root, "f.zel")->inclusion_kind, INCLUSION_KIND::NOT_TAKEN);

    // Allowing, without application types: the name must be the application.
    application_name = "other";
    EXPECT_EQ(include("", true), "");
    EXPECT_EQ(next_index, 0);
    application_name = "app";
    EXPECT_EQ(include("", true), "p prog.zel:1: Inclusion must be a file name");
    // Items are handled in order: f.zel was already read when app:5 raised the error.
    EXPECT_EQ(next_index, 1);
    delete root;
    root = nullptr;
    file_trees.clear();
    // The counter must restart along with the tree, since the next expectations count from zero.
    next_index = 0;
    ASSERT_EQ(include("need app:\"f.zel\", other:\"g.zel\";", true), "");
    EXPECT_EQ(next_index, 1);
    EXPECT_EQ(tree_of("f.zel")->inclusion_kind, INCLUSION_KIND::INCLUDED);
    EXPECT_EQ(find_text(root, "g.zel")->inclusion_kind, INCLUSION_KIND::NOT_TAKEN);
}

TEST_F(Inclusion, ConditionalItemsByApplicationType) {
    write("f.zel", "x;");
    write("g.zel", "y;");
    application_name = "App";
    ASSERT_EQ(include("bigtype Base {};\nneed Base:\"f.zel\", Other:\"g.zel\";"), "");
    // The first run found the application's type and its basic type.
    TREE_NODE* base = find_text(root, "Base");
    // Filled by hand to imitate the result of an analysis: Base is defined, and the next line
    // marks it as a type of the application.
    scope(root).types.at(STRING("Base")) = base;
    application_types.at(base) = true;
    // Base is taken although the application is called App, so the match comes through
    // application_types; Other has no entry there and is skipped.
    ASSERT_EQ(include("", true), "");
    EXPECT_NE(tree_of("f.zel"), nullptr);
    EXPECT_EQ(tree_of("g.zel"), nullptr);
}

// The first run reads lib.zel but skips its conditional item. The allowing run must still visit
// that already read file, which raises the count from 1 to 2.
TEST_F(Inclusion, ConditionalItemOfAnIncludedFileIsReadInTheAllowingRun) {
    write("lib.zel", "need app:\"extra.zel\";");
    write("extra.zel", "x;");
    application_name = "app";
    ASSERT_EQ(include("need \"lib.zel\";"), "");
    EXPECT_EQ(next_index, 1);
    ASSERT_EQ(include("", true), "");
    EXPECT_EQ(next_index, 2);
    EXPECT_NE(tree_of("extra.zel"), nullptr);
}

TEST_F(Inclusion, ModulePrefixesAndDeclarations) {
    write("a.zel", "bigtype T {};\nproc p(T t) {}\nneed n(\"b.zel\");");
    write("b.zel", "int y;");
    ASSERT_EQ(include("need m(\"a.zel\");"), "");
    TREE_NODE* a = tree_of("a.zel");
    TREE_NODE* b = tree_of("b.zel");
    TREE_NODE* type_t = find_text(a, "T");
    TREE_NODE* proc_p = find_text(a, "p");
    TREE_NODE* var_y = find_text(b, "y");
    scope(a).types.at(STRING("T")) = type_t;
    scope(a).procedures.at(STRING("p" SIGNATURE_SEPARATOR_TEXT "T;" SIGNATURE_SEPARATOR_TEXT)) = proc_p;
    scope(b).variables.at(STRING("y")) = var_y;
    // The program defines nothing itself but needs a scope to receive the included definitions.
    scope(root);

    // Types go first, because the procedure key made by the second call also names a type, T,
    // which has to become m::T.
    declare_all_files(root, next_index - 1, true, file_trees);
    EXPECT_EQ(keys_of(root->scope()->types), "m::T");
    declare_all_files(root, next_index - 1, false, file_trees);
    EXPECT_EQ(keys_of(root->scope()->variables), "m::n::y");
    // The table points to the same node as b.zel's scope; the definition is not copied.
    EXPECT_EQ(*root->scope()->variables.find(STRING("m" MODULE_SEPARATOR_TEXT "n" MODULE_SEPARATOR_TEXT "y")), var_y);
    EXPECT_EQ(keys_of(root->scope()->procedures), "m::p$m::T;$");
    // Seen from a.zel the variable is only n::y; the m is added on the way to the program.
    EXPECT_EQ(keys_of(a->scope()->variables), "n::y");
}

TEST_F(Inclusion, ClashesOfIncludedDefinitions) {
    write("a.zel", "int x;");
    write("b.zel", "\nint x;");
    // Both files share the prefix m, so their variables meet under the one name m::x.
    ASSERT_EQ(include("need m(\"a.zel\"), m(\"b.zel\");"), "");
    scope(root);
    scope(tree_of("a.zel")).variables.at(STRING("x")) = find_text(tree_of("a.zel"), "x");
    scope(tree_of("b.zel")).variables.at(STRING("x")) = find_text(tree_of("b.zel"), "x");
    try {
        declare_all_files(root, next_index - 1, false, file_trees);
        FAIL();
    } catch (const ERROR& error) {
        EXPECT_EQ(error.kind, ERROR_KIND::ANALYSIS);
        // The later definition carries the error, and the message points to the earlier one. The
        // empty first line in b.zel makes the two line numbers differ.
        EXPECT_STREQ(error.file.text(), "b.zel");
        EXPECT_EQ(error.line, 2);
        EXPECT_STREQ(error.message.text(), "Variable 'm::x' already defined at file 'a.zel', line '1'");
    }
}

TEST_F(Inclusion, ADefinitionReachedTwiceIsNoClash) {
    // prog needs a and b, b needs a, a needs c: c's type reaches b directly
    // through a's table and again through a's own need.
    write("a.zel", "need \"c.zel\";");
    write("b.zel", "need \"a.zel\";");
    write("c.zel", "bigtype T {};");
    ASSERT_EQ(include("need \"a.zel\", \"b.zel\";"), "");
    TREE_NODE* c = tree_of("c.zel");
    scope(c).types.at(STRING("T")) = find_text(c, "T");
    // These files define nothing, yet each needs a scope of its own before the declaration.
    for (const char* name : {"a.zel", "b.zel"}) scope(tree_of(name));
    scope(root);
    declare_all_files(root, next_index - 1, true, file_trees);
    // b's own table holds no copy: it sees c's type through the files it
    // needs, under the same key.
    TREE_NODE* b = tree_of("b.zel");
    EXPECT_EQ(lookup_type_definition(b, STRING("T")), find_text(c, "T"));
    EXPECT_STREQ(type_key_seen_from(b, find_text(c, "T")).text(), "T");
    // The type arrives through a.zel and through b.zel but is entered once, because both paths
    // lead to the same node.
    EXPECT_EQ(keys_of(root->scope()->types), "T");
}

TEST_F(Inclusion, VariablesOfIncludedFilesStandAtTheirNeed) {
    write("f.zel", "int c;");
    ASSERT_EQ(include("int a;\nneed \"f.zel\";\nint b;"), "");
    TREE_NODE* f = tree_of("f.zel");
    // b is entered before a on purpose: the result must follow the source positions, not the order
    // of entry, with c standing where the need is.
    scope(root).block_variables.at(STRING("b")) = find_text(root, "b");
    scope(root).block_variables.at(STRING("a")) = find_text(root, "a");
    scope(f).block_variables.at(STRING("c")) = find_text(f, "c");
    collect_included_variables(root, STRING());
    EXPECT_EQ(keys_of(root->scope()->block_variables), "a c b");
    // The variables are moved, not copied, so the included file's table ends up empty.
    EXPECT_EQ(f->scope()->block_variables.entry_count(), 0);
}
