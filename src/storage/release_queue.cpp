#include "storage/release_queue.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "object/object.h"

namespace {

struct QUEUED_PART {
    void* item;
    RELEASE_FUNCTION release;
};

// The parts not destroyed yet. While the outermost batch drains it, the
// next part to go is the last one.
std::vector<QUEUED_PART> queue;
int open_batches = 0;
bool draining = false;

// The chain that later chains of its kind may join: the last part queued,
// while it has not been taken.
struct OPEN_CHAIN {
    const RELEASE_CHAIN_KIND* kind = nullptr;  // null when there is none
    std::size_t index = 0;                     // its place in the queue
    void* last = nullptr;
};
OPEN_CHAIN open_chain;

// Past this many parts the queue gives its storage back once it is empty:
// one large release should not hold it for the rest of the run.
constexpr std::size_t KEPT_CAPACITY = 4096;

void delete_object(void* item) { delete static_cast<OBJECT*>(item); }

bool joins_open_chain(const RELEASE_CHAIN_KIND& kind) {
    return open_chain.kind == &kind && open_chain.index + 1 == queue.size();
}

}  // namespace

RELEASE_BATCH::RELEASE_BATCH() { ++open_batches; }

RELEASE_BATCH::~RELEASE_BATCH() {
    --open_batches;
    if (open_batches > 0 || draining) return;
    draining = true;
    // Depth first: the parts that one release queues go next, in the order
    // queued, before the parts queued ahead of them. A structure then dies
    // in the order it was built, and the pool hands its records out again
    // in that order (or its reverse): a structure built later from them
    // lies together again, as the first one did. Freed level by level, the
    // records of a later tree were cut from all over the old one, and every
    // walk of it missed the cache about twice as often.
    std::reverse(queue.begin(), queue.end());
    while (!queue.empty()) {
        QUEUED_PART part = queue.back();
        queue.pop_back();
        std::size_t below = queue.size();
        open_chain = OPEN_CHAIN{};
        part.release(part.item);  // may queue further parts at the end
        std::reverse(queue.begin() + static_cast<std::ptrdiff_t>(below), queue.end());
    }
    if (queue.capacity() > KEPT_CAPACITY) {
        std::vector<QUEUED_PART>().swap(queue);
    } else {
        queue.clear();
    }
    open_chain = OPEN_CHAIN{};
    draining = false;
}

void release_later(void* item, RELEASE_FUNCTION release) { queue.push_back(QUEUED_PART{item, release}); }

void release_chain_later(void* first, void* last, const RELEASE_CHAIN_KIND& kind) {
    if (joins_open_chain(kind)) {
        kind.join(open_chain.last, first);
    } else {
        queue.push_back(QUEUED_PART{first, kind.release});
        open_chain.kind = &kind;
        open_chain.index = queue.size() - 1;
    }
    open_chain.last = last;
}

void release_object(OBJECT* object) {
    if (object == nullptr) return;
    RELEASE_BATCH batch;
    release_later(object, delete_object);
}
