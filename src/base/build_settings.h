// The language features that the build switches on or off; the scanner,
// the parser and the built-ins ask these.
#pragma once

// The escapes \a, \r and \b in character and string literals.
inline bool extended_escapes_enabled() { return true; }
// ";;" and ",," as operators.
inline bool double_separators_enabled() { return false; }
// The built-in type `graph`.
inline bool graph_enabled() { return true; }
// The built-in type `any2` and the operator "->".
inline bool any2_enabled() { return true; }
// The `str` members `def` and `cChop`.
inline bool str_extras_enabled() { return true; }
// The built-in function `get_realtime` and the statement `set_realtime`.
inline bool realtime_enabled() { return true; }
