#include "base/number_syntax.h"

/*
 * The number syntax: [sign] [digits] [. [digits]] [e|E [sign] digits]; a
 * number ends with its last digit, so "1." is "1" and "1e" is "1".
 * States: 0 optional sign; 1 needs a digit or "."; 2 integer digits;
 * 3 needs a fraction digit or an exponent; 4 fraction digits; 5 optional
 * exponent sign; 6 needs an exponent digit; 7 exponent digits. Every digit
 * completes a number; the last completed index is the answer.
 */
int number_prefix_end(const char* text) {
    int state = 0;
    int last = -1;
    for (int i = 0; text[i] != 0; i++) {
        char c = text[i];
        bool digit = c >= '0' && c <= '9';
        bool exponent = c == 'e' || c == 'E';
        bool sign = c == '+' || c == '-';
        switch (state) {
        case 0:
            if (sign) {
                state = 1;
                continue;
            }
            [[fallthrough]];
        case 1:
            if (digit)
                state = 2;
            else if (c == '.')
                state = 3;
            else
                return last;
            break;
        case 2:
            if (digit) break;
            if (c == '.')
                state = 3;
            else if (exponent)
                state = 5;
            else
                return last;
            continue;
        case 3:
            if (digit)
                state = 4;
            else if (exponent)
                state = 5;
            else
                return last;
            break;
        case 4:
            if (digit) break;
            if (exponent)
                state = 5;
            else
                return last;
            continue;
        case 5:
            if (sign) {
                state = 6;
                continue;
            }
            [[fallthrough]];
        case 6:
            if (digit)
                state = 7;
            else
                return last;
            break;
        case 7:
            if (!digit) return last;
            break;
        }
        if (digit) last = i;
    }
    return last;
}
