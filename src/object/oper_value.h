// Operator values (`oper`): which one- and two-character texts are operators
// of the language, and making an operator value from a text.
#pragma once

// An operator value is two characters: the operator's first and its second,
// 0 for a one-character operator. With `second` 0, whether `first` is a
// one-character operator; otherwise whether the pair is a two-character one.
// ";;" and ",," are operators only with the double-separator build setting.
bool is_operator(char first, char second);

// Sets the two characters from the text: its first and its second (0 for a
// one-character text, both 0 for an empty one). With `check` the text must
// have 1 or 2 characters and name an operator; the message of a refusal is
// returned and the characters are unchanged. Without it nothing is refused.
[[nodiscard]] const char* oper_from_text(char& first, char& second, const char* text, bool check);
