// What the definition analysis leaves in the tree for a program that
// passes: scopes, type lists, routine tables, resolved names, moved members.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis_support.h"
#include "base/options.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

// Analyses small programs and then reads the results out of the tree: the tables of a scope tell
// what was declared, the type lists how types inherit, and the definition link of a name what it
// was resolved to. Starting from the fixture's root, the helpers lead to a type's body, to a
// variable's declaring node and to the uses of a name, so that a test can compare a use's
// definition with the very node that declares it. Tests of applied extensions must set
// application_name before they analyse, because the analysis reads it while it runs.
std::vector<std::string> keys_of(HASH_TABLE<STRING, TREE_NODE*>& table) {
    std::vector<std::string> keys;
    for (const auto& entry : table) keys.emplace_back(entry.key.text());
    return keys;
}

// Every node of the tree that is the plain name `name` used (not declared).
std::vector<TREE_NODE*> uses_of(TREE_NODE* root, const char* name) {
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    std::vector<TREE_NODE*> uses;
    for (TREE_NODE* node : nodes) {
        // A declared name is its own definition, so the last condition drops it. A use that was
        // left unresolved stays in the list with a null definition, which lets a test notice it.
        if (node->is_plain_name() && std::strcmp(node->text, name) == 0 && node->definition != node) {
            uses.push_back(node);
        }
    }
    return uses;
}

// The body ends the type's sequence, whether or not a bracket of basic types stands before it.
TREE_NODE* body_of(TREE_NODE* type) { return last_sequence_element(type); }

// Searches only the table of this one body, not enclosing or inherited ones, and gives null when
// the name is not there. The body must have a scope.
TREE_NODE* variable_in(TREE_NODE* body, const char* name) {
    TREE_NODE** found = body->scope()->variables.find(STRING(name));
    return found == nullptr ? nullptr : *found;
}

}  // namespace

// The type comes first, then its direct basic types from left to right, then the rest of their
// lists in the same order, each type once. For T (A, B) with A (F), F (E) and B (D) that gives
// T,A,B, then F,E from A, then D from B; going level by level would put D before E. A shared type
// such as F follows all that inherit from it, and the order of the definitions in the source makes
// no difference.
TEST(TypeLists, LinearisedOrder) {
    const struct {
        const char* source;
        const char* type;
        const char* list;
    } cases[] = {
        {"bigtype T {int t};", "T", "T"},
        {"bigtype F {int f};\nbigtype A (F) {int a};\nbigtype B (F) {int b};\nbigtype T (A, B) {int t};", "T",
         "T,A,B,F"},
        {"bigtype E {int e};\nbigtype F (E) {int f};\nbigtype A (F) {int a};\nbigtype D {int d};\n"
         "bigtype B (D) {int b};\nbigtype T (A, B) {int t};",
         "T", "T,A,B,F,E,D"},
        {"bigtype T (A, B) {int t};\nbigtype A (F) {int a};\nbigtype B (F) {int b};\nbigtype F {int f};", "T",
         "T,A,B,F"},
        {"bigtype A {int a};\nbigtype T (A, A) {int t};", "T", "T,A"},
    };
    for (const auto& c : cases) {
        ANALYSIS_FIXTURE fixture;
        // Ends the test if the program does not pass, since the type might then be missing from
        // the tree.
        ASSERT_EQ(fixture.analyse(c.source), "") << c.source;
        EXPECT_EQ(type_list_text(defined_type(fixture.root(), c.type)), c.list) << c.source;
    }
}

// The key of a routine is its name and a separator, followed, if it has arguments, by each type
// with a semicolon and a second separator. The result of a function is not part of it, so `func p
// (int r)` has the key of a routine without arguments. Procedures and functions have separate
// tables, so the same key can stand in both.
TEST(Routines, OverloadsAreToldApartBySignature) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("proc p {int x};\n"
                              "proc p (int a) {a = 1};\n"
                              "proc p (str s; args :$ rest) {s = \"\"};\n"
                              "func p (int a) (int r) {r = a};\n"
                              "func p (int r) {r = 0};"),
              "");
    SCOPE_DATA* scope = fixture.root()->scope();
    EXPECT_EQ(scope->procedures.entry_count(), 3);
    EXPECT_EQ(scope->functions.entry_count(), 2);
    EXPECT_TRUE(scope->procedures.contains(STRING("p" SIGNATURE_SEPARATOR_TEXT)));
    EXPECT_TRUE(scope->procedures.contains(STRING("p" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT)));
    EXPECT_TRUE(
        scope->procedures.contains(STRING("p" SIGNATURE_SEPARATOR_TEXT "str;args:$;" SIGNATURE_SEPARATOR_TEXT)));
    EXPECT_TRUE(scope->functions.contains(STRING("p" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT)));
    const struct {
        const char* call;
        DEFINITION_KIND kind;
        int line;  // of the definition found, 0 for none
    } calls[] = {
        {"p" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::PROCEDURE, 1},
        {"p" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::PROCEDURE, 2},
        {"p" SIGNATURE_SEPARATOR_TEXT "str;int;bool;" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::PROCEDURE, 3},
        {"p" SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::PROCEDURE, 3},
        {"p" SIGNATURE_SEPARATOR_TEXT "real;" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::PROCEDURE, 0},
        {"p" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::FUNCTION, 4},
        {"p" SIGNATURE_SEPARATOR_TEXT, DEFINITION_KIND::FUNCTION, 5},
    };
    for (const auto& c : calls) {
        TREE_NODE* found =
            lookup_definition(fixture.root(), STRING(c.call), c.kind, nullptr, false, fixture.root(), nullptr);
        // Each definition has a line to itself, so the line tells which overload was chosen; lines
        // start at 1, which leaves 0 free for none.
        EXPECT_EQ(found == nullptr ? 0 : found->line, c.line) << c.call << " " << static_cast<int>(c.kind);
        if (found != nullptr) {
            EXPECT_EQ(found->definition, found);
        }
    }
}

TEST(Routines, ArgumentsAndBodyFormOneScope) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("func f (int a) (int r) {\n  int b;\n  if (a > 0) {int c; c = 1};\n  r = a + b\n};"), "");
    TREE_NODE* routine = fixture.root()->left->right;  // the name node under `func`
    ASSERT_TRUE(routine->is_call());
    TREE_NODE* body = routine->left;
    ASSERT_NE(body->scope(), nullptr);
    // Argument, result and local variable stand in the order written. The c of the inner block is
    // missing because that block has a scope of its own.
    EXPECT_EQ(keys_of(body->scope()->block_variables), (std::vector<std::string>{"a", "r", "b"}));
    // The brackets are part of that one body; the block of `if` has its own.
    NODE_LIST parts(body, ANY_BRACKET_JOIN);
    for (NODE_LIST_CELL* cell = parts.head; cell != nullptr; cell = cell->next) {
        EXPECT_EQ(cell->node->scope(), nullptr);
    }
    // Only `c = 1` counts, as `int c` is the declaration. It is resolved although the routine's
    // own table lacks c, so the definition must have come from the block of `if`.
    std::vector<TREE_NODE*> uses = uses_of(fixture.root(), "c");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_NE(uses[0]->definition, nullptr);
    EXPECT_FALSE(body->scope()->variables.contains(STRING("c")));
}

// A routine written as `T:m` ends up in the type's body under the key it would have had if written
// there, without the type's name.
TEST(Routines, ExternalMembersMoveIntoTheirType) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype T {int x};\n"
                              "proc T:m (int a) {\n  int b;\n  b = a + x\n};\n"
                              "func T:g (int r) {r = x};"),
              "");
    TREE_NODE* type = defined_type(fixture.root(), "T");
    TREE_NODE* body = body_of(type);
    EXPECT_EQ(keys_of(body->scope()->procedures),
              (std::vector<std::string>{"m" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT}));
    EXPECT_EQ(keys_of(body->scope()->functions), (std::vector<std::string>{"g" SIGNATURE_SEPARATOR_TEXT}));
    // The routines are moved, not copied: the root keeps no entry for them.
    EXPECT_EQ(fixture.root()->scope()->procedures.entry_count(), 0);
    EXPECT_EQ(fixture.root()->scope()->functions.entry_count(), 0);
    TREE_NODE* method =
        *body->scope()->procedures.find(STRING("m" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT));
    EXPECT_STREQ(method->text, "m");
    // The moved routine keeps the line where it was written, so later reports still point to the
    // source and not to the type.
    EXPECT_EQ(method->line, 2);
    EXPECT_EQ(keys_of(method->left->scope()->block_variables), (std::vector<std::string>{"a", "b"}));
    // The member x is found from the moved routines through the type.
    TREE_NODE* member = variable_in(body, "x");
    std::vector<TREE_NODE*> uses = uses_of(fixture.root(), "x");
    // The two uses are in `b = a + x` and `r = x`, one for each moved routine.
    ASSERT_EQ(uses.size(), 2u);
    for (TREE_NODE* use : uses) EXPECT_EQ(use->definition, member);
}

// Moving a routine must not weaken the checks for duplicates, neither between argument and body
// nor between two members with the same key.
TEST(Routines, ExternalMemberBodyIsOneScope) {
    ANALYSIS_FIXTURE fixture;
    EXPECT_EQ(fixture.analyse("bigtype T {int x};\nproc T:m (int a) {\n  int a;\n};"),
              "Analysis error in file 't.zel', line '3':\n  Variable 'a' already defined at file 't.zel', line '2'\n");
    // The same fixture takes a second program that defines T again, and the report expected is
    // about m, not T: the definitions of the first analysis must be gone by then.
    EXPECT_EQ(fixture.analyse("bigtype T {int x};\nproc T:m {int y};\nproc T:m {int z};"),
              "Analysis error in file 't.zel', line '3':\n  Type procedure 'm()' already defined at file 't.zel', "
              "line '2'\n");
}

// Empty braces declare nothing, so the body has to become a proper scope for the moved routine; a
// body still marked PLAIN would not count as one.
TEST(Routines, ExternalMemberIntoAnEmptyBody) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype T {};\nproc T:m {int y};"), "");
    TREE_NODE* body = body_of(defined_type(fixture.root(), "T"));
    EXPECT_NE(body->bracket_kind, BRACKET_KIND::PLAIN);
    EXPECT_EQ(keys_of(body->scope()->procedures), (std::vector<std::string>{"m" SIGNATURE_SEPARATOR_TEXT}));
}

// Three variables x compete. From within m the type list T,A,B is searched before the root, and A
// comes before B, so A's x wins; y is found only in B. The statement at the root sees none of the
// members.
TEST(NameResolution, InheritedNamesFollowTheTypeList) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("int x;\n"
                              "bigtype A {int x};\n"
                              "bigtype B {int x; int y};\n"
                              "bigtype T (A, B) {\n  proc m {x = y}\n};\n"
                              "x = 1;"),
              "");
    TREE_NODE* a = defined_type(fixture.root(), "A");
    TREE_NODE* b = defined_type(fixture.root(), "B");
    std::vector<TREE_NODE*> xs = uses_of(fixture.root(), "x");
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0]->definition, variable_in(body_of(a), "x"));      // inside T's method
    EXPECT_EQ(xs[1]->definition, variable_in(fixture.root(), "x"));  // at the root
    std::vector<TREE_NODE*> ys = uses_of(fixture.root(), "y");
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_EQ(ys[0]->definition, variable_in(body_of(b), "y"));
}

// With a null last argument the search for a procedure ends at the type and `outer` is not found.
// With a flag to write to, it goes on outside and sets the flag to tell that it left the type.
TEST(NameResolution, RoutinesOutsideTheTypeOnlyWhenAsked) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("proc outer {int z};\nbigtype T {\n  proc m {int y}\n};"), "");
    TREE_NODE* body = body_of(defined_type(fixture.root(), "T"));
    TREE_NODE* method = *body->scope()->procedures.find(STRING("m" SIGNATURE_SEPARATOR_TEXT));
    STRING key("outer" SIGNATURE_SEPARATOR_TEXT);
    EXPECT_EQ(lookup_definition(method->left, key, DEFINITION_KIND::PROCEDURE, nullptr, false, method, nullptr),
              nullptr);
    bool passed = false;
    TREE_NODE* found =
        lookup_definition(method->left, key, DEFINITION_KIND::PROCEDURE, nullptr, false, method, &passed);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->text, "outer");
    EXPECT_TRUE(passed);
}

TEST(NameResolution, NamesOfNestedTypes) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype O {\n  bigtype I {int v};\n  I i\n};\nO o;"), "");
    TREE_NODE* outer = defined_type(fixture.root(), "O");
    TREE_NODE* inner = defined_type(body_of(outer), "I");
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(scope_path_text(fixture.root(), inner).text(), "O:I");
    EXPECT_STREQ(scope_path_text(body_of(outer), inner).text(), "I");
    EXPECT_STREQ(scope_path_text(fixture.root(), outer).text(), "O");
    // Being nested in O is enough for the first test but not for the second, which asks for
    // inheritance alone.
    EXPECT_TRUE(has_basic_or_nested_type(outer, inner));
    EXPECT_FALSE(is_basic_type_of(outer, inner));
}

// The extensions are accepted but have no effect while no application is named: X gains neither z
// nor the basic type Y.
TEST(Extensions, WithoutTheApplicationNothingChanges) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype X {int a};\nbigtype Y {int y};\nbigtype A {X += {int z}; X += Y};"), "");
    TREE_NODE* x = defined_type(fixture.root(), "X");
    EXPECT_EQ(keys_of(body_of(x)->scope()->variables), (std::vector<std::string>{"a"}));
    EXPECT_EQ(type_list_text(x), "X");
}

// Sets the global name for one test and clears it at the end, also when an ASSERT leaves the test
// early. It resets to the empty name and not to the previous one, so two of these must not be
// nested. Declare it before the analysis starts.
class APPLICATION_NAME {
public:
    explicit APPLICATION_NAME(const char* name) { application_name = name; }
    ~APPLICATION_NAME() { application_name = ""; }
};

// A's basic type B contributes its extensions too. Bodies are added from the basic type up, after
// X's own variables: a, then y2 from B, then z from A. Basic types go the other way, the
// application's first and all before X's own: Y from A, W from B, then C.
TEST(Extensions, TheApplicationMergesItsExtensions) {
    APPLICATION_NAME application("A");
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype X (C) {int a};\n"
                              "bigtype C {int c};\n"
                              "bigtype Y {int y};\n"
                              "bigtype W {int w};\n"
                              "bigtype B {X += {int y2}; X += W};\n"
                              "bigtype A (B) {X += {int z}; X += Y};"),
              "");
    TREE_NODE* x = defined_type(fixture.root(), "X");
    EXPECT_EQ(keys_of(body_of(x)->scope()->variables), (std::vector<std::string>{"a", "y2", "z"}));
    EXPECT_EQ(type_list_text(x), "X,Y,W,C");
}

// X starts with nothing but a body, so a place for basic types has to be made in front of it. The
// body must remain the last element, or body_of would no longer find the variable a.
TEST(Extensions, BasicTypeIntoATypeWithoutBasicTypes) {
    APPLICATION_NAME application("A");
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype X {int a};\nbigtype Y {int y};\nbigtype A {X += Y};\nX x;"), "");
    TREE_NODE* x = defined_type(fixture.root(), "X");
    EXPECT_EQ(type_list_text(x), "X,Y");
    EXPECT_NE(body_of(x)->scope(), nullptr);
    EXPECT_TRUE(body_of(x)->scope()->variables.contains(STRING("a")));
}

// As with external members, an empty body must first become a scope; the added variables keep
// their written order.
TEST(Extensions, BodyExtensionOfAnEmptyBody) {
    APPLICATION_NAME application("A");
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype X {};\nbigtype A {X += {int z; str s}};"), "");
    TREE_NODE* x = defined_type(fixture.root(), "X");
    EXPECT_EQ(keys_of(body_of(x)->scope()->variables), (std::vector<std::string>{"z", "s"}));
}

// Naming a nested type as the application is refused even though it contains no extension at all.
TEST(Extensions, ApplicationTypeOutsideTheOutermostScope) {
    APPLICATION_NAME application("A");
    ANALYSIS_FIXTURE fixture;
    EXPECT_EQ(fixture.analyse("bigtype O {\n  bigtype A {int a};\n};"),
              "Analysis error in file 't.zel', line '2':\n  Type extension only allowed at outermost scope\n");
}
