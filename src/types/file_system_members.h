// The members of file that work on the file as a whole: exists, size and
// cmp (functions), remove, move, make and copy (procedures), each a row of
// the file handlers' tables that names its member here.
#pragma once

#include "object/call_arg.h"

struct MEMBER_CALL;

enum class FILE_SYSTEM_MEMBER { EXISTS, SIZE, CMP, REMOVE, MOVE, MAKE, COPY };

// Performs the member on the receiver's file; raises its failures as errors
// of the call.
void file_system_function(const MEMBER_CALL& call, FILE_SYSTEM_MEMBER member, CALL_ARG receiver, RESULT_LIST* results);
void file_system_procedure(const MEMBER_CALL& call, FILE_SYSTEM_MEMBER member, CALL_ARG receiver);
