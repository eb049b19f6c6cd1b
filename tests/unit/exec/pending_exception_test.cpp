// The pending exception: what raise_error throws again while one is
// pending, and what the statement guard's conversions leave pending.
#include <gtest/gtest.h>

#include "base/error.h"
#include "base/run_state.h"
#include "exec/pending_exception.h"
#include "exec/program_run.h"
#include "object/call_arg.h"
#include "object/object.h"

namespace {

// Makes a record pending whose thrown value is `thrown`, as `throw` does.
PENDING_THROW* pend_thrown(OBJECT* thrown) {
    PENDING_THROW* record = new PENDING_THROW;
    record->file = STRING("t.zel");
    record->line = 7;
    record->kind = ERROR_KIND::USER;
    record->thrown = thrown;
    set_pending_throw(record);
    return record;
}

// The ERROR that raise_error throws at file index -1, line 3, while the
// record is pending.
ERROR raised_again() {
    try {
        raise_error_at(-1, 3, ROUTINE_KIND::NONE, nullptr, "a new error", ERROR_KIND::SYSTEM);
    } catch (const ERROR& error) {
        return error;
    }
    return ERROR();
}

class PendingException : public ::testing::Test {
protected:
    void SetUp() override {
        run.start(1);
        run.program_args->items[0] = "t.zel";
        run.program_args->count = 1;
    }
    void TearDown() override {
        clear_pending_throw();
        run.finish();
    }
};

}  // namespace

TEST_F(PendingException, RaisingAgainNeverReplacesAThrownValue) {
    // Values of several types, none of them an error value: the record that
    // a statement guard meets after the re-raise is the same record with
    // the same thrown value.
    const TYPE_LETTER letters[] = {TYPE_LETTER::INT, TYPE_LETTER::STR, TYPE_LETTER::BOOL, TYPE_LETTER::CHAR};
    for (TYPE_LETTER letter : letters) {
        OBJECT* thrown = new OBJECT(letter);
        PENDING_THROW* record = pend_thrown(thrown);
        ERROR error = raised_again();
        EXPECT_STREQ(error.file.text(), "t.zel") << type_letter_char(letter);
        EXPECT_EQ(error.line, 7) << type_letter_char(letter);
        pend_error(error);
        ASSERT_EQ(execution.pending_throw, record) << type_letter_char(letter);
        EXPECT_EQ(execution.pending_throw->thrown, thrown) << type_letter_char(letter);
        EXPECT_EQ(execution.pending_throw->thrown->type, letter);
    }
}

TEST_F(PendingException, AThrownErrorValueIsRaisedWithItsOwnRecord) {
    OBJECT* thrown = new OBJECT(TYPE_LETTER::ERROR);
    *thrown->data.error = ERROR("other.zel", 12, "Division by zero", ERROR_KIND::ANALYSIS);
    PENDING_THROW* record = pend_thrown(thrown);
    ERROR error = raised_again();
    EXPECT_STREQ(error.file.text(), "other.zel");
    EXPECT_EQ(error.line, 12);
    EXPECT_STREQ(error.message.text(), "Division by zero");
    EXPECT_EQ(error.kind, ERROR_KIND::ANALYSIS);
    // The guard makes the copy pending again: the record then names the
    // error value's own file and line.
    pend_error(error);
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_NE(execution.pending_throw, record);
    EXPECT_STREQ(execution.pending_throw->file.text(), "other.zel");
    EXPECT_EQ(execution.pending_throw->line, 12);
    EXPECT_STREQ(execution.pending_throw->message.text(), "Division by zero");
    ASSERT_EQ(execution.pending_throw->thrown->type, TYPE_LETTER::ERROR);
    EXPECT_EQ(execution.pending_throw->thrown->data.error->kind, ERROR_KIND::ANALYSIS);
    EXPECT_EQ(execution.pending_throw->thrown->data.error->line, 12);
}

TEST_F(PendingException, AnErrorThatIsNoReRaiseReplacesTheRecord) {
    pend_thrown(new OBJECT(TYPE_LETTER::INT));
    pend_error(ERROR("t.zel", 9, "internal error in pop(): list is empty", ERROR_KIND::SYNTAX));
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_EQ(execution.pending_throw->kind, ERROR_KIND::SYSTEM);
    EXPECT_EQ(execution.pending_throw->line, 9);
    EXPECT_STREQ(execution.pending_throw->message.text(), "internal error in pop(): list is empty");
    // The thrown value is a new error value that keeps the error's own kind.
    OBJECT* thrown = execution.pending_throw->thrown;
    ASSERT_EQ(thrown->type, TYPE_LETTER::ERROR);
    EXPECT_EQ(thrown->data.error->kind, ERROR_KIND::SYNTAX);
    EXPECT_EQ(thrown->data.error->line, 9);
}

TEST_F(PendingException, NothingPendingRaisesTheNewError) {
    ERROR error = raised_again();
    EXPECT_STREQ(error.message.text(), "a new error");
    EXPECT_EQ(error.line, 3);
    pend_error(error);
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_STREQ(execution.pending_throw->message.text(), "a new error");
    // After a catch took the record, a later error is converted anew.
    clear_pending_throw();
    pend_error(ERROR("t.zel", 4, "second", ERROR_KIND::SYSTEM));
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_STREQ(execution.pending_throw->message.text(), "second");
}

TEST_F(PendingException, TheUncaughtExceptionIsReportedWithThePendingPlace) {
    struct CASE {
        TYPE_LETTER letter;
        ERROR_KIND error_kind;  // for an error value
        const char* report;
    };
    const CASE cases[] = {
        {TYPE_LETTER::INT, ERROR_KIND::SYSTEM,
         "System error in file 't.zel', line '7':\n  Unhandled exception of type 'int'\n"},
        {TYPE_LETTER::STR, ERROR_KIND::SYSTEM,
         "System error in file 't.zel', line '7':\n  Unhandled exception of type 'str'\n"},
        // An error value that the program made itself names its type too.
        {TYPE_LETTER::ERROR, ERROR_KIND::USER,
         "System error in file 't.zel', line '7':\n  Unhandled exception of type 'error'\n"},
        // Any other error value gives its own kind and message, at the
        // place of the pending record, not of its own record.
        {TYPE_LETTER::ERROR, ERROR_KIND::ANALYSIS, "Analysis error in file 't.zel', line '7':\n  Unknown type 'T'\n"},
        {TYPE_LETTER::ERROR, ERROR_KIND::SYSTEM, "System error in file 't.zel', line '7':\n  Unknown type 'T'\n"},
    };
    for (const CASE& c : cases) {
        OBJECT* thrown = new OBJECT(c.letter);
        if (c.letter == TYPE_LETTER::ERROR)
            *thrown->data.error = ERROR("other.zel", 12, "Unknown type 'T'", c.error_kind);
        pend_thrown(thrown);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(report_uncaught_exception());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.report)
            << type_letter_char(c.letter) << static_cast<char>(c.error_kind);
        EXPECT_EQ(execution.pending_throw, nullptr);
    }
    EXPECT_FALSE(report_uncaught_exception());
}
