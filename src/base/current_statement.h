// The statement being executed. The statement runner sets it on every
// statement; the lower layers read it to place their errors and to name user
// types as seen from it. Only a pointer lives here: the tree is the front
// end's.
#pragma once

struct TREE_NODE;

extern TREE_NODE* current_statement;
