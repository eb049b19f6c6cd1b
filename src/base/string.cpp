#include "base/string.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/number_syntax.h"
#include "base/small_pool.h"

namespace {

// Blocks up to the pool's limit come from the small-record pool: the
// smallest block of the block rule, which every text of 8 to 255 characters
// takes (signature keys, names, short values), is made and dropped on every
// call of a method, and a fitted block (see `fit`) is smaller still.
bool pooled(int size) { return static_cast<std::size_t>(size) <= SMALL_POOL_LIMIT; }

char* new_block(int size) {
    if (pooled(size)) return static_cast<char*>(small_pool_take(static_cast<std::size_t>(size)));
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void free_block(char* block, int size) {
    if (pooled(size)) {
        small_pool_give(block, static_cast<std::size_t>(size));
    } else {
        std::free(block);
    }
}

// Texts are counted in ints; a text that would not fit is refused rather
// than wrapped into a wrong size.
constexpr int max_length = INT_MAX - 512;

int text_length(const char* s) {
    if (s == nullptr) return 0;
    size_t n = std::strlen(s);
    if (n > static_cast<size_t>(max_length)) throw std::length_error("text too long");
    return static_cast<int>(n);
}

void check_total(int n, int k) {
    if (k > max_length - n) throw std::length_error("text too long");
}

}  // namespace

// ---- construction ---------------------------------------------------------

STRING::STRING(const char* s) {
    word_.inline_text[0] = 0;
    set_bytes(s, text_length(s));
}

STRING::STRING(const STRING& other) {
    word_.inline_text[0] = 0;
    int n = other.length();
    if (n <= 7) {
        set_bytes(other.text(), n);
        return;
    }
    // A heap copy keeps the source's block size, whatever its length.
    word_.block = new_block(other.capacity_);
    std::memcpy(word_.block, other.word_.block, n + 1);
    capacity_ = other.capacity_;
    code_ = n;
}

STRING::STRING(STRING&& other) noexcept : word_(other.word_), capacity_(other.capacity_), code_(other.code_) {
    other.code_ = 0;
    other.capacity_ = 0;
    other.word_.inline_text[0] = 0;
}

STRING::STRING(int, const char* format, ...) {
    word_.inline_text[0] = 0;
    if (format == nullptr || *format == 0) return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[8];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n <= 0 || n > max_length) {
        va_end(again);
        if (n == 0) return;
        throw std::length_error("formatted text too long");
    }
    if (n <= 7) {
        std::memcpy(word_.inline_text, small, n + 1);
        code_ = -n;
    } else {
        int size = block_size_for(n);
        word_.block = new_block(size);
        std::vsnprintf(word_.block, size, format, again);
        capacity_ = size;
        code_ = n;
    }
    va_end(again);
    // A "%c" of 0 would put a NUL into the text; it is stored as 0xFF.
    char* t = const_cast<char*>(text());
    for (char* nul = static_cast<char*>(std::memchr(t, 0, n)); nul != nullptr;
         nul = static_cast<char*>(std::memchr(nul, 0, n - (nul - t)))) {
        *nul = '\xFF';
    }
}

STRING& STRING::operator=(const STRING& other) {
    if (this != &other) assign(other);
    return *this;
}

STRING& STRING::operator=(STRING&& other) noexcept {
    if (this != &other) {
        release_block();
        word_ = other.word_;
        capacity_ = other.capacity_;
        code_ = other.code_;
        other.code_ = 0;
        other.capacity_ = 0;
        other.word_.inline_text[0] = 0;
    }
    return *this;
}

STRING& STRING::operator=(const char* s) {
    set_bytes(s, text_length(s));
    return *this;
}

void STRING::fit() {
    if (code_ <= 0) return;
    int size = (code_ + 1 + 7) & ~7;
    if (size >= capacity_) return;
    char* block = new_block(size);
    std::memcpy(block, word_.block, code_ + 1);
    release_block();
    word_.block = block;
    capacity_ = size;
}

int STRING::fitted_block_size(int length) { return length <= 7 ? 0 : (length + 1 + 7) & ~7; }

void STRING::assign_fitted_at(const STRING& other, char* block) {
    int n = other.length();
    std::memcpy(block, other.word_.block, n + 1);
    release_block();
    word_.block = block;
    capacity_ = fitted_block_size(n);
    code_ = n;
}

void STRING::assign_fitted(const STRING& other) {
    int n = other.length();
    if (n <= 7 || this == &other) {
        assign(other);
        return;
    }
    int size = fitted_block_size(n);
    char* block = new_block(size);
    std::memcpy(block, other.word_.block, n + 1);
    release_block();
    word_.block = block;
    capacity_ = size;
    code_ = n;
}

void STRING::release_block() {
    if (code_ > 0) free_block(word_.block, capacity_);
}

// The storage of a rebuilt text follows its own length: inline up to seven
// characters, else a block by the block rule. A block of exactly that size is
// reused rather than allocated again. `s` may point into this text.
void STRING::set_bytes(const char* s, int count) {
    if (count <= 0) {
        clear();
        return;
    }
    if (count <= 7) {
        // s may lie in the block that goes; the whole word is copied back.
        char saved[8];
        copy_bytes(saved, s, count);
        saved[count] = 0;
        release_block();
        std::memcpy(word_.inline_text, saved, sizeof saved);
        code_ = -count;
        return;
    }
    int size = block_size_for(count);
    if (code_ > 0 && capacity_ == size) {
        std::memmove(word_.block, s, count);
    } else {
        char* block = new_block(size);
        std::memcpy(block, s, count);
        release_block();
        word_.block = block;
        capacity_ = size;
    }
    word_.block[count] = 0;
    code_ = count;
}

// ---- changing operations --------------------------------------------------

void STRING::clear() {
    if (code_ == 0) return;
    release_block();
    code_ = 0;
    capacity_ = 0;
    word_.inline_text[0] = 0;
}

void STRING::assign(const STRING& other) {
    if (this == &other) return;
    set_bytes(other.text(), other.length());
}

void STRING::assign_joined(const PIECE* pieces, int count) {
    if (count == 1) {
        set_bytes(pieces[0].bytes, pieces[0].length);
        return;
    }
    int total = 0;
    for (int i = 0; i < count; ++i) {
        check_total(total, pieces[i].length);
        total += pieces[i].length;
    }
    if (total == 0) {
        clear();
        return;
    }
    char* to;
    if (total <= 7) {
        release_block();
        to = word_.inline_text;
        code_ = -total;
    } else {
        int size = block_size_for(total);
        if (code_ <= 0 || capacity_ != size) {
            char* block = new_block(size);
            release_block();
            word_.block = block;
            capacity_ = size;
        }
        to = word_.block;
        code_ = total;
    }
    for (int i = 0; i < count; ++i) {
        copy_bytes(to, pieces[i].bytes, pieces[i].length);
        to += pieces[i].length;
    }
    *to = 0;
}

void STRING::append(const char* s) { append_bytes(s, text_length(s)); }

void STRING::append_string(const STRING& other) { append_bytes(other.text(), other.length()); }

void STRING::append_bytes_growing(const char* s, int k) {
    if (k <= 0) return;
    int n = length();
    check_total(n, k);
    int m = n + k;
    if (code_ <= 0 && m <= 7) {
        // s may lie in this text: its bytes go through a word of their own,
        // by the fixed-size copies of copy_bytes rather than a call.
        char bytes[8];
        copy_bytes(bytes, s, k);
        copy_bytes(word_.inline_text + n, bytes, k);
        word_.inline_text[m] = 0;
        code_ = -m;
        return;
    }
    // A new block; the old text and s (which may lie in it) are copied
    // before the old storage goes. A heap text that outgrows its block at
    // least doubles it, so a text built by appends is copied a logarithmic
    // number of times, not once per 256 characters.
    int size = block_size_for(m);
    if (code_ > 0 && capacity_ <= max_length / 2 && size < 2 * capacity_) size = 2 * capacity_;
    char* block = new_block(size);
    std::memcpy(block, text(), n);
    std::memcpy(block + n, s, k);
    block[m] = 0;
    release_block();
    word_.block = block;
    capacity_ = size;
    code_ = m;
}

// A rebuilt text takes the storage that its own length calls for; a text
// built by appends usually sits in exactly that and is taken over whole.
void STRING::take(STRING& built) {
    if (built.code_ <= 0 || built.capacity_ == block_size_for(built.code_)) {
        *this = static_cast<STRING&&>(built);
    } else {
        set_bytes(built.text(), built.length());
    }
}

// Characters from..to replaced by the k bytes of s (from = to + 1 inserts).
// The result is built straight into its final storage; s may lie in this text.
void STRING::splice(int from, int to, const char* s, int k) {
    int n = length();
    check_total(n - (to - from + 1), k);
    int m = n - (to - from + 1) + k;
    if (m <= 0) {
        clear();
        return;
    }
    const char* t = text();
    char small[8];
    int size = m <= 7 ? 8 : block_size_for(m);
    char* out = m <= 7 ? small : new_block(size);
    std::memcpy(out, t, from);
    std::memcpy(out + from, s, k);
    std::memcpy(out + from + k, t + to + 1, n - to - 1);
    out[m] = 0;
    release_block();
    if (m <= 7) {
        std::memcpy(word_.inline_text, small, m + 1);
        code_ = -m;
    } else {
        word_.block = out;
        capacity_ = size;
        code_ = m;
    }
}

void STRING::prepend(const char* s) {
    int k = text_length(s);
    if (k == 0) return;
    splice(0, -1, s, k);
}

void STRING::insert(int index, const char* s) {
    if (index <= 0) {
        prepend(s);
    } else if (index >= length()) {
        append(s);
    } else {
        int k = text_length(s);
        if (k > 0) splice(index, index - 1, s, k);
    }
}

void STRING::set_char(int index, char c) {
    if (index < 0 || index >= length()) return;
    const_cast<char*>(text())[index] = c == 0 ? '\xFF' : c;  // NUL is stored as 0xFF
}

bool STRING::clamp_range(int& from, int& to) const {
    if (from < 0) from = 0;
    if (to > length() - 1) to = length() - 1;
    return from <= to;
}

void STRING::replace_range(int from, int to, const char* s) {
    if (!clamp_range(from, to)) return;
    splice(from, to, s, text_length(s));
}

void STRING::erase_char(int index) {
    if (index < 0 || index >= length()) return;
    splice(index, index, "", 0);
}

void STRING::erase_range(int from, int to) {
    if (!clamp_range(from, to)) return;
    splice(from, to, "", 0);
}

void STRING::erase_first() {
    if (code_ != 0) splice(0, 0, "", 0);
}

void STRING::erase_last() {
    int n = length();
    if (n == 0) return;
    if (n - 1 <= 7 || code_ < 0) {
        set_bytes(text(), n - 1);
    } else if (block_size_for(n - 1) == capacity_) {  // the backspace of the readers
        word_.block[--code_] = 0;
    } else {
        set_bytes(text(), n - 1);
    }
}

void STRING::change_ascii_case(bool upper) {
    char* t = const_cast<char*>(text());
    char from = upper ? 'a' : 'A';
    int shift = upper ? 'A' - 'a' : 'a' - 'A';
    for (int i = 0, n = length(); i < n; i++) {
        if (static_cast<unsigned char>(t[i] - from) < 26) t[i] = static_cast<char>(t[i] + shift);
    }
}

void STRING::reverse() {
    int n = length();
    if (n < 2) return;
    STRING built;
    for (int i = n - 1; i >= 0; i--) built.append_char(text()[i]);
    take(built);
}

void STRING::replace(const char* pat, const char* rep, bool all) {
    int k = text_length(pat);
    if (k == 0 || k > length()) return;
    int at = find(pat, 0);
    if (at < 0) return;
    int r = text_length(rep);
    STRING built;
    int p = 0;
    while (at >= 0) {
        built.append_bytes(text() + p, at - p);
        built.append_bytes(rep, r);
        p = at + k;
        if (!all) break;
        at = find(pat, p);
    }
    built.append_bytes(text() + p, length() - p);
    take(built);  // an empty outcome is stored too
}

void STRING::replace_last(const char* pat, const char* rep, bool all) {
    int k = text_length(pat);
    int n = length();
    if (k == 0 || k > n) return;
    const char* t = text();
    // Occurrences from the right, not overlapping, collected right to left.
    std::vector<int> starts;
    for (int i = n - k; i >= 0;) {
        if (t[i] == pat[0] && std::memcmp(t + i, pat, k) == 0) {
            starts.push_back(i);
            if (!all) break;
            i -= k;
        } else {
            i--;
        }
    }
    if (starts.empty()) return;
    int r = text_length(rep);
    STRING built;
    int p = 0;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        built.append_bytes(t + p, *it - p);
        built.append_bytes(rep, r);
        p = *it + k;
    }
    built.append_bytes(t + p, n - p);
    take(built);  // an empty outcome is stored too
}

void STRING::trim(const char* set) {
    if (set == nullptr || *set == 0 || code_ == 0) return;
    const char* t = text();
    int from = 0;
    int to = length() - 1;
    while (from <= to && std::strchr(set, t[from]) != nullptr) from++;
    while (to >= from && std::strchr(set, t[to]) != nullptr) to--;
    if (from == 0 && to == length() - 1) return;
    set_bytes(t + from, to - from + 1);
}

void STRING::strip_leading(const char* const* texts, int count) {
    const char* t = text();
    int n = length();
    int p = 0;
    bool removed = true;
    while (removed) {
        removed = false;
        for (int i = 0; i < count; i++) {
            int k = text_length(texts[i]);
            while (k > 0 && k <= n - p && std::memcmp(t + p, texts[i], k) == 0) {
                p += k;
                removed = true;
            }
        }
    }
    if (p > 0) set_bytes(t + p, n - p);
}

void STRING::strip_trailing(const char* const* texts, int count) {
    const char* t = text();
    int n = length();
    int r = 0;  // characters removed from the end
    bool removed = true;
    while (removed) {
        removed = false;
        for (int i = 0; i < count; i++) {
            int k = text_length(texts[i]);
            while (k > 0 && k <= n - r && std::memcmp(t + n - r - k, texts[i], k) == 0) {
                r += k;
                removed = true;
            }
        }
    }
    if (r > 0) set_bytes(t, n - r);
}

// ---- reading operations ---------------------------------------------------

STRING STRING::substring(int from, int to) const {
    STRING result;
    if (clamp_range(from, to)) result.set_bytes(text() + from, to - from + 1);
    return result;
}

int STRING::find(const char* pat, int start) const {
    int k = text_length(pat);
    int n = length();
    if (n == 0 || k == 0 || k > n) return -1;
    if (start < 0) start = 0;
    const char* t = text();
    for (int i = start; i <= n - k; i++) {
        if (t[i] == pat[0] && std::memcmp(t + i, pat, k) == 0) return i;
    }
    return -1;
}

int STRING::find_last(const char* pat, int skip) const {
    int k = text_length(pat);
    int n = length();
    if (n == 0 || k == 0 || k > n) return -1;
    if (skip < 0) skip = 0;
    const char* t = text();
    for (int i = n - skip - k; i >= 0; i--) {
        if (t[i] == pat[0] && std::memcmp(t + i, pat, k) == 0) return n - i - 1;
    }
    return -1;
}

int STRING::hash16() const {
    unsigned h0 = 0;
    unsigned h1 = 0;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text());
    int n = length();
    for (int i = 0; i < n; i++) {
        if (i % 2 == 0) {
            h0 ^= t[i];
        } else {
            h1 ^= t[i];
        }
    }
    return static_cast<int>(h0 + 256 * h1);
}

namespace {

// The standard classes in the default locale; bytes above 0x7F belong to none.
template <int (*CLASS)(int)>
bool every_char(const char* t, int n) {
    if (n == 0) return false;
    for (int i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c > 0x7F || !CLASS(c)) return false;
    }
    return true;
}

int is_upper(int c) { return std::isupper(c); }
int is_lower(int c) { return std::islower(c); }
int is_digit(int c) { return std::isdigit(c); }
int is_alpha(int c) { return std::isalpha(c); }

}  // namespace

bool STRING::all_upper() const { return every_char<is_upper>(text(), length()); }
bool STRING::all_lower() const { return every_char<is_lower>(text(), length()); }
bool STRING::all_digits() const { return every_char<is_digit>(text(), length()); }
bool STRING::all_alpha() const { return every_char<is_alpha>(text(), length()); }

bool STRING::is_integer() const {
    const char* t = text();
    int n = length();
    int i = (n > 0 && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == n) return false;
    for (; i < n; i++) {
        if (t[i] < '0' || t[i] > '9') return false;
    }
    return true;
}

bool STRING::is_real() const {
    if (code_ == 0) return false;
    return number_prefix_end(text()) == length() - 1;
}

int STRING::compare(const char* s, int n) const {
    const signed char* t = reinterpret_cast<const signed char*>(text());
    const signed char* o = reinterpret_cast<const signed char*>(s);
    int len = length();
    for (int i = 0; i < len && i < n; i++) {
        if (t[i] < o[i]) return -1;
        if (t[i] > o[i]) return 1;
    }
    if (len == n) return 0;
    return len < n ? -1 : 1;
}
