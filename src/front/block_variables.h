// The variables of running blocks: one object per activation, stacked on the
// variable's declaring node, so that recursive calls see their own variables
// and a name denotes the object of the innermost running activation; and
// member access on instances of user-defined types.
#pragma once

#include "base/refusal.h"
#include "object/object.h"

struct TREE_NODE;

// One activation of a declared variable. The top frame of a declaring node's
// stack holds the variable's current object; a type definition's top frame
// holds the type's prototype instance.
struct OBJECT_FRAME {
    OBJECT object;
    OBJECT_FRAME* next;  // the older frame, null at the bottom

    SMALL_POOL_ALLOCATED

    OBJECT_FRAME(TYPE_LETTER letter, OBJECT_FRAME* older) : object(letter), next(older) {}
    OBJECT_FRAME(const OBJECT_FRAME&) = delete;
    OBJECT_FRAME& operator=(const OBJECT_FRAME&) = delete;
};

// Pushes a frame for every block variable of the body, in declaration order.
// All or nothing: when one cannot be allocated, the frames pushed before it
// are popped again and the error propagates.
void allocate_block_variables(TREE_NODE* body);
// Pops one frame of every block variable, in reverse declaration order.
void release_block_variables(TREE_NODE* body);

OBJECT* push_variable_object(TREE_NODE* declaration, TYPE_LETTER letter);
// Pops the top frame, or with `one_only` false every frame.
void pop_variable_objects(TREE_NODE* declaration, bool one_only);
// The current object of the variable that the name node was resolved to.
OBJECT* current_variable_object(TREE_NODE* name);
// Whether the object is, or lies inside, the current object of one of the
// body's block variables.
bool symbol_table_reaches(TREE_NODE* body, OBJECT* object);

// Gives the target instance (without members) a copy of the members of the
// prototype of the source's type, and that type.
void init_instance_from_prototype(OBJECT* target, OBJECT* source);
// The same for a type given by its definition.
void give_prototype_members(OBJECT* instance, TREE_NODE* type_definition);
// The prototype instance of a user type, null when it has none.
OBJECT* prototype_instance(TREE_NODE* type_definition);

// The member object of a user-type instance, looked up by name, with
// `basic_type` only in that basic type's slot; refused when there is none.
// A caller that has resolved the name already passes the declaration that
// `basic_type`'s body holds under it, which spares the lookup by name.
REFUSABLE<OBJECT*> access_attribute(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                    TREE_NODE* known_declaration = nullptr);
