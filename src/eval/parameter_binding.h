// The two directions between a call and the user-defined routine it runs:
// the input parameters receive the argument values (a copy, a reference or
// a call-alias of the caller's variable, variadic `args` parameters the
// arguments no other parameter takes), and after the body of a function its
// output parameters become the values that the call yields.
#pragma once

#include "base/fast_paths.h"
#include "eval/read_only_routines.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"

enum class LINK_LISTING : char;  // eval/activation_frames.h
enum class TYPE_LETTER : char;   // the type letter of an object (object/object.h)

struct TREE_NODE;
struct CALL_ARGS;
class NODE_LIST;
struct FIXED_NODE_LIST;
enum class ARGUMENT_BRACKET : char;  // which bracket of a routine (front/routine_definitions.h)

// The declared names of a routine's argument bracket, in order, with their
// argument kinds set.
// Checked and listed on the routine's first call and kept on the bracket
// node, whose argument-node slot a definition's bracket never uses
// otherwise.
FIXED_NODE_LIST* routine_parameters(TREE_NODE* bracket, ARGUMENT_BRACKET kind);

// Binds the parameters of the input bracket of the routine `definition`,
// whose variables the call has just allocated, to the call's arguments.
// Code arguments are tied to the caller's context on the parameter's own
// copy.
void bind_parameters(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, TREE_NODE* input,
                     TREE_NODE* definition);

// The same with the input bracket's parameters listed already, the first
// `bound` of them bound before (none is an `args` parameter).
void bind_parameter_list(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, FIXED_NODE_LIST& parameters,
                         TREE_NODE* definition, int bound);

// Whether one of the input parameters, whose variables the call has just
// allocated, is an `args` parameter, which the binding fills from both ends.
bool has_variadic_parameter(FIXED_NODE_LIST& parameters);

// bind_parameter_list for parameters of which none is an `args` parameter:
// each from the `bound`-th on takes the value in its place.
void bind_fixed_parameters(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, FIXED_NODE_LIST& parameters,
                           TREE_NODE* definition, int bound);

// Binds the parameter, one of the input bracket's that is no `args`
// parameter, to the call's `i`-th value as bind_fixed_parameters binds it.
void bind_parameter_value(TREE_NODE* call, CALL_ARGS* args, int i, TREE_NODE* parameter, const CALL_ARG& context,
                          TREE_NODE* definition);

// When the first input parameter is of the user type `type`, starts
// unbuilt and is no variable parameter: the argument object that its
// binding, the first of the call, would make it a reference to without
// further questions (eval/activation_frames.h, BODY_ACTIVATION::enter_linked).
// Null where the binding must run; always with the fast paths off.
// `listing`: whether the reference must be listed with its target.
OBJECT* first_parameter_link(const CALL_ARGS* args, const TREE_NODE* type, TREE_NODE* definition,
                             LINK_LISTING& listing);

// When the first input parameter is of the built-in container type
// `letter` (ROUTINE_ENTRY) and no variable parameter: the value that its
// binding, the first of the call, would make it a listed reference to
// without further questions, a variable's value of that very type handed on
// as a variable. Null where the binding must run; always with the fast
// paths off.
OBJECT* first_parameter_container(const CALL_ARGS* args, TYPE_LETTER letter);

// The same for the first value, `item`, read in place.
OBJECT* container_link_of(const CALL_ARG& item, TYPE_LETTER letter);

// Whether a parameter of the built-in type `letter` takes every variable of
// its type as a reference (first_parameter_container).
bool is_linked_container_letter(TYPE_LETTER letter);

// The same for a call whose first value, `value`, is read in place.
OBJECT* parameter_link_of(const CALL_ARG& value, const TREE_NODE* type, TREE_NODE* definition, LINK_LISTING& listing);

// The latest user type asked whether its instances are simple values
// (is_simple_type), with the answer: the calls of a routine ask of one type
// again and again.
struct SMALL_TYPE_ANSWER {
    const TREE_NODE* type = nullptr;
    bool small = false;
};
extern SMALL_TYPE_ANSWER latest_small_type;

// is_small_instance for a type other than the latest one asked.
bool small_instance_looked_up(OBJECT* instance);

// Whether the instance, which has a type, is a simple value of a small type.
inline bool is_small_instance(OBJECT* instance) {
    if (instance->data.instance->type == latest_small_type.type) return latest_small_type.small;
    return small_instance_looked_up(instance);
}

// Whether a value at the end of its alias chain is a built instance of the
// big type `type`, which a parameter of that type may become a reference to.
inline bool is_linkable_instance_of(OBJECT* source, const TREE_NODE* type) {
    if (lower_letter(source->type) != TYPE_LETTER::INSTANCE) return false;
    const INSTANCE_HEADER* header = source->data.instance;
    return !header->unbuilt && header->type != nullptr && header->type == type && !is_small_instance(source);
}

// parameter_link_of for the operand of an operator of a user type, which
// both its callers hand on as the object at the end of its alias chain, as
// a constant, not owned: the instance of the type the parameter is made an
// unlisted reference to, as the binding would make it, or null. Inline: a
// sort asks it of every pair.
inline OBJECT* operand_link_of(OBJECT* operand, const TREE_NODE* type, TREE_NODE* definition) {
    if (!fast_paths_on || !is_linkable_instance_of(operand, type)) return nullptr;
    return routine_is_read_only(definition) ? operand : nullptr;
}

// Appends one owned value per output parameter (per element of an `args`
// result) to the result list: a constant result, or a link result for a
// variable one. `routine` is the part sequence whose variables are local.
void collect_results(TREE_NODE* call, const CALL_ARG& receiver, TREE_NODE* routine, FIXED_NODE_LIST& outputs,
                     RESULT_LIST* results);
