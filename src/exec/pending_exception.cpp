/*
 * Keeps the one exception record in execution.pending_throw and converts between it and thrown
 * ERRORs. pend_error and pend_unexpected turn a failure into a record; pending_exception_error and
 * leave_for_pending_exception go the other way. The raised_again mark links both directions: it is
 * set when an ERROR is built from the record's own fields, and pend_error then clears it and keeps
 * the record instead of building a second one. Replacement goes through set_pending_throw, which
 * frees the old record, while take_pending_throw hands it over unfreed.
 */
#include "exec/pending_exception.h"

#include "base/error.h"
#include "base/messages.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// A new error value holding the four fields of an error record.
OBJECT* new_error_value(const ERROR& fields) {
    OBJECT* value = new OBJECT(TYPE_LETTER::ERROR);
    *value->data.error = fields;
    return value;
}

}  // namespace

PENDING_THROW::~PENDING_THROW() { delete thrown; }

void PENDING_THROW::place_at(const TREE_NODE* statement) {
    file_index = statement->file_index;
    file_at_index = true;
    line = statement->line;
}

ERROR_FILE PENDING_THROW::file_name() const { return file_at_index ? error_file_of_index(file_index) : file; }

bool pending_exception_error(ERROR& error) {
    if (execution.pending_throw == nullptr) return false;
    OBJECT* thrown = execution.pending_throw->thrown;
    // A thrown link is judged by the value one step behind it, so a link to an error value counts
    // as an error.
    if (thrown != nullptr && is_link_letter(thrown->type)) thrown = thrown->follow_one_link();
    if (thrown != nullptr && lower_letter(thrown->type) == TYPE_LETTER::ERROR && thrown->data.error != nullptr) {
        // The error value's own record: the guard that catches it makes it
        // pending again, at the value's own file and line.
        error = *thrown->data.error;
    } else {
        error = ERROR(execution.pending_throw->file_name(), execution.pending_throw->line,
                      execution.pending_throw->message, execution.pending_throw->kind);
        execution.pending_throw->raised_again = true;
    }
    return true;
}

// An exception must be pending here, since the record is read without a null check.
void leave_for_pending_exception() {
    execution.pending_throw->raised_again = true;
    throw ERROR(execution.pending_throw->file_name(), execution.pending_throw->line, execution.pending_throw->message,
                execution.pending_throw->kind);
}

void set_pending_throw(PENDING_THROW* record) {
    // Setting the record that already pends must do nothing: the delete below would free it and
    // leave execution.pending_throw dangling.
    if (record == execution.pending_throw) return;
    delete execution.pending_throw;
    execution.pending_throw = record;
    execution.note_what_pends();
}

void clear_pending_throw() { set_pending_throw(nullptr); }

PENDING_THROW* take_pending_throw() {
    PENDING_THROW* record = execution.pending_throw;
    execution.pending_throw = nullptr;
    execution.note_what_pends();
    return record;
}

void pend_error(const ERROR& error) {
    // The pending exception raised again as it is: the record stays.
    if (execution.pending_throw != nullptr && execution.pending_throw->raised_again) {
        execution.pending_throw->raised_again = false;
        return;
    }
    PENDING_THROW* record = new PENDING_THROW;
    record->file = error.file;
    record->line = error.line;
    record->message = error.message;
    // The record is SYSTEM whatever error.kind says; the copy in thrown keeps the original kind,
    // which report_uncaught_exception reads.
    record->kind = ERROR_KIND::SYSTEM;
    record->thrown = new_error_value(error);
    set_pending_throw(record);
}

void pend_unexpected(TREE_NODE* statement) {
    PENDING_THROW* record = new PENDING_THROW;
    record->place_at(statement);
    record->message = STRING(message_text("sysfeh"));
    record->kind = ERROR_KIND::SYSTEM;
    record->thrown = new OBJECT(TYPE_LETTER::ERROR);
    set_pending_throw(record);
}
