// The file-system helpers moved to the base services; this name stays for
// the methods of the types that include it.
#pragma once

#include "base/directory_test.h"
