// libFuzzer target: any bytes as a program file through the scanner, the
// parser and the checks; the tree is then copied, compared and released.
// Syntax errors are expected outcomes; crashes, leaks and hangs are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_lines.h"
#include "app/layer_registration.h"
#include "base/error.h"
#include "base/string.h"
#include "front/parser.h"
#include "front/tree_node.h"

// The layers are connected once, as the interpreter's start-up does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_layers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    STRING_LIST lines;
    input_lines(data, size, lines);
    try {
        TREE_NODE* root = parse_program("fuzz.zel", lines, size > 0 && data[0] == '#');
        if (root != nullptr) {
            TREE_NODE* copy = new TREE_NODE(*root, true);
            if (!trees_equal(root, copy)) __builtin_trap();
            delete copy;
            delete root;
        }
    } catch (const ERROR&) {
    }
    return 0;
}
