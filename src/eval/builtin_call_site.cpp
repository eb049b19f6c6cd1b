/*
 * Finds or makes a call's site in a table indexed by routine, then by call number.
 */
#include "eval/builtin_call_site.h"

#include "base/run_scoped.h"

namespace builtin_call_sites {
std::vector<std::vector<BUILTIN_CALL_SITE>> by_routine;
}  // namespace builtin_call_sites

BUILTIN_CALL_SITE* builtin_call_site(const TREE_NODE* call) {
    if (call->call_routine() < 0 || call->call_site() < 0) return nullptr;
    auto routine = static_cast<std::size_t>(call->call_routine());
    auto number = static_cast<std::size_t>(call->call_site());
    auto& by_routine = builtin_call_sites::by_routine;
    if (routine >= by_routine.size()) by_routine.resize(routine + 1);
    // Growth may move this routine's sites, so a pointer returned earlier holds only until then;
    // number 5 in an empty routine makes six sites.
    if (number >= by_routine[routine].size()) by_routine[routine].resize(number + 1);
    return &by_routine[routine][number];
}

namespace {

void empty_for_next_run() {
    builtin_call_sites::by_routine.clear();
    // Clearing alone would keep the outer array's capacity.
    builtin_call_sites::by_routine.shrink_to_fit();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
