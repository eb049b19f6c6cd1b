// The language-level exception in flight: the one record that a `throw` or a
// failed statement leaves pending, which makes blocks skip their statements
// until a `catch` takes it or the run reports it.
#pragma once

#include "base/error.h"
#include "base/string.h"
#include "exec/execution_state.h"

struct ERROR;
class OBJECT;
struct TREE_NODE;

/*
 * The pending record. There is never more than one: whoever makes a new one
 * frees the old one first.
 *   file, line  where the statement that threw or failed stands; a record
 *               made at a statement keeps the file by its index instead
 *               (file_at_index), so that a throw copies no name that only
 *               an uncaught report or a re-raise reads
 *   message     empty for a `throw`; the error's message, or "System error",
 *               for an exception that a statement guard converted
 *   kind        'u' made by `throw`, 's' made by a statement guard
 *   thrown      owned: the value in flight, a copy of the thrown value or a
 *               new error value (letter e)
 *   raised_again set while an ERROR made of this record is on its way to a
 *               statement guard, which then keeps the record instead of
 *               converting the ERROR: a re-raise while the thrown value is
 *               no error value, or a statement ended for the exception
 */
struct PENDING_THROW {
    ERROR_FILE file;
    int file_index = 0;
    bool file_at_index = false;
    int line = 0;
    STRING message;
    ERROR_KIND kind = ERROR_KIND::SYSTEM;
    OBJECT* thrown = nullptr;
    bool raised_again = false;

    // One for every throw that a catch takes back.
    SMALL_POOL_ALLOCATED

    PENDING_THROW() = default;
    PENDING_THROW(const PENDING_THROW&) = delete;
    PENDING_THROW& operator=(const PENDING_THROW&) = delete;
    ~PENDING_THROW();

    // The statement's position: its file by index, its line.
    void place_at(const TREE_NODE* statement);
    // The name of the file, whichever way it is kept.
    ERROR_FILE file_name() const;
};

// The pending record is execution.pending_throw (exec/execution_state.h),
// null when no exception is pending.

// True when a language exception is pending; `error` then receives the error
// to throw again: for a thrown error value (letter e, or E in an any) a copy
// of its ERROR record, which the statement guard that catches it makes the
// pending exception again; for any other thrown value the pending
// exception's own file, line, message and kind (the value's payload is never
// read as an ERROR), and the re-raise is marked in the record, so that the
// guard keeps the record, and the thrown value, as they are.
bool pending_exception_error(ERROR& error);

// Makes `record` the pending exception, freeing the one it replaces. The
// pending record is made, taken and freed only through these functions.
void set_pending_throw(PENDING_THROW* record);
// Frees the pending record, if any, and clears it.
void clear_pending_throw();
// Takes the pending record away without freeing it (the caller owns it).
PENDING_THROW* take_pending_throw();

// Ends the statement whose arguments have just left an exception pending, so
// that it has no further effect: throws the pending exception again, marked
// so that the statement guard keeps the record as it is.
[[noreturn]] void leave_for_pending_exception();

// The statement guard's conversion of an error raised by a statement: the
// error becomes the pending exception (kind 's', a new error value holding
// the error's own four fields), except when it is the pending exception
// raised again, which stays pending unchanged.
void pend_error(const ERROR& error);
// The conversion of any other exception: "System error" at the statement,
// with an error value of an empty record.
void pend_unexpected(TREE_NODE* statement);
