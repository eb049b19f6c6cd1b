/*
 * Holds the larger operations of ARRAY, which work on its slot row: resizing, reordering by keys
 * and finding the first undefined slot.
 */
#include "storage/array.h"

#include <memory>

#include "base/run_scoped.h"
#include "object/element_services.h"
#include "storage/message_buffer.h"

namespace {

RUN_SCOPED<MESSAGE_BUFFER> undefined_message;

}  // namespace

bool ARRAY::resize(int new_size) {
    if (new_size < 1) return true;
    // Has to come before the resize, which leaves every slot undefined and so drops the elements
    // held.
    refuse_removal_of_all();
    return slots_.resize(new_size);
}

const char* ARRAY::sort(OBJECT** keys, bool ascending) {
    int size = slots_.count();
    if (size < 2) return nullptr;
    std::unique_ptr<int[]> permutation(new int[size]);
    for (int i = 0; i < size; ++i) permutation[i] = i;
    // The keys are sorted, not the elements: the permutation starts as the identity, records the
    // order reached and is then applied to the slots, even when a comparison failed.
    const char* message = sort_objects(keys, permutation.get(), size, ascending);
    slots_.permute(permutation.get());
    return message;
}

const char* ARRAY::first_undefined_message() {
    for (int i = 0; i < slots_.count(); ++i) {
        if (!slots_.is_defined(static_cast<std::size_t>(i))) return undefined_message.format("teselenicdef", i);
    }
    return nullptr;
}
