// The scanner takes exactly one value out of a stream and reports where the
// text ends too early or begins no value.
#include <gtest/gtest.h>

#include <string>

#include "base/str_data.h"
#include "base/string.h"
#include "persist/pin_scanner.h"

namespace {

struct SCAN {
    const char* input;
    bool taken;
    // Compared on failure too: what was consumed up to the fault is still in the copy.
    const char* copy;   // the bytes taken
    const char* error;  // null for none
};

TEST(PinScanner, TakesOneValueAndReportsItsFaults) {
    // The error names the innermost value that was left open: "l2li1i" ends between elements and
    // blames the list, while "l2li1" ends inside the number and blames the int. A negative count
    // stops the scan right after the header, so "l-1li1i" yields just "l-1l". Empty input is not
    // taken, yet it is no error, and a lone "Q" is taken and still refused, so both results have
    // to be looked at.
    const SCAN cases[] = {
        {"", false, "", nullptr},
        {"xi5i", true, "x", nullptr},
        {"i5ii6i", true, "i5i", nullptr},
        {"l2li1i", false, "l2li1i", "Incomplete type 'list'"},
        {"l2li1", false, "l2li1", "Incomplete type 'int'"},
        {"Q", true, "Q", "Unknown type 'Q'"},
        {"l1lQ", false, "l1lQ", "Unknown type 'Q'"},
        {"l-1li1i", false, "l-1l", "Incomplete type 'list'"},
        {"s-5sabc", false, "s-5s", "Incomplete type 'str'"},
        {"$-1$i5i", false, "$-1$", "Incomplete type 'ref'"},
        {"K1Kt:-1:k1k0kc", false, "K1Kt:-1:", "Incomplete type 'type'"},
        {"K0KX0c", true, "K0KX0c", nullptr},
        {"$12", false, "$12", "Incomplete type 'ref'"},
        {"s3sa:b!", true, "s3sa:b", nullptr},
        {"g1g1g0&0&i5i0&0&-1&1&0&1&0&i7ix", true, "g1g1g0&0&i5i0&0&-1&1&0&1&0&i7i", nullptr},
        {"z-1z-1zi1i", false, "z-1z", "Incomplete type 'array2'"},
        {"K1Ka:b:1:m:k1k0ki1i", true, "K1Ka:b:1:m:k1k0ki1i", nullptr},
    };
    for (const SCAN& c : cases) {
        STR_DATA stream(c.input);
        STRING copy;
        REFUSABLE<bool> taken = pin_scan_value(stream, copy);
        const char* error = taken.refusal;
        EXPECT_EQ(taken.value, c.taken) << c.input;
        EXPECT_STREQ(copy.text(), c.copy) << c.input;
        if (c.error == nullptr) {
            EXPECT_EQ(error, nullptr) << c.input;
        } else {
            ASSERT_NE(error, nullptr) << c.input;
            EXPECT_STREQ(error, c.error) << c.input;
        }
    }
}

TEST(PinScanner, LeavesTheRestInTheStream) {
    STR_DATA stream("i5il1ls1sx");
    STRING first, second;
    ASSERT_TRUE(pin_scan_value(stream, first).value);
    ASSERT_TRUE(pin_scan_value(stream, second).value);
    // The final x is the one byte of the string "s1sx", not a leftover, so the second scan empties
    // the stream. The third then answers false without a refusal, which tells a finished stream
    // from a broken value.
    EXPECT_STREQ(second.text(), "l1ls1sx");
    STRING none;
    REFUSABLE<bool> taken = pin_scan_value(stream, none);
    EXPECT_FALSE(taken.value);
    EXPECT_EQ(taken.refusal, nullptr);
}

}  // namespace
