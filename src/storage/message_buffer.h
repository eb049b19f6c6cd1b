// The message buffer of a storage unit: a message-table text filled with its
// numbers, valid until the unit formats its next message.
#pragma once

#include <string>

#include "base/messages.h"

class MESSAGE_BUFFER {
public:
    // Looks the key up in the message table and fills its %d conversions.
    const char* format(MESSAGE_KEY key, ...);
    void clear();

private:
    std::string text;
};
