// The statement being executed; it lives with the base services so that
// every layer can read it without a call.
#pragma once

#include "base/current_statement.h"
