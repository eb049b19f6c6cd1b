#include "base/storage_limit.h"

#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "base/messages.h"
#include "base/small_pool.h"

bool storage_within_reach(long long count, std::size_t bytes_each) {
    if (count > INT_MAX) return false;
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    long long memory = pages > 0 && page_size > 0 ? static_cast<long long>(pages) * page_size : LLONG_MAX;
    long long each = bytes_each > 0 ? static_cast<long long>(bytes_each) : 1;
    return count <= memory / 2 / each;
}

STRING storage_refusal(long long count) { return STRING(0, message_text("arrspenicverf"), count); }

STRING storage_refusal(const char* count_digits) {
    // The digits take the place of the message's one number; they are never
    // read as a format.
    const char* message = message_text("arrspenicverf");
    const char* number = std::strstr(message, "%lld");
    if (number == nullptr) return STRING(message);
    STRING text;
    text.append_bytes(message, static_cast<int>(number - message));
    text.append(count_digits);
    text.append(number + 4);
    return text;
}

void release_spare_storage() {
    static_cast<void>(small_pool_trim());  // the bytes given back are not needed
    malloc_trim(0);
}
