// The refusal texts of the writer and the reader: a message table text with
// its placeholders (%s, %d, %c) filled in order, kept in one buffer of the
// persistence layer that stays valid until the next refusal.
#pragma once

#include <initializer_list>
#include <string>

#include "base/messages.h"

const char* persist_message(MESSAGE_KEY key, std::initializer_list<std::string> fills = {});
// The key's text, a blank and the byte in single quotes.
const char* persist_message_with_byte(MESSAGE_KEY key, char byte);
