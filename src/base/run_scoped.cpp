#include "base/run_scoped.h"

namespace {

constinit RUN_SCOPED_BASE* newest = nullptr;

}  // namespace

RUN_SCOPED_BASE::RUN_SCOPED_BASE() : next_(newest) { newest = this; }

// Only at the end of the process, when no run comes any more: the walk is
// short and runs once per value.
RUN_SCOPED_BASE::~RUN_SCOPED_BASE() {
    for (RUN_SCOPED_BASE** link = &newest; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            return;
        }
    }
}

void RUN_SCOPED_BASE::reset_all() {
    for (RUN_SCOPED_BASE* value = newest; value != nullptr; value = value->next_) value->reset();
}
