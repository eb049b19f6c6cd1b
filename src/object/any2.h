// The payload of a pair (type letter u): two embedded objects.
#pragma once

#include "base/small_pool.h"
#include "object/object.h"

// The components are `any` objects. The second is declared last so that it
// dies first, as the pair's release requires.
struct ANY2 {
    SMALL_POOL_ALLOCATED

    OBJECT first{TYPE_LETTER::ANY};
    OBJECT second{TYPE_LETTER::ANY};

    ANY2() = default;
    ANY2(const ANY2&) = delete;
    ANY2& operator=(const ANY2&) = delete;
};
