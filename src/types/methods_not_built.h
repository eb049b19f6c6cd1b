// The stand-ins of method handlers that are not built yet. Each knows the
// keys of the handler it stands for: a call with one of them stops with
// "not built yet" naming the call as the user wrote it (str:size()); any
// other key is not known, so that the search for what answers the call goes
// on as it will once the handler exists.
#pragma once

struct TREE_NODE;
struct CALL_ARGS;

// How a key of the handler is recognised.
enum class KEY_MATCH {
    WHOLE,            // the key itself
    PREFIX,           // every key that begins with the text
    PREFIX_NOT_WHOLE  // every key that begins with the text, but not the text alone
};

struct HANDLER_KEY {
    const char* text;
    KEY_MATCH match;
};

// Raises "not built yet" for the call when its key is one of the `count`
// keys; false otherwise. `type_name` prefixes the call's display name.
bool refuse_key_not_built(TREE_NODE* node, const CALL_ARGS* args, const char* type_name, const HANDLER_KEY* keys,
                          int count);

template <int N>
bool refuse_key_not_built(TREE_NODE* node, const CALL_ARGS* args, const char* type_name,
                          const HANDLER_KEY (&keys)[N]) {
    return refuse_key_not_built(node, args, type_name, keys, N);
}
