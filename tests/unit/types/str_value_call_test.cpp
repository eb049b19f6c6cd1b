// The call of a str value itself as a function (key "§"): a new str made
// of the arguments' output texts, written as `out` writes them.
#include <gtest/gtest.h>

#include <string>

#include "base/str_data.h"
#include "base/stream_format.h"
#include "eval/call_args.h"
#include "front/tree_node.h"
#include "number/big_real.h"
#include "object/object.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The text of the one str that the call yields, with the arguments 1,
// 'a' and 2.5; the values are freed afterwards.
std::string made_text(int& made_count, PASS& made_mode) {
    TREE_NODE node("s", nullptr, -1, 1, 1);
    CALL_ARG items[] = {CALL_ARG::of_int(1L), CALL_ARG::of_char('a'), CALL_ARG::of_real(BIG_REAL("2.5"))};
    CALL_ARGS args;
    args.key = SIGNATURE_SEPARATOR_TEXT "int;char;real;" SIGNATURE_SEPARATOR_TEXT;
    args.items = items;
    args.count = 3;
    RESULT_LIST results;
    OBJECT receiver(TYPE_LETTER::STR);
    EXPECT_TRUE(builtin_str_functions(&node, &args, &results, CALL_ARG(&receiver, PASS::VARIABLE, false), CALL_ARG()));
    made_count = results.count;
    if (results.count > 0) made_mode = results.head->item.mode;
    std::string text = results.count > 0 ? results.head->item.object->data.str->text.text() : "";
    for (CALL_ARG& result : results) delete result.object;
    for (CALL_ARG& item : items) delete item.object;
    return text;
}

}  // namespace

TEST(StrValueCall, YieldsOneNewStrOfTheTextsWithTheStringStreamsSettings) {
    int count = 0;
    PASS mode = PASS::LITERAL;
    EXPECT_EQ(made_text(count, mode), "1a2.5");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mode, PASS::CONSTANT_RESULT);

    string_format.set_output_separator(",");
    EXPECT_EQ(made_text(count, mode), "1,a,2.5");
    // The separator is never padded and never advances the column; a text
    // as long as its width gets no fill.
    (void)string_format.parse_columns("+2-2", '.');
    EXPECT_EQ(made_text(count, mode), ".1,a.,2.5");
    EXPECT_EQ(string_format.current_column, 1);
    string_format.clear_columns();
    string_format.clear_output_separator();
}
