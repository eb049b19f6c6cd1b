// The run-time record of a routine: what the runs of a routine and of the
// calls in its body find out and keep for later runs. It lives apart from
// the analysed tree, which holds only what the analysis built.
//
// The analysis numbers every routine, the program's own statements counting
// as one, and every call node within its routine (front/call_sites.h). A
// routine's record is made at the first use of its number and lives until
// the end of the run, when routine_records_clear_statics frees every record
// at once. Records never move: what points into one stays valid while the
// routine recurses or the program calls anything else.
#pragma once

#include <memory>
#include <vector>

#include "eval/call_site_cache.h"

struct ROUTINE_RECORD {
    // One per call site of the routine, by the call's number; made up to the
    // highest number that remembered a routine.
    std::vector<CALL_SITE_CACHE> call_sites;
};

// Every record made, by routine number; a null entry has none yet.
extern std::vector<std::unique_ptr<ROUTINE_RECORD>> routine_records;

// The record of routine `number`, made when there is none yet.
ROUTINE_RECORD& routine_record(int number);

// The record of routine `number`, or null while none was made.
inline const ROUTINE_RECORD* existing_routine_record(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < routine_records.size()
               ? routine_records[static_cast<std::size_t>(number)].get()
               : nullptr;
}
