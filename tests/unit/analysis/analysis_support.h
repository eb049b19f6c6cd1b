// Test support: program text parsed into a tree and run through the
// analysis passes, as the program run will do it.
#pragma once

#include <string>

#include "base/string.h"

struct TREE_NODE;

// Sets up the program's globals with the program file "t.zel" for the
// lifetime of a test, and frees every tree it parsed.
class ANALYSIS_FIXTURE {
public:
    ANALYSIS_FIXTURE();
    ~ANALYSIS_FIXTURE();
    ANALYSIS_FIXTURE(const ANALYSIS_FIXTURE&) = delete;
    ANALYSIS_FIXTURE& operator=(const ANALYSIS_FIXTURE&) = delete;

    // Parses the text as the program file and runs every analysis pass.
    // Returns the error report ("<kind> in file ..., line ...:\n  <text>\n")
    // of the first error, or the empty text when the analysis passed.
    std::string analyse(const char* source);
    // The same for the text of a program file named as on the command line.
    std::string analyse_file(const char* source, const char* file_name);
    // The root of the last tree parsed.
    TREE_NODE* root() const { return root_; }

private:
    TREE_NODE* root_ = nullptr;
};

// The type name node filed under that name in the body's types table (the
// root's, or a type's body), null when there is none.
TREE_NODE* defined_type(TREE_NODE* body, const char* name);
// The names of a type's linearised type list, joined by ",".
std::string type_list_text(TREE_NODE* type);
