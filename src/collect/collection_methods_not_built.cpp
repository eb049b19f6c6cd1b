// The collection methods that later work builds. Until each exists, its
// stand-in knows the handler's keys: a call with one of them stops with an
// internal error naming the call, any other key is not known and the search
// goes on. The type's own definition replaces its lines here.
#include "collect/collection_methods.h"
#include "types/methods_not_built.h"

// The separator of a signature key, byte 0xA7, kept apart from the letters
// that follow it (a hex escape would swallow them).
#define SEP "\xA7"

namespace {

constexpr KEY_MATCH W = KEY_MATCH::WHOLE;
constexpr KEY_MATCH P = KEY_MATCH::PREFIX;
constexpr KEY_MATCH PN = KEY_MATCH::PREFIX_NOT_WHOLE;

const HANDLER_KEY array_functions[] = {{SEP, P},        {"size" SEP, W},     {"def" SEP, PN},    {"get" SEP, P},
                                       {"Get" SEP, P},  {"[]" SEP, P},       {"keys" SEP, W},    {"find" SEP, P},
                                       {"Find" SEP, P}, {"find_all" SEP, P}, {"Find_all" SEP, P}};
const HANDLER_KEY array_procedures[] = {{SEP, P},       {"set" SEP, P},  {"Set" SEP, P}, {"del" SEP, PN},
                                        {"Del" SEP, P}, {"sort" SEP, P}, {"Sort" SEP, P}};
const HANDLER_KEY array2_functions[] = {{SEP, P},        {"size" SEP, W},     {"def" SEP, PN},    {"get" SEP, P},
                                        {"Get" SEP, P},  {"[]" SEP, P},       {"keys" SEP, W},    {"find" SEP, P},
                                        {"Find" SEP, P}, {"find_all" SEP, P}, {"Find_all" SEP, P}};
const HANDLER_KEY array2_procedures[] = {{SEP, P}, {"set" SEP, P}, {"Set" SEP, P}, {"del" SEP, PN}, {"Del" SEP, P}};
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
const HANDLER_KEY hash_procedures[] = {{SEP, P},        {"ins" SEP, P},       {"set" SEP, P},  {"del" SEP, PN},
                                       {"sort" SEP, P}, {"sort_keys" SEP, P}, {"Sort" SEP, P}, {"Sort_keys" SEP, P}};
const HANDLER_KEY set_functions[] = {{SEP, P},        {"size" SEP, W}, {"def" SEP, PN},     {"args" SEP, W},
                                     {"find" SEP, P}, {"Find" SEP, P}, {"find_all" SEP, P}, {"Find_all" SEP, P}};
const HANDLER_KEY set_procedures[] = {{SEP, P}, {"ins" SEP, P}, {"del" SEP, PN}, {"sort" SEP, P}, {"Sort" SEP, P}};
const HANDLER_KEY list_functions[] = {{SEP, P},        {"size" SEP, W}, {"get" SEP, P},      {"Get" SEP, P},
                                      {"[]" SEP, P},   {"list" SEP, P}, {"get0" SEP, W},     {"Get0" SEP, W},
                                      {"find" SEP, P}, {"Find" SEP, P}, {"find_all" SEP, P}, {"Find_all" SEP, P},
                                      {"args" SEP, W}};
const HANDLER_KEY list_procedures[] = {{"set" SEP, P},  {"Set" SEP, P},  {"ins" SEP, P},  {"Ins" SEP, P},
                                       {SEP, P},        {"Ins0" SEP, P}, {"ins0" SEP, P}, {"del0" SEP, W},
                                       {"Del0" SEP, W}, {"del" SEP, PN}, {"Del" SEP, P},  {"flip" SEP, W},
                                       {"sort" SEP, P}, {"Sort" SEP, P}};
const HANDLER_KEY any2_functions[] = {{SEP, P}, {"get0" SEP, P}, {"Get0" SEP, P}, {"args" SEP, W}, {"[]" SEP, P}};
const HANDLER_KEY any2_procedures[] = {{SEP, P}, {"set0" SEP, P}, {"Set0" SEP, P}, {"flip" SEP, W}};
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

const char* list_type(int list) { return list ? "list" : "args"; }

}  // namespace

bool builtin_array_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "array", array_functions);
}
bool builtin_array_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "array", array_procedures);
}
bool builtin_array2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "array2", array2_functions);
}
bool builtin_array2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "array2", array2_procedures);
}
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
bool builtin_list_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG, int list) {
    return refuse_key_not_built(node, args, list_type(list), list_functions);
}
bool builtin_list_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG, int list) {
    return refuse_key_not_built(node, args, list_type(list), list_procedures);
}
bool builtin_any2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "any2", any2_functions);
}
bool builtin_any2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "any2", any2_procedures);
}
bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "graph", graph_functions);
}
bool builtin_graph_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "graph", graph_procedures);
}
