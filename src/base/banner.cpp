/*
 * Builds the version banner in one shared string and prints the usage text from it, the message
 * table and the option keys. Each call of version_banner replaces that string, and print_usage
 * makes such a call, so a banner pointer kept from before does not outlast it.
 */
#include "base/banner.h"

#include <cstdio>

#include "base/messages.h"

STRING banner_text;

namespace {

const double version_number = 1.1;

const MESSAGE_KEY option_keys[] = {
    "ausprover", "incver", "inpdat", "inpdatbin", "outdat", "outdatbin", "outdatapp", "outdatappbin", "app",
};

}  // namespace

const char* version_banner() {
    // Three decimals are printed, so 1.1 appears as "version 1.100.".
    banner_text = STRING(0, "Zelno interpreter, version %.3f.\n", version_number);
    banner_text.append("A small general-purpose language with exact numbers.\n");
    banner_text.append("Free software, provided without any warranty.\n");
    banner_text.append("\n");
    return banner_text.text();
}

void print_option_list(bool with_dash) {
    for (MESSAGE_KEY key : option_keys) std::printf(with_dash ? "-%s" : "%s", message_text(key));
}

void print_usage() {
    std::printf("%s", version_banner());
    std::printf("%s", message_text("coddatfuezelnicdef"));
    std::printf("%s", message_text("anwzelcoddat"));
    std::printf("%s", message_text("opt"));
    print_option_list(true);
}
