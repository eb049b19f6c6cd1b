// The message buffer of the object model: the checks of assignment, links,
// text conversion and member access return their finished texts in it.
#pragma once

#include "base/messages.h"

// The message table's text of the key, unformatted.
const char* object_message(MESSAGE_KEY key);
// The text of the key with its %s placeholders filled, in the buffer; valid
// until the next formatted message of the object model.
const char* object_message_format(MESSAGE_KEY key, const char* first, const char* second = "", const char* third = "");
