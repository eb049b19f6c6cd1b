// The identifier test of the scanner: names of applications and of
// program elements.
#pragma once

#include "base/string.h"

// True when the text is not empty, begins with a letter or "_" and holds
// only letters, digits and "_".
bool is_identifier(const STRING& text);
