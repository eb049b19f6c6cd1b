#include "storage/position_index.h"

void POSITION_INDEX::cut(int position) {
    if (position >= known()) return;
    if (position <= 0) {
        nodes_.clear();
        start_ = 0;
        return;
    }
    nodes_.resize(start_ + position);
}

void POSITION_INDEX::drop_first() {
    if (known() == 0) return;
    ++start_;
    // The dropped slots are given back once they outnumber the kept ones,
    // so that a queue costs amortized constant time and bounded memory.
    if (start_ >= 64 && start_ > known()) {
        nodes_.erase(nodes_.begin(), nodes_.begin() + start_);
        start_ = 0;
    }
}

bool POSITION_INDEX::add_first(VALUE_LIST_NODE* node) {
    if (start_ == 0) {
        cut(0);
        return false;
    }
    nodes_[--start_] = node;
    return true;
}
