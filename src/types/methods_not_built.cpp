// The stand-ins of method handlers that are not built yet: the matching of
// a call's key against the keys the missing handler will know.
#include <cstring>

#include "base/error.h"
#include "eval/call_args.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "types/methods_not_built.h"

namespace {

bool key_matches(const STRING& key, const HANDLER_KEY& known) {
    int length = static_cast<int>(std::strlen(known.text));
    switch (known.match) {
    case KEY_MATCH::WHOLE:
        return key.equals(known.text, length);
    case KEY_MATCH::PREFIX:
        return key.starts_with(known.text);
    default:
        return key.starts_with(known.text) && key.length() > length;
    }
}

}  // namespace

bool refuse_key_not_built(TREE_NODE* node, const CALL_ARGS* args, const char* type_name, const HANDLER_KEY* keys,
                          int count) {
    for (int i = 0; i < count; i++) {
        if (key_matches(args->key, keys[i])) raise_not_built(node, display_name(type_name, args->key.text(), true));
    }
    return false;
}
