// Output text of values, the ".." of a value met again while written, and
// input text read into scalar values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "object/any2.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object_test_support.h"
#include "object/code_value.h"

namespace {

// Turns the null that object_from_text returns on success into "ok", so that success and refusal
// compare as strings and a mismatch prints the message.
std::string result(const char* message) { return message ? message : "ok"; }

TEST(OutputText, ScalarsAndTheirEmptyForms) {
    OBJECT truth(TYPE_LETTER::BOOL);
    EXPECT_EQ(text_of(&truth), "");
    truth.set_bool_value(1);
    EXPECT_EQ(text_of(&truth), "true");
    OBJECT character(TYPE_LETTER::CHAR);
    EXPECT_EQ(text_of(&character), "");
    character.set_char_value('z');
    EXPECT_EQ(text_of(&character), "z");
    OBJECT oper(TYPE_LETTER::OPER);
    oper.set_oper('<', '=');
    EXPECT_EQ(text_of(&oper), "<=");
    // A second character of 0 means a one-character operator, so nothing follows the plus.
    oper.set_oper('+', 0);
    EXPECT_EQ(text_of(&oper), "+");
    EXPECT_EQ(text_of(make_int("-42").get()), "-42");
    EXPECT_EQ(text_of(make_str("a b").get()), "a b");
    OBJECT error(TYPE_LETTER::ERROR);
    error.data.error->message = "went wrong";
    EXPECT_EQ(text_of(&error), "went wrong");
}

TEST(OutputText, ContainersInTheirForms) {
    OBJECT list(TYPE_LETTER::LIST);
    auto one = make_int("1");
    auto a = make_str("a");
    OBJECT inner(TYPE_LETTER::LIST);
    // Elements are copied in, so the temporary ints may die at the end of the statement.
    list_append(&inner, make_int("2").get());
    list_append(&inner, make_int("3").get());
    list_append(&list, one.get());
    list_append(&list, a.get());
    list_append(&list, &inner);
    EXPECT_EQ(text_of(&list), "(1,a,(2,3))");

    OBJECT array(TYPE_LETTER::ARRAY);
    ASSERT_FALSE(array.data.array->resize(5));
    // Five slots are made but only two are filled: the text names the filled ones by index and
    // leaves out 0, 2 and 4.
    array.data.array->set(1, make_int("7").get(), ASSIGN::VALUE);
    array.data.array->set(3, make_int("9").get(), ASSIGN::VALUE);
    EXPECT_EQ(text_of(&array), "[1->7,3->9]");

    OBJECT array2(TYPE_LETTER::ARRAY2);
    ASSERT_FALSE(array2.data.array2->resize(2, 2));
    // Of the four cells only (1,0) is filled, and a written cell carries both of its indices.
    array2.data.array2->set(1, 0, a.get(), ASSIGN::VALUE);
    EXPECT_EQ(text_of(&array2), "[(1,0)->a]");

    OBJECT hash(TYPE_LETTER::HASH);
    EXPECT_EQ(hash.data.hash->insert(a.get(), ASSIGN::VALUE, one.get(), ASSIGN::VALUE).refusal, nullptr);
    EXPECT_EQ(text_of(&hash), "[a->1]");
    OBJECT set(TYPE_LETTER::SET);
    // A set keeps its keys in the same kind of payload as a hash; a null result means the key was
    // taken.
    EXPECT_EQ(set.data.hash->insert_key(one.get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(text_of(&set), "{1}");

    OBJECT graph(TYPE_LETTER::GRAPH);
    graph.data.graph->append_node(one.get(), ASSIGN::VALUE);
    EXPECT_EQ(text_of(&graph), "<(1),{}>");

    OBJECT pair(TYPE_LETTER::PAIR);
    ASSERT_EQ(nullptr, pair.data.pair->first.assign(one.get(), ASSIGN::VALUE));
    ASSERT_EQ(nullptr, pair.data.pair->second.assign(a.get(), ASSIGN::VALUE));
    EXPECT_EQ(text_of(&pair), "1->a");
}

TEST(OutputText, AValueMetAgainWhileWrittenIsDots) {
    auto list = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    // The element must remain a reference for the list to contain itself, so it is appended with
    // REFERENCE_OR_VALUE instead of the helper's default VALUE.
    OBJECT self_ref(list.get(), ASSIGN::REFERENCE);
    list_append(list.get(), &self_ref, ASSIGN::REFERENCE_OR_VALUE);
    EXPECT_EQ(text_of(list.get()), "(..)");
    // Both elements lead back to the list while it is still being written, so each gives dots.
    list_append(list.get(), &self_ref, ASSIGN::REFERENCE_OR_VALUE);
    EXPECT_EQ(text_of(list.get()), "(..,..)");
    EXPECT_EQ(list->in_output, 0);
    // The mark is cleared: writing the same value again gives the same text.
    EXPECT_EQ(text_of(list.get()), "(..,..)");
}

TEST(OutputText, AHashWhoseReferenceKeyDiedIsWrittenWhole) {
    OBJECT hash(TYPE_LETTER::HASH);
    auto target = make_int("3");
    // This key goes in as a reference, so the hash does not own the int that target.reset()
    // destroys later; the other key and both values are copies.
    OBJECT key(target.get(), ASSIGN::REFERENCE);
    auto value = make_str("v");
    auto other_key = make_str("k");
    ASSERT_EQ(hash.data.hash->insert(other_key.get(), ASSIGN::VALUE, value.get(), ASSIGN::VALUE).refusal, nullptr);
    ASSERT_EQ(hash.data.hash->insert(&key, ASSIGN::REFERENCE_OR_VALUE, value.get(), ASSIGN::VALUE).refusal, nullptr);
    // The key's target dies: the hash re-buckets the key by its text while
    // it is written, inside the text of a list that refers to it.
    target.reset();
    OBJECT list(TYPE_LETTER::LIST);
    OBJECT ref(&hash, ASSIGN::REFERENCE);
    list_append(&list, &ref, ASSIGN::REFERENCE_OR_VALUE);
    list_append(&list, value.get());
    std::string text = text_of(&list);
    // The dead key writes no text, which leaves "->v". Its place relative to k depends on the
    // buckets, so both orders pass, and the closing v shows that the outer list goes on after the
    // hash.
    EXPECT_TRUE(text == "([->v,k->v],v)" || text == "([k->v,->v],v)") << text;
}

TEST(OutputText, CodeIsRefusedAloneAndSilentInsideAContainer) {
    OBJECT code(TYPE_LETTER::CODE);
    EXPECT_EQ(text_of(&code), "!Output of type 'code' not allowed");
    // An any holding code is refused under the same type name as a typed code.
    OBJECT any_code(held_letter(TYPE_LETTER::CODE));
    EXPECT_EQ(text_of(&any_code), "!Output of type 'code' not allowed");
    OBJECT list(TYPE_LETTER::LIST);
    // The code element writes nothing but keeps its place, so a comma still separates it from the
    // 5.
    list_append(&list, &code);
    list_append(&list, make_int("5").get());
    EXPECT_EQ(text_of(&list), "(,5)");
}

TEST(OutputText, ALinkWritesItsTarget) {
    auto text = make_str("target");
    OBJECT ref(text.get(), ASSIGN::REFERENCE);
    // The alias is made from the reference, not from the string, yet writing it must end at the
    // string all the same.
    OBJECT alias(&ref, ASSIGN::ALIAS);
    EXPECT_EQ(text_of(&ref), "target");
    EXPECT_EQ(text_of(&alias), "target");
}

TEST(InputText, ScalarConversions) {
    struct CASE {
        TYPE_LETTER letter;
        const char* input;
        const char* refusal;  // null: accepted
        const char* written;  // the text afterwards
    };
    const CASE cases[] = {
        {TYPE_LETTER::BOOL, "true", nullptr, "true"},
        {TYPE_LETTER::BOOL, "false", nullptr, "false"},
        {TYPE_LETTER::BOOL, "yes", "Conversion of string 'yes' into type 'bool' not possible", ""},
        {TYPE_LETTER::CHAR, "q", nullptr, "q"},
        {TYPE_LETTER::CHAR, "qq", "Conversion of string 'qq' into type 'char' not possible", ""},
        {TYPE_LETTER::CHAR, "", "Conversion of string '' into type 'char' not possible", ""},
        {TYPE_LETTER::INT, "-17", nullptr, "-17"},
        {TYPE_LETTER::INT, "1.5", "Conversion of string '1.5' into type 'int' not possible", ""},
        {TYPE_LETTER::INT, "", "Conversion of string '' into type 'int' not possible", ""},
        {TYPE_LETTER::REAL, "2.5", nullptr, "2.5"},
        {TYPE_LETTER::REAL, "x", "Conversion of string 'x' into type 'real' not possible", ""},
        {TYPE_LETTER::REAL, "1e99999999", "Conversion of string '1e99999999' into type 'real' not possible", ""},
        {TYPE_LETTER::STR, "any text", nullptr, "any text"},
        {TYPE_LETTER::LIST, "1", "Input of type 'list' not allowed", "()"},
        {TYPE_LETTER::CODE, "1", "Input of type 'code' not allowed", "!Output of type 'code' not allowed"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(1, type_letter_char(c.letter)) + " " + c.input);
        // Each row starts from a new object, so after a refusal the expected text is that of an
        // untouched value: "1.5" into an int leaves "", and a list stays "()".
        OBJECT object(c.letter);
        EXPECT_EQ(result(object_from_text(&object, c.input)), c.refusal ? c.refusal : "ok");
        EXPECT_EQ(text_of(&object), c.written);
    }
}

TEST(InputText, AnAnyReceivesAString) {
    OBJECT any(TYPE_LETTER::ANY);
    EXPECT_EQ(object_from_text(&any, "12"), nullptr);
    // The text does not choose the type: "12" looks like an int, yet the any ends up holding a
    // str.
    EXPECT_EQ(any.type, held_letter(TYPE_LETTER::STR));
    EXPECT_EQ(text_of(&any), "12");
    OBJECT number(held_letter(TYPE_LETTER::INT));  // an `any` holding an int takes the string too
    // A typed int would refuse "x"; here the held int gives way to a str.
    EXPECT_EQ(object_from_text(&number, "x"), nullptr);
    EXPECT_EQ(number.type, held_letter(TYPE_LETTER::STR));
}

TEST(InputText, ALinkReceivesIntoItsTarget) {
    auto number = make_int("1");
    OBJECT ref(number.get(), ASSIGN::REFERENCE);
    // The reference passes the text on and the target's own type governs: "99" is read as an int
    // into number.
    EXPECT_EQ(object_from_text(&ref, "99"), nullptr);
    EXPECT_EQ(text_of(number.get()), "99");
}

}  // namespace
