/*
 * One counter serves tables of all key and value types.
 */
#include "base/hash_table.h"

uint64_t next_hash_table_serial() {
    static uint64_t serial = 0;
    // The first call returns 1, not 0.
    return ++serial;
}
