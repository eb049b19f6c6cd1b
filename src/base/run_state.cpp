#include "base/run_state.h"

#include <vector>

#include "base/run_scoped.h"

constinit RUN_STATE run;

namespace {

// The registered parts; filled before the first run and never emptied.
std::vector<RUN_PART>& run_parts() {
    static std::vector<RUN_PART> parts;
    return parts;
}

}  // namespace

// Registering the layers again (every start-up does) keeps one entry per
// part: a part started twice would make its state twice.
void register_run_part(RUN_PART part) {
    for (const RUN_PART& known : run_parts())
        if (known.start == part.start && known.finish == part.finish) return;
    run_parts().push_back(part);
}

void RUN_STATE::start(int argc) {
    program_args = new PROGRAM_ARGS;
    file_names = new HASH_TABLE<int, STRING>(STRING(), false, table_bucket_count);
    included_files = new HASH_TABLE<STRING, TREE_NODE*>(nullptr, false, table_bucket_count);
    for (const RUN_PART& part : run_parts())
        if (part.start != nullptr) part.start();
    program_args->items = std::make_unique<STRING[]>(argc > 0 ? argc : 1);
}

void RUN_STATE::finish() {
    const std::vector<RUN_PART>& parts = run_parts();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) part->finish();
    RUN_SCOPED_BASE::reset_all();
    delete included_files;
    included_files = nullptr;
    delete file_names;
    file_names = nullptr;
    delete program_args;
    program_args = nullptr;
    current_statement = nullptr;
}
