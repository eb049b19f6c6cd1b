/*
 * Keeps both settings in file-local variables, reached from other units only through these getters
 * and setters.
 */
#include "base/real_settings.h"

namespace {

int real_precision = 8;
int real_out_precision = -1;

}  // namespace

int get_real_precision() { return real_precision; }
void set_real_precision(int digits) { real_precision = digits; }
int get_real_out_precision() { return real_out_precision; }
void set_real_out_precision(int digits) { real_out_precision = digits; }
