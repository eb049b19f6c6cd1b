/*
 * Checks the text class STRING on two sides: the text that each operation leaves, and the storage
 * it ends up in. Up to seven characters lie inline, which counts as capacity 8; longer texts take
 * a heap block that is a multiple of 256 bytes, or of 8 bytes once fitted, with the terminator
 * counted in. Many tests walk through a local table and start each row with a fresh object, so
 * rows and tests don't depend on each other. Much of the effort goes into the borders between
 * inline and heap, and into operations whose source is the object's own text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/string.h"

namespace {

// The result is often a temporary that dies at the end of the statement, so callers rely on STRING
// copying the characters it gets from c_str().
std::string repeat(char c, int n) { return std::string(n, c); }

}  // namespace

TEST(String, StorageFollowsLengthAndBlockRule) {
    STRING s("abcdefg");
    EXPECT_TRUE(s.is_inline());
    s.append_char('h');
    EXPECT_FALSE(s.is_inline());
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_STREQ(s.text(), "abcdefgh");

    // 255 characters and the terminator fill the 256 bytes exactly; one more needs 257 bytes and
    // so a second 256.
    STRING t(repeat('x', 255).c_str());
    EXPECT_EQ(t.capacity(), 256);
    t.append_char('y');
    EXPECT_EQ(t.capacity(), 512);
    EXPECT_EQ(t.length(), 256);
    EXPECT_EQ(t.text()[255], 'y');
    EXPECT_EQ(t.text()[256], 0);

    // Growing by appends at least doubles the block; a rebuilt text gets the
    // block of its own length again.
    STRING grown;
    for (int i = 0; i < 5000; i++) grown.append_char('g');
    EXPECT_GE(grown.capacity(), 5001);
    EXPECT_EQ(grown.capacity() % 256, 0);
    // The new text is as long as the old one but is still built afresh, so the spare room from the
    // appends goes: 5000 characters need 5001 bytes, and the next multiple of 256 is 5120.
    grown.replace("g", "h", true);
    EXPECT_EQ(grown.capacity(), 5120);
    EXPECT_EQ(grown.length(), 5000);
}

TEST(String, FitShrinksTheBlockAndTheTextStillGrows) {
    struct CASE {
        int length;
        int fitted;
    };
    // The fitted size is length plus terminator, rounded up to a multiple of 8: 15 gives 16, 16
    // needs 17 and gives 24, 300 needs 301 and gives 304. Length 3 simply stays inline.
    for (CASE c : {CASE{3, 8}, CASE{8, 16}, CASE{15, 16}, CASE{16, 24}, CASE{255, 256}, CASE{300, 304}}) {
        std::string want = repeat('k', c.length);
        STRING s(want.c_str());
        s.fit();
        EXPECT_EQ(s.capacity(), c.fitted) << c.length;
        EXPECT_STREQ(s.text(), want.c_str());
        // A text assigned fitted takes the same block, over a heap text too.
        STRING assigned("an earlier text, longer than seven");
        assigned.assign_fitted(STRING(want.c_str()));
        EXPECT_EQ(assigned.capacity(), c.fitted) << c.length;
        EXPECT_STREQ(assigned.text(), want.c_str());
        // Copied before s grows, so that erase_last below still works on the short text.
        STRING copy(s);
        EXPECT_STREQ(copy.text(), want.c_str());
        // Growing past the fitted block, and shrinking by one, keep the text whole.
        s.append("0123456789");
        want += "0123456789";
        EXPECT_STREQ(s.text(), want.c_str()) << c.length;
        // Ten characters were added, and the terminator needs the eleventh byte.
        EXPECT_GE(s.capacity(), c.length + 11);
        copy.erase_last();
        EXPECT_EQ(copy.length(), c.length - 1);
        EXPECT_EQ(copy.text()[c.length - 1], 0);
    }
}

// No time is measured here. If each append copied the whole text, the work would grow with the
// square of the length and the test would hardly come to an end.
TEST(String, BuildingLongTextsIsLinear) {
    STRING s;
    for (int i = 0; i < 20000000; i++) s.append_char(static_cast<char>('a' + i % 26));
    EXPECT_EQ(s.length(), 20000000);
    EXPECT_EQ(s.char_at(19999999), 'a' + 19999999 % 26);
    STRING t;
    for (int i = 0; i < 200000; i++) t.append("0123456789");
    EXPECT_EQ(t.length(), 2000000);
}

TEST(String, CopyKeepsBlockSizeOrGoesInline) {
    STRING big(repeat('a', 700).c_str());
    EXPECT_EQ(big.capacity(), 768);
    big.erase_range(10, 699);  // rebuilt by its own length: inline is not possible, 10 > 7
    EXPECT_EQ(big.length(), 10);
    EXPECT_EQ(big.capacity(), 256);

    STRING grown;
    // Appending one by one up to 1000 characters ends in a block of 1024, which the copy takes
    // over.
    for (int i = 0; i < 1000; i++) grown.append_char('z');
    STRING copy(grown);
    EXPECT_EQ(copy.capacity(), 1024);
    EXPECT_STREQ(copy.text(), grown.text());

    STRING five(0, "%s", "abcdefghij");
    // Both ends of the range belong to it: 5 to 9 removes five of ten characters, and the
    // remaining five fit inline again.
    five.erase_range(5, 9);
    EXPECT_TRUE(five.is_inline());
    STRING short_copy(five);
    EXPECT_TRUE(short_copy.is_inline());
    EXPECT_STREQ(short_copy.text(), "abcde");
}

TEST(String, FormattedConstructorHoldsWholeText) {
    EXPECT_STREQ(STRING(0, "%d", 5).text(), "5");
    EXPECT_STREQ(STRING(0, "%c", 'x').text(), "x");
    const char* empty_format = "";
    EXPECT_TRUE(STRING(0, empty_format).empty());
    // Flags and widths: the text is sized by its real length.
    STRING wide(0, "%-300d|", 7);
    EXPECT_EQ(wide.length(), 301);
    EXPECT_EQ(wide.capacity(), 512);
    EXPECT_EQ(wide.text()[0], '7');
    EXPECT_EQ(wide.text()[300], '|');
    STRING padded(0, "%05d", 42);
    EXPECT_STREQ(padded.text(), "00042");
    std::string long_arg = repeat('q', 400);
    STRING with_s(0, "<%s>", long_arg.c_str());
    EXPECT_EQ(with_s.length(), 402);
    EXPECT_STREQ(STRING(0, "%s in file '%s', line '%d'", "Syntax error", "f.zel", 3).text(),
                 "Syntax error in file 'f.zel', line '3'");
}

TEST(String, ClampingOfIndices) {
    STRING abc("abc");
    // Both indices are inclusive and are cut to the text, here to 0 and 2. A start behind the end,
    // as in the next line, gives an empty text.
    EXPECT_STREQ(abc.substring(-3, 99).text(), "abc");
    EXPECT_STREQ(abc.substring(2, 1).text(), "");
    EXPECT_STREQ(abc.substring(1, 1).text(), "b");
    // An index outside the text answers 0, which can't be mistaken for a stored character, since a
    // NUL is stored as 0xFF.
    EXPECT_EQ(abc.char_at(3), 0);
    EXPECT_EQ(abc.char_at(-1), 0);

    struct CASE {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(STRING&);
        const char* expect;
    };
    // Ranges are cut to the text only where they touch it: -2 to 1 becomes 0 to 1, so "ab" turns
    // into "Z", while 5 to 9 lies wholly outside and changes nothing.
    const CASE cases[] = {
        {"insert at -1 prepends", [](STRING& s) { s.insert(-1, "X"); }, "Xabc"},
        {"insert at 99 appends", [](STRING& s) { s.insert(99, "X"); }, "abcX"},
        {"insert in the middle", [](STRING& s) { s.insert(1, "XY"); }, "aXYbc"},
        {"replace_range outside", [](STRING& s) { s.replace_range(5, 9, "Z"); }, "abc"},
        {"replace_range clamped", [](STRING& s) { s.replace_range(-2, 1, "Z"); }, "Zc"},
        {"erase_range all", [](STRING& s) { s.erase_range(0, 2); }, ""},
        {"erase_char outside", [](STRING& s) { s.erase_char(3); }, "abc"},
        {"erase_char middle", [](STRING& s) { s.erase_char(1); }, "ac"},
        {"set_char outside", [](STRING& s) { s.set_char(-1, 'x'); }, "abc"},
        {"set_char", [](STRING& s) { s.set_char(2, 'x'); }, "abx"},
        {"erase_first", [](STRING& s) { s.erase_first(); }, "bc"},
        {"erase_last", [](STRING& s) { s.erase_last(); }, "ab"},
        {"reverse", [](STRING& s) { s.reverse(); }, "cba"},
        {"prepend", [](STRING& s) { s.prepend(">>"); }, ">>abc"},
    };
    for (const CASE& c : cases) {
        STRING s("abc");
        c.change(s);
        EXPECT_STREQ(s.text(), c.expect) << c.what;
    }
    STRING empty;
    empty.erase_first();
    empty.erase_last();
    EXPECT_TRUE(empty.empty());
}

TEST(String, ShorteningMovesBackInlineAndKeepsHeapText) {
    STRING s("abcdefghij");
    s.erase_range(0, 4);
    EXPECT_TRUE(s.is_inline());
    EXPECT_STREQ(s.text(), "fghij");
    // Backspacing a long text keeps it correct at every step.
    STRING line(repeat('k', 300).c_str());
    // On the way down the text passes from two blocks to one and at last from the heap to inline
    // storage.
    for (int i = 299; i >= 0; i--) {
        line.erase_last();
        ASSERT_EQ(line.length(), i);
        // std::string counts up to the terminator, so this shows that the terminator moved along
        // with the stored length.
        ASSERT_EQ(static_cast<int>(std::string(line.text()).size()), i);
    }
}

TEST(String, Find) {
    STRING abca("abca");
    // An empty pattern counts as not found, unlike in strstr.
    EXPECT_EQ(abca.find("", 0), -1);
    EXPECT_EQ(STRING("abc").find("abcd", 0), -1);
    EXPECT_EQ(abca.find("a", 0), 0);
    EXPECT_EQ(abca.find("a", 1), 3);
    EXPECT_EQ(abca.find("ca", 0), 2);
    EXPECT_EQ(abca.find("a", 4), -1);
    EXPECT_EQ(STRING().find("a", 0), -1);
}

TEST(String, FindLastCountsFromTheEnd) {
    STRING abca("abca");
    // The second argument says how many characters at the end to skip, and the answer is the
    // distance of the match's first character from the last one. So "bc", which starts at index 1
    // of 4, gives 2.
    EXPECT_EQ(abca.find_last("a", 0), 0);
    EXPECT_EQ(abca.find_last("a", 1), 3);
    EXPECT_EQ(abca.find_last("bc", 0), 2);
    EXPECT_EQ(abca.find_last("bc", 2), -1);  // the occurrence reaches into the skipped part
    EXPECT_EQ(abca.find_last("", 0), -1);
    EXPECT_EQ(abca.find_last("abcab", 0), -1);
}

TEST(String, Replace) {
    struct CASE {
        const char* text;
        const char* pat;
        const char* rep;
        bool all;
        bool from_end;
        const char* expect;
    };
    // Matches don't overlap, so the direction decides which characters are used up: "aa" in "aaa"
    // takes the first two from the front and gives "Xa", but the last two from the end and gives
    // "aX".
    const CASE cases[] = {
        {"aaaa", "aa", "X", true, false, "XX"},
        {"aaa", "aa", "X", true, false, "Xa"},
        {"aaa", "aa", "X", true, true, "aX"},
        {"abab", "ab", "Z", false, true, "abZ"},
        {"abab", "ab", "Z", true, true, "ZZ"},
        {"abab", "ab", "Z", false, false, "Zab"},
        {"xab", "ab", "Z", false, true, "xZ"},
        {"xab", "ab", "Z", false, false, "xZ"},
        {"abc", "", "Z", true, false, "abc"},
        {"abc", "", "Z", true, true, "abc"},
        {"abc", "x", "Z", true, false, "abc"},
        {"abc", "abcd", "Z", true, true, "abc"},
        // An empty outcome is stored too.
        {"aaa", "a", "", true, false, ""},
        {"aaa", "a", "", true, true, ""},
        {"ab", "ab", "", false, true, ""},
        {"a.b.c", ".", "::", true, false, "a::b::c"},
        {"a.b.c", ".", "::", true, true, "a::b::c"},
    };
    for (const CASE& c : cases) {
        STRING s(c.text);
        if (c.from_end) {
            s.replace_last(c.pat, c.rep, c.all);
        } else {
            s.replace(c.pat, c.rep, c.all);
        }
        EXPECT_STREQ(s.text(), c.expect) << c.text << " " << c.pat << " -> " << c.rep << (c.all ? " all" : "")
                                         << (c.from_end ? " from end" : "");
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c.expect).size()));
    }
}

TEST(String, ReplaceOnLongTextIsLinear) {
    std::string text = repeat('a', 200000);
    STRING s(text.c_str());
    // Each replacement changes the length; moving the rest of the text for each of the 200000
    // matches would make this quadratic.
    s.replace_last("a", "bb", true);
    EXPECT_EQ(s.length(), 400000);
    s.replace("bb", "c", true);
    EXPECT_EQ(s.length(), 200000);
    EXPECT_TRUE(s.starts_with("ccc"));
}

TEST(String, TrimAndStrip) {
    STRING blanks(" \t \t");
    // The argument is a set of single characters, not a text to match as a whole; an empty set
    // removes nothing.
    blanks.trim(" \t");
    EXPECT_TRUE(blanks.empty());
    STRING kept("  x  ");
    kept.trim("");
    EXPECT_STREQ(kept.text(), "  x  ");
    kept.trim(" ");
    EXPECT_STREQ(kept.text(), "x");

    const char* dash[] = {"-"};
    const char* none[] = {""};
    const char* two[] = {"ab", "-"};
    STRING a("--x");
    a.strip_leading(dash, 1);
    EXPECT_STREQ(a.text(), "x");
    STRING b("--x");
    // An empty text would match forever without shortening anything, so it must have no effect.
    b.strip_leading(none, 1);
    EXPECT_STREQ(b.text(), "--x");
    STRING c("-ab-abx");
    // After a removal the list is gone through again: "-" goes first, then "ab", "-" and "ab",
    // until neither text stands in front of the x.
    c.strip_leading(two, 2);
    EXPECT_STREQ(c.text(), "x");
    STRING d("xab--ab");
    d.strip_trailing(two, 2);
    EXPECT_STREQ(d.text(), "x");
    // Each text is removed as often as it occurs before the next is tried.
    const char* ab_a[] = {"ab", "a"};
    STRING f("aab");
    // "ab" doesn't match at first, then "a" is removed twice, which leaves "b". Going back to "ab"
    // after the first "a" would have left nothing.
    f.strip_leading(ab_a, 2);
    EXPECT_STREQ(f.text(), "b");
    const char* ba_a[] = {"ab", "b"};
    STRING g("abb");
    g.strip_trailing(ba_a, 2);
    EXPECT_STREQ(g.text(), "a");
    STRING e("--");
    e.strip_trailing(dash, 1);
    EXPECT_TRUE(e.empty());
}

TEST(String, Hash16) {
    EXPECT_EQ(STRING().hash16(), 0);
    EXPECT_EQ(STRING("ab").hash16(), 0x6261);
    // The third byte is combined by XOR with the first in the low byte, and the second makes up
    // the high byte: 'a' ^ 'c' is 2, so the value is 0x6202.
    EXPECT_EQ(STRING("abc").hash16(), ('a' ^ 'c') + 256 * 'b');
    // Bytes above 0x7F count unsigned.
    EXPECT_EQ(STRING("\xA7\xFF").hash16(), 0xA7 + 256 * 0xFF);
}

TEST(String, CompareOrdersBytesAboveAsciiFirst) {
    EXPECT_EQ(STRING("ab").compare("abc", 3), -1);
    EXPECT_EQ(STRING("abd").compare("abc", 3), 1);
    EXPECT_EQ(STRING("abc").compare("abc", 3), 0);
    EXPECT_EQ(STRING("abc").compare("ab", 2), 1);
    // Bytes are ordered as signed values: 0xA7 counts as -89 and so comes before 'a'. Where one
    // text is the beginning of the other, the shorter one comes first.
    EXPECT_EQ(STRING("\xA7x").compare("ax", 2), -1);
    EXPECT_EQ(STRING("a").compare("\xFF", 1), 1);
    EXPECT_EQ(STRING().compare("", 0), 0);
    EXPECT_TRUE(STRING("key").equals("key", 3));
    EXPECT_FALSE(STRING("key").equals("ke", 2));
}

TEST(String, CharacterClassTests) {
    struct CASE {
        const char* text;
        bool upper, lower, digits, alpha, integer;
    };
    // The empty text fails all five tests, a sign alone is no integer, and letters beyond ASCII
    // don't count as alphabetic.
    const CASE cases[] = {
        {"", false, false, false, false, false},     {"AB1", false, false, false, false, false},
        {"AB", true, false, false, true, false},     {"ab", false, true, false, true, false},
        {"007", false, false, true, false, true},    {"-0", false, false, false, false, true},
        {"+12", false, false, false, false, true},   {"+", false, false, false, false, false},
        {"1.0", false, false, false, false, false},  {"1 ", false, false, false, false, false},
        {"\xC4", false, false, false, false, false},
    };
    for (const CASE& c : cases) {
        STRING s(c.text);
        EXPECT_EQ(s.all_upper(), c.upper) << c.text;
        EXPECT_EQ(s.all_lower(), c.lower) << c.text;
        EXPECT_EQ(s.all_digits(), c.digits) << c.text;
        EXPECT_EQ(s.all_alpha(), c.alpha) << c.text;
        EXPECT_EQ(s.is_integer(), c.integer) << c.text;
    }
    EXPECT_TRUE(STRING("abc").starts_with(""));
    EXPECT_TRUE(STRING("abc").starts_with("ab"));
    EXPECT_FALSE(STRING("ab").starts_with("abc"));
}

TEST(String, AppendingOwnTextAndMoves) {
    STRING s("abcdef");
    // The argument points into the storage that this call replaces, so its characters must be
    // copied before the old place is overwritten or released.
    s.append(s.text());  // crosses from inline to the heap
    EXPECT_STREQ(s.text(), "abcdefabcdef");
    s.append(s.text());
    EXPECT_STREQ(s.text(), "abcdefabcdefabcdefabcdef");
    s.insert(3, s.text());
    EXPECT_EQ(s.length(), 48);
    EXPECT_TRUE(s.starts_with("abcabcdef"));

    // Its own bytes appended while the text stays inline, copies of each size.
    struct OWN_APPEND {
        const char* text;
        int from, count;
        const char* expected;
    };
    const OWN_APPEND own_appends[] = {
        {"a", 0, 1, "aa"},         {"ab", 0, 2, "abab"}, {"abc", 0, 3, "abcabc"},
        {"abcd", 1, 3, "abcdbcd"}, {"ab", 1, 1, "abb"},  {"abcdef", 5, 1, "abcdeff"},
    };
    for (const OWN_APPEND& c : own_appends) {
        STRING t(c.text);
        // Source and target share the same eight bytes, and the first new character overwrites the
        // terminator. The count therefore has to bound the copy; "abcd" with three more fills the
        // inline space to its last byte.
        t.append_bytes(t.text() + c.from, c.count);
        EXPECT_STREQ(t.text(), c.expected) << c.text;
        EXPECT_TRUE(t.is_inline()) << c.text;
    }

    // The cast does what std::move does. The source is read again below, so it must be left as a
    // valid empty text.
    STRING moved(static_cast<STRING&&>(s));
    EXPECT_TRUE(s.empty());
    EXPECT_STREQ(s.text(), "");
    EXPECT_EQ(moved.length(), 48);
    STRING assigned;
    assigned = moved;
    EXPECT_STREQ(assigned.text(), moved.text());
    // Releasing the old block before copying would destroy the source, since both sides are the
    // same object.
    assigned = assigned;
    EXPECT_STREQ(assigned.text(), moved.text());
}

TEST(String, NulIsStoredAsFF) {
    // A NUL inside the text would end it early for readers of text() and contradict length().
    STRING formatted(0, "a%cb%c", 0, 0);
    EXPECT_EQ(formatted.length(), 4);
    // The literal is split because "\xFFb" would be read as a single, longer hex escape.
    EXPECT_STREQ(formatted.text(),
                 "a\xFF"
                 "b\xFF");
    STRING appended("x");
    appended.append_char(0);
    EXPECT_STREQ(appended.text(), "x\xFF");
    appended.set_char(0, 0);
    EXPECT_STREQ(appended.text(), "\xFF\xFF");
    EXPECT_EQ(appended.length(), 2);
}

TEST(String, JoinedPiecesTakeStorageByTheirTotal) {
    struct CASE {
        const char* before;
        std::vector<std::string> pieces;
        // Null means that the expected text is simply the pieces joined, as in the row with the
        // long piece.
        const char* after;
        int capacity;  // 8: inline
    };
    std::string long_piece = repeat('l', 300);
    const CASE cases[] = {
        {"", {}, "", 8},
        {"kept before", {"", ""}, "", 8},
        {"", {"ab", "", "cdefg"}, "abcdefg", 8},
        {"a long text on the heap", {"ab", "c"}, "abc", 8},
        {"", {"abcd", "efgh"}, "abcdefgh", 256},
        {"x", {"\xFF\x80", " ", "\xC3\xA9"}, "\xFF\x80 \xC3\xA9", 8},
        {"", {long_piece, "!"}, nullptr, 512},
    };
    for (const CASE& c : cases) {
        STRING s(c.before);
        std::vector<STRING::PIECE> pieces;
        std::string joined;
        for (const std::string& p : c.pieces) {
            // A piece only points at its characters; they belong to the strings in the table,
            // which outlive the call below.
            pieces.push_back({p.data(), static_cast<int>(p.size())});
            joined += p;
        }
        s.assign_joined(pieces.data(), static_cast<int>(pieces.size()));
        EXPECT_EQ(std::string(s.text()), c.after != nullptr ? std::string(c.after) : joined) << c.before;
        EXPECT_EQ(s.length(), static_cast<int>(joined.size()));
        EXPECT_EQ(s.capacity(), c.capacity) << joined;
    }
}

TEST(String, JoinedPiecesReuseABlockOfTheirSize) {
    STRING s("a text of the smallest block");
    const char* block = s.text();
    STRING::PIECE pieces[] = {{"first and ", 10}, {"second", 6}};
    s.assign_joined(pieces, 2);
    // The same address shows that the block was kept: old and new text both need one of 256 bytes.
    // The 600 characters further down need 601 bytes and move to 768.
    EXPECT_EQ(s.text(), block);
    EXPECT_STREQ(s.text(), "first and second");
    std::string long_text = repeat('z', 600);
    STRING::PIECE longer[] = {{long_text.data(), 600}};
    s.assign_joined(longer, 1);
    EXPECT_EQ(s.capacity(), 768);
    EXPECT_EQ(std::string(s.text()), long_text);
}

TEST(String, ShortTextsOfEveryLengthAreCopiedWhole) {
    const std::string source = "abcdefghij";
    // The lengths run from empty across the inline limit of seven to two past it.
    for (int n = 0; n <= 9; ++n) {
        std::string expected = source.substr(0, n);
        STRING from(expected.c_str());
        STRING onto_heap(repeat('h', 40).c_str());
        onto_heap.assign(from);
        EXPECT_EQ(std::string(onto_heap.text()), expected);
        STRING onto_inline("1234567");
        onto_inline.assign(from);
        EXPECT_EQ(std::string(onto_inline.text()), expected);
        EXPECT_EQ(onto_inline.length(), n);
        // the tail of its own heap text
        STRING own((repeat('x', 20) + expected).c_str());
        // The source lies within the target's own heap block. Up to seven characters move inline
        // and the block is no longer needed, but it has to last until they are copied.
        own = own.text() + 20;
        EXPECT_EQ(std::string(own.text()), expected);
        EXPECT_EQ(own.is_inline(), n <= 7);
    }
}
