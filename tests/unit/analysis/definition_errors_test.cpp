// The errors of the definition analysis, with the exact report a user sees:
// kind, file, line and text.
#include <gtest/gtest.h>

#include <string>

#include "analysis_support.h"

namespace {

// Runs small faulty programs through the analysis and compares the complete report with the
// expected text, so that a changed word, line number or line break fails the test. Each test
// gathers the programs for one kind of mistake in a table of cases, and EXPECT_REPORTS hands the
// table with its length to expect_reports, which does the work for them all. The programs share no
// state in this code, since each gets a fixture of its own. Adding a case means adding a row with
// its source and its report.
struct ERROR_CASE {
    const char* source;
    const char* report;
};

void expect_reports(const ERROR_CASE* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
        // Built inside the loop, so that a type or variable of one case cannot clash with the same
        // name in the next.
        ANALYSIS_FIXTURE fixture;
        // A mismatch is recorded without ending the loop, so one run shows all failing cases; the
        // source is added because the index alone would not tell which case it was.
        EXPECT_EQ(fixture.analyse(cases[i].source), cases[i].report) << cases[i].source;
    }
}

// A macro, because sizeof needs the array itself: inside expect_reports the table is only a
// pointer and its length is lost. Pass an array by name, not a pointer.
#define EXPECT_REPORTS(cases) expect_reports(cases, sizeof(cases) / sizeof(cases[0]))

}  // namespace

// The report stands at the later definition and names the place of the earlier one. Routines clash
// when name and argument types agree; argument names and function results do not count, so `f (int
// a) (int r)` and `f (int b) (str s)` are both 'f(int)'. A function with a single bracket has only
// a result there, hence 'f()' twice. An argument and a variable of the body clash as well, since
// they share a scope.
TEST(DefinitionErrors, Duplicates) {
    const ERROR_CASE cases[] = {
        {"int a;\nstr a;",
         "Analysis error in file 't.zel', line '2':\n  Variable 'a' already defined at file 't.zel', line '1'\n"},
        {"proc p (int a) {\n  int b;\n  str a;\n};",
         "Analysis error in file 't.zel', line '3':\n  Variable 'a' already defined at file 't.zel', line '1'\n"},
        {"bigtype T {int x};\nbigtype T {int y};",
         "Analysis error in file 't.zel', line '2':\n  Type 'T' already defined at file 't.zel', line '1'\n"},
        {"proc p (int a) {a = 1};\nproc p (int b) {b = 2};",
         "Analysis error in file 't.zel', line '2':\n  Procedure 'p(int)' already defined at file 't.zel', line '1'\n"},
        {"proc p (any a; str s) {a = 1};\n\nproc p (int b; any t) {b = 2};",
         "Analysis error in file 't.zel', line '3':\n  Procedure 'p(int,any)' already defined at file 't.zel', line "
         "'1'\n"},
        {"func f (int a) (int r) {r = a};\nfunc f (int b) (str s) {s = \"\"};",
         "Analysis error in file 't.zel', line '2':\n  Function 'f(int)' already defined at file 't.zel', line '1'\n"},
        {"func f (int r) {r = 1};\nfunc f (str s) {s = \"\"};",
         "Analysis error in file 't.zel', line '2':\n  Function 'f()' already defined at file 't.zel', line '1'\n"},
        {"bigtype T {\n  proc m {int a};\n  proc m {int b};\n};",
         "Analysis error in file 't.zel', line '3':\n  Type procedure 'm()' already defined at file 't.zel', line "
         "'2'\n"},
        {"proc p (args a; int b; args c) {b = 1};",
         "Syntax error in file 't.zel', line '1':\n  Procedure 'p(args,int,args)' has too many arguments of type "
         "'args'\n"},
    };
    EXPECT_REPORTS(cases);
}

// A name can be unknown because it is out of reach, not just absent: the argument a of p is not
// seen by `a = 2` outside. In `int a, b = 5, c` the name after the assigned value counts as a use,
// not a declaration, so c is the one reported. `a.b x` fails earlier, as a syntax error.
TEST(DefinitionErrors, UnknownNames) {
    const ERROR_CASE cases[] = {
        {"T x;", "Analysis error in file 't.zel', line '1':\n  Unknown type 'T'\n"},
        {"int a;\na = b + 1;", "Analysis error in file 't.zel', line '2':\n  Unknown variable 'b'\n"},
        {"proc p (int a) {a = 1};\na = 2;", "Analysis error in file 't.zel', line '2':\n  Unknown variable 'a'\n"},
        {"bigtype T (A) {int x};", "Analysis error in file 't.zel', line '1':\n  Unknown type 'A'\n"},
        {"proc p (U u) {int a};", "Analysis error in file 't.zel', line '1':\n  Unknown type 'U'\n"},
        {"a.b x;", "Syntax error in file 't.zel', line '1':\n  Expect name left of operator ' '\n"},
        {"int a;\nU:f(a);", "Analysis error in file 't.zel', line '2':\n  Unknown type 'U'\n"},
        {"int a, b = 5, c;", "Analysis error in file 't.zel', line '1':\n  Unknown variable 'c'\n"},
    };
    EXPECT_REPORTS(cases);
}

TEST(DefinitionErrors, CyclicInheritance) {
    const ERROR_CASE cases[] = {
        {"bigtype T (T) {int x};", "Analysis error in file 't.zel', line '1':\n  Cyclic inheritance of type 'T'\n"},
        {"bigtype T (A) {int x};\nbigtype A (T) {int y};",
         "Analysis error in file 't.zel', line '2':\n  Cyclic inheritance of type 'A'\n"},
        {"bigtype T (A) {int x};\nbigtype A (B) {int y};\nbigtype B (T) {int z};",
         "Analysis error in file 't.zel', line '3':\n  Cyclic inheritance of type 'B'\n"},
    };
    EXPECT_REPORTS(cases);
}

// Predefined names are refused in each role tried here: as a variable, also when second in a list
// as in `int a, this`, as a new type, as a basic type, and as the owner of an external member as
// in `str:m`.
TEST(DefinitionErrors, ReservedNames) {
    const ERROR_CASE cases[] = {
        {"bool true;", "Analysis error in file 't.zel', line '1':\n  Predefined variable\n"},
        {"int a, this;", "Analysis error in file 't.zel', line '1':\n  Predefined variable\n"},
        {"bigtype int {int x};", "Analysis error in file 't.zel', line '1':\n  Predefined type\n"},
        {"bigtype T (int) {int x};",
         "Analysis error in file 't.zel', line '1':\n  Standard type infeasible as basic type\n"},
        {"proc str:m {int x};", "Analysis error in file 't.zel', line '1':\n  Predefined type\n"},
    };
    EXPECT_REPORTS(cases);
}

TEST(DefinitionErrors, MisplacedStatementsInTypeBodies) {
    const ERROR_CASE cases[] = {
        {"bigtype T {\n  int x;\n  x = 5;\n};",
         "Syntax error in file 't.zel', line '1':\n  Expect ' '-statements within type\n"},
        {"bigtype T {int x = 5};",
         "Syntax error in file 't.zel', line '1':\n  Expect variable or variable with initialisation procedure\n"},
        {"bigtype T {int n(5.5)};",
         "Syntax error in file 't.zel', line '1':\n  Expect literal of type 'int' as argument of initialisation "
         "procedure in type definition\n"},
        {"bigtype T {bool b(1)};",
         "Syntax error in file 't.zel', line '1':\n  Expect literal of type 'bool' as argument of initialisation "
         "procedure in type definition\n"},
        {"bigtype T {list l(1)};",
         "Syntax error in file 't.zel', line '1':\n  Basic initialisation not possible for type 'list'\n"},
        {"bigtype T {sys s};", "Analysis error in file 't.zel', line '1':\n  Type 'sys' not allocable\n"},
    };
    EXPECT_REPORTS(cases);
}

// The rules for `+=` concern both sides. The type extended must be visible, not predefined, and
// neither the extending type itself nor one of its basic types; the addition must not be a
// standard type, and a body added may hold declarations only. In the last case X is visible to A,
// yet the extension is refused because both are nested in O.
TEST(DefinitionErrors, Extensions) {
    const ERROR_CASE cases[] = {
        {"bigtype X {int a};\nbigtype A {int += {int z}};",
         "Analysis error in file 't.zel', line '2':\n  Extension of predefined type not allowed\n"},
        {"bigtype X {int a};\nbigtype A {X += int};",
         "Analysis error in file 't.zel', line '2':\n  Standard type infeasible as basic type\n"},
        {"bigtype A {A += {int z}};",
         "Analysis error in file 't.zel', line '1':\n  Infeasible extension of current type 'A'\n"},
        {"bigtype B {int b};\nbigtype A (B) {B += {int z}};",
         "Analysis error in file 't.zel', line '2':\n  Infeasible extension of basic type 'B'\n"},
        {"bigtype X {int a};\nbigtype A {X += {x = 1}};",
         "Syntax error in file 't.zel', line '2':\n  Expect ' '-statements within type extension\n"},
        {"bigtype A {Y += {int z}};",
         "Analysis error in file 't.zel', line '1':\n  Type 'Y' not defined within scope of type 'A'\n"},
        {"bigtype O {\n  bigtype X {int a};\n  bigtype A {X += {int z}};\n};",
         "Analysis error in file 't.zel', line '3':\n  Type extension only allowed at outermost scope\n"},
    };
    EXPECT_REPORTS(cases);
}

// After a type only names to declare may follow, so an expression such as `b + a` and a literal
// such as 5 get the same report.
TEST(DefinitionErrors, DeclarationForms) {
    const ERROR_CASE cases[] = {
        {"int a;\nint b + a;",
         "Syntax error in file 't.zel', line '2':\n  Expect variable or variable with type procedure or assignment "
         "operator\n"},
        {"int a, 5;",
         "Syntax error in file 't.zel', line '1':\n  Expect variable or variable with type procedure or "
         "assignment operator\n"},
    };
    EXPECT_REPORTS(cases);
}

// A procedure has at most an argument bracket and a body. In `p {int x} {int y}` the first braces
// take the place of the arguments, which is why the report speaks of an argument of type code. An
// external member of a missing type has its own wording, different from the plain 'Unknown type'.
TEST(DefinitionErrors, RoutineForms) {
    const ERROR_CASE cases[] = {
        {"proc p (a) (b) {int x};", "Syntax error in file 't.zel', line '1':\n  Procedure has more than two parts\n"},
        {"proc p {int x} {int y};", "Syntax error in file 't.zel', line '1':\n  Procedure has argument of type code\n"},
        {"bigtype T {int x};\nproc U:m {int y};",
         "Analysis error in file 't.zel', line '2':\n  Type 'U' not defined within scope\n"},
    };
    EXPECT_REPORTS(cases);
}
