#include "storage/release_queue.h"

#include <cstddef>
#include <vector>

#include "object/object.h"

namespace {

struct QUEUED_PART {
    void* item;
    RELEASE_FUNCTION release;
};

std::vector<QUEUED_PART> queue;
std::size_t next_to_release = 0;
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
    return open_chain.kind == &kind && open_chain.index + 1 == queue.size() && open_chain.index >= next_to_release;
}

}  // namespace

RELEASE_BATCH::RELEASE_BATCH() { ++open_batches; }

RELEASE_BATCH::~RELEASE_BATCH() {
    --open_batches;
    if (open_batches > 0 || draining) return;
    draining = true;
    while (next_to_release < queue.size()) {
        QUEUED_PART part = queue[next_to_release++];
        part.release(part.item);  // may queue further parts at the end
    }
    if (queue.capacity() > KEPT_CAPACITY) {
        std::vector<QUEUED_PART>().swap(queue);
    } else {
        queue.clear();
    }
    next_to_release = 0;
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
