// The analysis of a parsed program: inclusion of the needed files and the
// definition passes, in their fixed order. The program run calls it between
// parsing and running; the first error ends it.
#pragma once

#include "base/string.h"

struct TREE_NODE;

// Runs every analysis pass over the program tree whose root is given, the
// program file named as on the command line. The passes edit the tree in
// place (included files are hung in, declarations rewritten, external
// members and extensions moved). An ERROR raised by a pass propagates; the
// caller reports it and does not run the program.
void run_analysis_passes(TREE_NODE* root, const STRING& program_file_name);
