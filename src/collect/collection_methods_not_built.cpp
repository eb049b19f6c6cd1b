// The collection methods that later work builds. Until each exists, its
// stand-in knows the handler's keys: a call with one of them stops with an
// internal error naming the call, any other key is not known and the search
// goes on. The type's own definition replaces its lines here.
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "types/methods_not_built.h"
#include "object/signature.h"

// The separator of a signature key, byte 0xA7, kept apart from the letters
// that follow it (a hex escape would swallow them).
#define SEP SIGNATURE_SEPARATOR_TEXT

namespace {

// A key is the method name, the separator, then, if there are arguments, their types each closed
// by a semicolon and a second separator. W therefore pins one exact argument list, while P takes
// the name with whatever arguments follow.
constexpr KEY_MATCH W = KEY_MATCH::WHOLE;
constexpr KEY_MATCH P = KEY_MATCH::PREFIX;
// For names that need at least one argument: the bare key, name plus separator, stays unknown and
// the handler returns false for it.
constexpr KEY_MATCH PN = KEY_MATCH::PREFIX_NOT_WHOLE;

// The first row has an empty name, so it matches only keys that begin with the separator. Since
// the separator closes each name, the find row does not also catch find_all or find_keys, and the
// rows stay disjoint whatever their order. Upper and lower case spellings are different keys and
// need a row each.
const HANDLER_KEY hash_functions[] = {{SEP, P},
                                      {"size" SEP, W},
                                      {"def" SEP, PN},
                                      {"get" SEP, P},
                                      {"[]" SEP, P},
                                      {"keys" SEP, W},
                                      {"find" SEP, P},
                                      {"Find" SEP, P},
                                      {"find_all" SEP, P},
                                      {"Find_all" SEP, P},
                                      {"find_keys" SEP, P},
                                      {"Find_keys" SEP, P},
                                      {"find_all_keys" SEP, P},
                                      {"Find_all_keys" SEP, P}};
// A del without arguments is not claimed here, unlike ins or sort, whose bare keys match too.
const HANDLER_KEY hash_procedures[] = {{SEP, P},        {"ins" SEP, P},       {"set" SEP, P},  {"del" SEP, PN},
                                       {"sort" SEP, P}, {"sort_keys" SEP, P}, {"Sort" SEP, P}, {"Sort_keys" SEP, P}};
// Here args is known only without arguments; the graph table knows it only with a single bool.
const HANDLER_KEY set_functions[] = {{SEP, P},        {"size" SEP, W}, {"def" SEP, PN},     {"args" SEP, W},
                                     {"find" SEP, P}, {"Find" SEP, P}, {"find_all" SEP, P}, {"Find_all" SEP, P}};
const HANDLER_KEY set_procedures[] = {{SEP, P}, {"ins" SEP, P}, {"del" SEP, PN}, {"sort" SEP, P}, {"Sort" SEP, P}};
// The size rows list whole signatures, so an int followed by a char is claimed but a lone char is
// not. A new overload needs its own row, or its call passes as unknown instead of stopping with
// the internal error.
const HANDLER_KEY graph_functions[] = {{SEP, P},
                                       {"size" SEP, W},
                                       {"size" SEP "bool;" SEP, W},
                                       {"size" SEP "int;" SEP, W},
                                       {"size" SEP "int;char;" SEP, W},
                                       {"size" SEP "int;int;" SEP, W},
                                       {"size" SEP "int;int;char;" SEP, W},
                                       {"def" SEP, PN},
                                       {"get" SEP, P},
                                       {"Get" SEP, P},
                                       {"[]" SEP, P},
                                       {"graph" SEP, P},
                                       {"get0" SEP, W},
                                       {"Get0" SEP, W},
                                       {"find" SEP, P},
                                       {"Find" SEP, P},
                                       {"find_all" SEP, P},
                                       {"Find_all" SEP, P},
                                       {"args" SEP "bool;" SEP, W}};
// The move row demands exactly two any2 arguments and flip exactly one bool; del0 and Del0 take
// none, while ins0 and Ins0 accept whatever follows.
const HANDLER_KEY graph_procedures[] = {{"set" SEP, P},
                                        {"Set" SEP, P},
                                        {"ins" SEP, P},
                                        {"Ins" SEP, P},
                                        {SEP, P},
                                        {"Ins0" SEP, P},
                                        {"ins0" SEP, P},
                                        {"del0" SEP, W},
                                        {"Del0" SEP, W},
                                        {"del" SEP, PN},
                                        {"Del" SEP, P},
                                        {"move" SEP "any2;any2;" SEP, W},
                                        {"flip" SEP "bool;" SEP, W},
                                        {"sort" SEP, P},
                                        {"Sort" SEP, P}};

}  // namespace

// Only the key decides, so results, receiver and context stay unnamed. The parameter types must
// still match the declared handler: a different list would define an overload and leave the
// registered function without a definition.
bool builtin_hash_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "hash", hash_functions);
}
bool builtin_hash_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "hash", hash_procedures);
}
bool builtin_set_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "set", set_functions);
}
bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "set", set_procedures);
}
// The real graph handlers cannot be linked beside this pair: both would define the same external
// functions.
bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "graph", graph_functions);
}
bool builtin_graph_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "graph", graph_procedures);
}

// The units not built yet hold no buffers to empty.
void hash_clear_statics() {}
// The empty body satisfies the call from release_globals; it has to go when the set unit brings
// its own definition.
void set_clear_statics() {}
void graph_methods_clear_statics() {}
