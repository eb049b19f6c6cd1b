// The two numbers a hash key gives: the bucket that its output text folds to
// (visible to programs through the order of walks and output), and a wide
// number that equal keys share, by which the key index finds an entry
// without scanning its bucket.
#pragma once

#include <cstddef>
#include <cstdint>

#include "number/big_int.h"
#include "object/object.h"

// The buckets of every hash and set, in the order programs see them.
constexpr int hash_bucket_count = 97;

/*
 * Bucket fold: the bytes of the output text at even positions are XORed
 * into a low byte, those at odd positions into a high byte, and low + 256 *
 * high is taken modulo the bucket count. A reference key folds the address
 * of its target instead: its magnitude as a signed word, modulo the count.
 *
 * Key number: a function of what key equality compares (the type letter in
 * its lower-case form, whether there is a value, and the value), so that two
 * keys that compare equal always share it. It never reads an output text:
 * an int read as "05" and the int 5 share it although their texts (and
 * maybe their buckets) differ. Values whose equality looks deep inside
 * (lists, hashes, instances, graphs, pairs, code) give only their letter
 * and, for lists, their size: keys of such types rarely differ in nothing
 * else, and a coarse number is always a correct one. A reference key's
 * number is made from the address of its target.
 */

int fold_key_text(const char* text, std::size_t length);
int fold_key_address(const void* address);

// The bucket of an int key from its value, without forming its text on the
// heap: its kept text when it has one, else the decimal digits of a machine
// word. False when neither applies (a larger int, a zero with a minus sign).
bool fold_int_key(const OBJECT* key, int* bucket);

std::uint64_t key_value_number(OBJECT* key);

// The bucket and the number of a str key with a value, from one pass over
// its text: fold_key_text and key_value_number of the key.
struct TEXT_KEY_PLACE {
    int bucket;
    std::uint64_t number;
};
TEXT_KEY_PLACE text_key_place(const char* text, std::size_t length);
std::uint64_t key_address_number(const void* target);

// The usual int key, one whose value is a machine word with no kept text
// (a -0 is none: it writes its sign), is folded, numbered and compared from
// its word alone, as the functions above and below would take it.
// Inline: every look-up of an int key asks it first.
inline bool word_int_key(const OBJECT* key, long long& word) {
    if (lower_letter(key->type) != TYPE_LETTER::INT || key->data.word == nullptr || key->in_output) return false;
    return !key->int_has_kept_text() && key->int_word_value(word);
}
// The bucket and the number of such a key: a look-up by the number alone
// folds the key only where it must.
int word_key_bucket(long long word);
std::uint64_t word_key_number(long long word);
// keys_equal_by_value of a stored key and the word key `key` holding `word`.
bool word_key_equals(OBJECT* stored, OBJECT* key, long long word);

// Key equality by value (objects_equal at the top level), with the usual
// keys compared directly.
bool keys_equal_by_value(OBJECT* stored, OBJECT* key);
