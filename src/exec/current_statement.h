// The statement being executed: messages name user types as seen from it.
#ifndef ZELNO_EXEC_CURRENT_STATEMENT_H
#define ZELNO_EXEC_CURRENT_STATEMENT_H

struct TREE_NODE;

extern TREE_NODE* current_statement;

#endif
