// The container cases of the pin reader: arrays, array2 tables, lists, args,
// hashes and sets, each built afresh and put in place only when complete.
#pragma once

#include "persist/pin_state.h"
