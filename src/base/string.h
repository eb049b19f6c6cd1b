// STRING: the interpreter's own text class. Every text inside the system is
// one: names and signature keys, messages, file names, program lines, the
// keys of hash tables and the value of every `str` object.
//
// The class raises no errors: every operation clamps or ignores indices.
#pragma once

#include <cstdint>
#include <cstring>

/*
 * Representation (16 bytes):
 *
 *   word      8 bytes: the heap block when code > 0, otherwise the inline
 *             text itself (up to seven characters and the closing NUL)
 *   capacity  size in bytes of the heap block (meaningful when code > 0)
 *   code      0 empty, -n: n characters (1..7) inline, +n: n characters in
 *             the heap block
 *
 * Short texts (most names, operators and keys) therefore need no allocation.
 * A heap block for n characters has 256 * (n / 256) + 256 bytes, so it is
 * always at least one byte longer than its text. A text rebuilt as a whole
 * (assign, insert, erase, replace, ...) gets exactly that block; a heap text
 * that outgrows its block by appending gets at least twice the old block, so
 * building a long text character by character stays linear.
 *
 * A text never holds the byte 0: the streams store a NUL that they read as
 * 0xFF. Characters are bytes and order as signed chars, so the bytes 0x80 to
 * 0xFF sort before 0x00 to 0x7F.
 */
class STRING {
public:
    STRING() { word_.inline_text[0] = 0; }
    STRING(const char* s);
    STRING(const STRING& other);
    STRING(STRING&& other) noexcept;
    // Formatted text; the leading int only tells this constructor apart
    // (callers pass 0). Never pass user text as the format.
    STRING(int, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Most texts live in place: their end frees nothing, without a call.
    ~STRING() {
        if (code_ > 0) release_block();
    }

    STRING& operator=(const STRING& other);
    STRING& operator=(STRING&& other) noexcept;
    STRING& operator=(const char* s);

    const char* text() const { return code_ > 0 ? word_.block : word_.inline_text; }
    int length() const { return code_ < 0 ? -code_ : code_; }
    bool empty() const { return code_ == 0; }
    // Storage facts, for the few callers (and tests) that care.
    bool is_inline() const { return code_ <= 0; }
    int capacity() const { return code_ > 0 ? capacity_ : 8; }

    // Changing operations.
    // Shrinks a heap block to the text it holds, for a text that is kept
    // long and rarely grows (a hash key): a short text otherwise holds a
    // block of the block rule's smallest size. A later growth takes a block
    // by the rule again.
    void fit();
    // assign and fit at once, without the block of the block rule between.
    void assign_fitted(const STRING& other);
    // The size of the block that a text of the length takes fitted; 0 when
    // it is held without one.
    static int fitted_block_size(int length);
    // assign_fitted of a text that takes a block (another text), into
    // `block`: fitted_block_size bytes from the pool, which this text frees
    // as if it had taken them itself.
    void assign_fitted_at(const STRING& other, char* block);
    void clear();
    void assign(const STRING& other);
    void append(const char* s);
    // The usual append, bytes that fit into the block beside the text, takes
    // no call; `s` may lie in this text.
    void append_bytes(const char* s, int count) {
        if (code_ > 0 && count > 0 && count < capacity_ - code_) {
            copy_bytes(word_.block + code_, s, count);
            code_ += count;
            word_.block[code_] = 0;
        } else {
            append_bytes_growing(s, count);
        }
    }
    void append_char(char c) {
        if (c == 0) c = '\xFF';                    // NUL is stored as 0xFF
        if (code_ > 0 && code_ + 1 < capacity_) {  // the common case of the readers
            word_.block[code_] = c;
            word_.block[++code_] = 0;
        } else {
            append_bytes(&c, 1);
        }
    }
    void append_string(const STRING& other);
    // Bytes that a text is made of, in `assign_joined`.
    struct PIECE {
        const char* bytes;
        int length;
    };
    // Makes the text the pieces one after another, storage chosen from their
    // total as `assign` chooses it; a block of exactly that size is reused, so
    // a text rebuilt again and again from parts of about its length takes no
    // new block. No piece may lie in this text.
    void assign_joined(const PIECE* pieces, int count);
    void prepend(const char* s);
    void insert(int index, const char* s);
    void set_char(int index, char c);
    void replace_range(int from, int to, const char* s);
    void erase_char(int index);
    void erase_range(int from, int to);
    void erase_first();
    void erase_last();
    void reverse();
    // The ASCII letters into upper (or lower) case; every other byte stays.
    void change_ascii_case(bool upper);
    void replace(const char* pat, const char* rep, bool all);
    void replace_last(const char* pat, const char* rep, bool all);
    void trim(const char* set);
    void strip_leading(const char* const* texts, int count);
    void strip_trailing(const char* const* texts, int count);

    // Reading operations.
    char char_at(int index) const { return index < 0 || index >= length() ? 0 : text()[index]; }
    STRING substring(int from, int to) const;
    int find(const char* pat, int start) const;
    int find_last(const char* pat, int skip) const;
    int hash16() const;
    bool all_upper() const;
    bool all_lower() const;
    bool all_digits() const;
    bool all_alpha() const;
    bool is_integer() const;
    bool is_real() const;
    // Inline, so that the length of a literal prefix is known when compiled.
    bool starts_with(const char* s) const {
        if (s == nullptr) return true;
        std::size_t k = std::strlen(s);
        return k <= static_cast<std::size_t>(length()) && std::memcmp(text(), s, k) == 0;
    }
    int compare(const char* s, int n) const;

    // Equality with a text, the usual use of `compare`.
    bool equals(const char* s, int n) const { return n == length() && compare(s, n) == 0; }
    bool equals(const STRING& other) const { return equals(other.text(), other.length()); }

private:
    union WORD {
        char* block;
        char inline_text[8];
    };
    WORD word_;
    int32_t capacity_ = 0;
    int32_t code_ = 0;

    static int block_size_for(int n) { return 256 * (n / 256) + 256; }
    // Copies `count` bytes between places that do not overlap; up to seven,
    // the usual pieces of a text, by two fixed-size copies each that may
    // overlap one another, which take no call as a copy of a variable size
    // does.
    static void copy_bytes(char* to, const char* from, int count) {
        if (count >= 8) {
            std::memcpy(to, from, static_cast<std::size_t>(count));
        } else if (count >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + count - 4, from + count - 4, 4);
        } else if (count >= 2) {
            std::memcpy(to, from, 2);
            std::memcpy(to + count - 2, from + count - 2, 2);
        } else if (count == 1) {
            *to = *from;
        }
    }
    // append_bytes of a text that is inline or outgrows its block.
    void append_bytes_growing(const char* s, int count);
    void release_block();
    // Makes the text exactly these bytes, storage chosen from their count.
    void set_bytes(const char* s, int count);
    // Clamps from..to as `substring` does; false when nothing is selected.
    bool clamp_range(int& from, int& to) const;
    // Characters from..to (clamped) replaced by s (of length k).
    void splice(int from, int to, const char* s, int k);
    void take(STRING& built);
};

static_assert(sizeof(STRING) == 16, "STRING is two words");
