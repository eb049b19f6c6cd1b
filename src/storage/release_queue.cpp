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

void delete_object(void* item) { delete static_cast<OBJECT*>(item); }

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
    queue.clear();
    next_to_release = 0;
    draining = false;
}

void release_later(void* item, RELEASE_FUNCTION release) { queue.push_back(QUEUED_PART{item, release}); }

void release_object(OBJECT* object) {
    if (object == nullptr) return;
    RELEASE_BATCH batch;
    release_later(object, delete_object);
}
