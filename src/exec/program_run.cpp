#include "exec/program_run.h"

#include <cstdio>

#include "base/terminal.h"

// Statement execution, the program run and the front end that builds the
// tree are not built yet: a run ends here, loudly, with the exit code of a
// failed run.
bool run_program_file(PROGRAM_TREE*, const char* file_name) {
    STRING report(0,
                  "Internal error: cannot run program file '%s': the program run (reading, parsing, "
                  "analysis and statement execution) is not built yet\n",
                  file_name);
    const char* error;
    terminal.write(report.text(), false, error);
    return true;
}

void release_program_tree(PROGRAM_TREE* tree) {
    // No tree is ever stored while the program run is not built; a tree
    // found here would need the front end's release, which is missing too.
    if (tree && tree->root)
        std::fprintf(stderr, "Internal error: the program tree cannot be released: the tree release "
                             "of the front end is not built yet\n");
    delete tree;
}
