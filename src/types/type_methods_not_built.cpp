// The method handlers that later work builds. Until each exists, its
// stand-in knows the handler's keys: a call with one of them stops with an
// internal error naming the call, any other key is not known and the search
// goes on. The type's own definition replaces its lines here.
#include <cstring>

#include "base/error.h"
#include "eval/call_args.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/methods_not_built.h"
#include "types/type_methods.h"

// The separator of a signature key, byte 0xA7, kept apart from the letters
// that follow it (a hex escape would swallow them).
#define SEP "\xA7"

namespace {

constexpr KEY_MATCH W = KEY_MATCH::WHOLE;
constexpr KEY_MATCH P = KEY_MATCH::PREFIX;
constexpr KEY_MATCH PN = KEY_MATCH::PREFIX_NOT_WHOLE;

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

const HANDLER_KEY char_functions[] = {{"isupper" SEP, W}, {"islower" SEP, W}, {"isalpha" SEP, W}, {"isdigit" SEP, W}};
const HANDLER_KEY char_procedures[] = {{SEP "char;" SEP, W}, {"tolower" SEP, W}, {"toupper" SEP, W}};
const HANDLER_KEY code_functions[] = {{"eval" SEP, W}};
const HANDLER_KEY code_procedures[] = {{SEP "code;" SEP, W}, {"exec" SEP, W}};
const HANDLER_KEY dir_functions[] = {{SEP "str;" SEP, W}, {"exists" SEP, W}, {"size" SEP, W}};
const HANDLER_KEY dir_procedures[] = {
    {SEP "str;" SEP, W}, {"remove" SEP, W}, {"move" SEP "dir;" SEP, W}, {"make" SEP, W}, {"copy" SEP "dir;" SEP, W}};
const HANDLER_KEY error_functions[] = {{SEP "str;" SEP, W}, {"file" SEP, W}, {"line" SEP, W}, {"error_type" SEP, W}};
const HANDLER_KEY error_procedures[] = {{SEP "str;" SEP, W}};
const HANDLER_KEY file_functions[] = {
    {SEP "str;" SEP, W},    {"exists" SEP, W},      {"size" SEP, W},       {"cmp" SEP "file;" SEP, W},
    {"get_out_fmt" SEP, W}, {"get_out_spc" SEP, W}, {"get_in_spc" SEP, W}, {"in" SEP, P},
    {"pin" SEP, P},         {"sin" SEP, P},         {"inl" SEP, P},        {"split" SEP, P},
    {"anysplit" SEP, P}};
const HANDLER_KEY file_procedures[] = {{SEP "str;" SEP, W},
                                       {SEP "str;str;" SEP, W},
                                       {"open" SEP "str;" SEP, W},
                                       {"close" SEP, W},
                                       {"remove" SEP, W},
                                       {"move" SEP "file;" SEP, W},
                                       {"make" SEP, W},
                                       {"copy" SEP "file;" SEP, W},
                                       {"out" SEP, P},
                                       {"outl" SEP, P},
                                       {"sout" SEP, P},
                                       {"soutl" SEP, P},
                                       {"fout" SEP, P},
                                       {"foutl" SEP, P},
                                       {"fsout" SEP, P},
                                       {"fsoutl" SEP, P},
                                       {"pout" SEP, P},
                                       {"set_out_spc" SEP "str;" SEP, W},
                                       {"set_out_fmt" SEP "str;" SEP, W},
                                       {"set_out_fmt" SEP "char;str;" SEP, W},
                                       {"in" SEP, P},
                                       {"pin" SEP, P},
                                       {"sin" SEP, P},
                                       {"inl" SEP, P},
                                       {"in_reset" SEP, P},
                                       {"set_in_spc" SEP, P}};
const HANDLER_KEY int_functions[] = {{SEP "str;" SEP, W},
                                     {"fac" SEP, W},
                                     {"binom" SEP "int;" SEP, W},
                                     {"gcd" SEP "int;" SEP, W},
                                     {"lcm" SEP "int;" SEP, W},
                                     {"prime" SEP, W},
                                     {"abs" SEP, W},
                                     {"sgn" SEP, W},
                                     {"real" SEP, W},
                                     {"random" SEP "int;int;" SEP, W}};
const HANDLER_KEY int_procedures[] = {{SEP "int;" SEP, W}};
const HANDLER_KEY oper_functions[] = {{SEP "str;" SEP, W}, {"eval" SEP, P}};
const HANDLER_KEY oper_procedures[] = {{SEP "str;" SEP, W}, {"exec" SEP, P}};
const HANDLER_KEY real_functions[] = {{SEP "str;" SEP, W},
                                      {"int" SEP, W},
                                      {"get_prec" SEP, W},
                                      {"get_out_prec" SEP, W},
                                      {"sqrt" SEP, W},
                                      {"sin" SEP, W},
                                      {"cos" SEP, W},
                                      {"tan" SEP, W},
                                      {"cot" SEP, W},
                                      {"exp" SEP, W},
                                      {"ln" SEP, W},
                                      {"ld" SEP, W},
                                      {"lg" SEP, W},
                                      {"log" SEP "real;" SEP, W},
                                      {"pot" SEP "real;" SEP, W},
                                      {"crt" SEP, W},
                                      {"root" SEP "real;" SEP, W},
                                      {"sinh" SEP, W},
                                      {"cosh" SEP, W},
                                      {"tanh" SEP, W},
                                      {"coth" SEP, W},
                                      {"arcsin" SEP, W},
                                      {"arccos" SEP, W},
                                      {"arctan" SEP, W},
                                      {"arccot" SEP, W},
                                      {"arsinh" SEP, W},
                                      {"arcosh" SEP, W},
                                      {"artanh" SEP, W},
                                      {"arcoth" SEP, W},
                                      {"abs" SEP, W},
                                      {"sgn" SEP, W},
                                      {"pi" SEP, W}};
const HANDLER_KEY real_procedures[] = {
    {SEP "real;" SEP, W}, {"set_prec" SEP "int;" SEP, W}, {"set_out_prec" SEP "int;" SEP, W}, {"set_out_prec" SEP, W}};
const HANDLER_KEY str_functions[] = {{SEP, P},
                                     {"size" SEP, W},
                                     {"find_str" SEP, P},
                                     {"Find_str" SEP, P},
                                     {"find_str_all" SEP, P},
                                     {"Find_str_all" SEP, P},
                                     {"find" SEP, P},
                                     {"Find" SEP, P},
                                     {"find_all" SEP, P},
                                     {"Find_all" SEP, P},
                                     {"def" SEP "str;" SEP, W},
                                     {"get0" SEP, W},
                                     {"Get0" SEP, W},
                                     {"get" SEP, P},
                                     {"Get" SEP, P},
                                     {"str" SEP, P},
                                     {"getp" SEP "int;int;" SEP, W},
                                     {"Getp" SEP "int;int;" SEP, W},
                                     {"in" SEP, P},
                                     {"pin" SEP, P},
                                     {"sin" SEP, P},
                                     {"inl" SEP, P},
                                     {"split" SEP, P},
                                     {"anysplit" SEP, P},
                                     {"args" SEP, W},
                                     {"int" SEP, W},
                                     {"real" SEP, W},
                                     {"isupper" SEP, W},
                                     {"islower" SEP, W},
                                     {"isalpha" SEP, W},
                                     {"isdigit" SEP, W},
                                     {"isint" SEP, W},
                                     {"isreal" SEP, W},
                                     {"get_out_fmt" SEP, W},
                                     {"get_out_spc" SEP, W},
                                     {"get_in_spc" SEP, W}};
const HANDLER_KEY str_procedures[] = {{"repl" SEP "str;str;" SEP, W},
                                      {"Repl" SEP "str;str;" SEP, W},
                                      {"repl_all" SEP "str;str;" SEP, W},
                                      {"Repl_all" SEP "str;str;" SEP, W},
                                      {"set" SEP, P},
                                      {"Set" SEP, P},
                                      {"setp" SEP "int;int;str;" SEP, W},
                                      {"Setp" SEP "int;int;str;" SEP, W},
                                      {"in" SEP, P},
                                      {"pin" SEP, P},
                                      {"sin" SEP, P},
                                      {"inl" SEP, P},
                                      {SEP, P},
                                      {"out" SEP, P},
                                      {"sout" SEP, P},
                                      {"fout" SEP, P},
                                      {"fsout" SEP, P},
                                      {"outl" SEP, P},
                                      {"soutl" SEP, P},
                                      {"foutl" SEP, P},
                                      {"fsoutl" SEP, P},
                                      {"pout" SEP, P},
                                      {"in_reset" SEP, P},
                                      {"chop" SEP, P},
                                      {"Chop" SEP, P},
                                      {"cChop" SEP, P},
                                      {"set_in_spc" SEP, P},
                                      {"set_out_spc" SEP "str;" SEP, W},
                                      {"set_out_fmt" SEP "str;" SEP, W},
                                      {"set_out_fmt" SEP "char;str;" SEP, W},
                                      {"tolower" SEP, W},
                                      {"toupper" SEP, W},
                                      {"Ins0" SEP, P},
                                      {"ins0" SEP, P},
                                      {"ins" SEP, P},
                                      {"Ins" SEP, P},
                                      {"del0" SEP, W},
                                      {"Del0" SEP, W},
                                      {"delp" SEP "int;int;" SEP, W},
                                      {"Delp" SEP "int;int;" SEP, W},
                                      {"del" SEP, PN},
                                      {"Del" SEP, P},
                                      {"flip" SEP, W}};
const HANDLER_KEY any_functions[] = {{SEP, P},
                                     {"def" SEP, W},
                                     {"empty" SEP, W},
                                     {"type" SEP, W},
                                     {"func" SEP "str;str;", P},
                                     {"proc" SEP "str;str;", P}};
const HANDLER_KEY any_procedures[] = {
    {"del" SEP, W}, {"clear" SEP, W}, {"proc" SEP "str;str;", P}, {"func" SEP "str;str;", P}};
const HANDLER_KEY user_type_functions[] = {
    {"bases" SEP, W}, {"vars" SEP "str;" SEP, W}, {"get" SEP "str;str;" SEP, W}, {"[]" SEP "str;str;" SEP, W}};

}  // namespace

bool refuse_key_not_built(TREE_NODE* node, const CALL_ARGS* args, const char* type_name, const HANDLER_KEY* keys,
                          int count) {
    for (int i = 0; i < count; i++) {
        if (key_matches(args->key, keys[i])) raise_not_built(node, display_name(type_name, args->key.text(), true));
    }
    return false;
}

bool builtin_char_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "char", char_functions);
}
bool builtin_char_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "char", char_procedures);
}
bool builtin_code_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "code", code_functions);
}
bool builtin_code_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "code", code_procedures);
}
bool builtin_dir_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "dir", dir_functions);
}
bool builtin_dir_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "dir", dir_procedures);
}
bool builtin_error_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "error", error_functions);
}
bool builtin_error_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "error", error_procedures);
}
bool builtin_file_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "file", file_functions);
}
bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "file", file_procedures);
}
bool builtin_int_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "int", int_functions);
}
bool builtin_int_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "int", int_procedures);
}
bool builtin_oper_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "oper", oper_functions);
}
bool builtin_oper_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "oper", oper_procedures);
}
bool builtin_real_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG) {
    return refuse_key_not_built(node, args, "real", real_functions);
}
bool builtin_real_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG) {
    return refuse_key_not_built(node, args, "real", real_procedures);
}
bool builtin_str_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "str", str_functions);
}
bool builtin_str_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, CALL_ARG) {
    return refuse_key_not_built(node, args, "str", str_procedures);
}
bool builtin_any_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG, int, CALL_ARG) {
    return refuse_key_not_built(node, args, "any", any_functions);
}
bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG, int, CALL_ARG) {
    return refuse_key_not_built(node, args, "any", any_procedures);
}
bool builtin_user_type_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST*, CALL_ARG receiver, TYPE_ID qualifier) {
    // The instance's own type names the call; without a receiver, the qualifier.
    STRING type_name(receiver.object != nullptr ? type_name_of(receiver.object->follow_alias_chain(), 0)
                                                : qualifier.name(0));
    return refuse_key_not_built(node, args, type_name.text(), user_type_functions);
}
