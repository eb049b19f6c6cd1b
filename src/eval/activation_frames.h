// The variables of running bodies: one contiguous frame per activation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"

/*
 * An activation of a body with block variables (a routine's part sequence,
 * a block, the program's root) is one record: a header and one OBJECT per
 * variable, in the slot the analysis gave the variable's declaration
 * (`frame_slot` in the body numbered `frame_body`). Records come from a LIFO
 * arena of chunks that never move, so a variable stays where it is while it
 * lives, however deep later calls go.
 *
 * Every body keeps the slots of its innermost running activation. A name
 * denotes the slot of that activation of its declaring body: a recursion
 * sees its own variables, and code stored and run from anywhere else sees
 * the innermost running activation of the body that declared its names.
 * The run keeps this state by body number, not on the tree.
 */

// The slots of the innermost running activation of every body, by the
// body's frame number; null while none runs. A plain view of the table, so
// that a variable's lookup reads two words before its slot.
struct ACTIVATION_TOPS {
    OBJECT** slots = nullptr;
    std::size_t count = 0;  // bodies with room in the table
};
extern ACTIVATION_TOPS activation_tops;

// The current object of a block variable given by its declaring name node;
// null when no activation of its body runs, or for any other node.
inline OBJECT* declared_variable_object(const TREE_NODE* declaration) {
    auto body = static_cast<std::size_t>(declaration->frame_body);  // -1 lies beyond every table
    if (body >= activation_tops.count) return nullptr;
    OBJECT* slots = activation_tops.slots[body];
    return slots != nullptr ? slots + declaration->frame_slot : nullptr;
}

// The current object of the variable that the name node was resolved to.
inline OBJECT* current_variable_object(const TREE_NODE* name) {
    return name->definition != nullptr ? declared_variable_object(name->definition) : nullptr;
}

/*
 * A variable of a user type whose value is, as a rule, replaced before it
 * is read (an input parameter, which the call binds at once, or the loop
 * variable of a walk, which the walk links to each element) starts
 * unbuilt: an instance of its type without members, marked
 * INSTANCE_HEADER::unbuilt. Every read of it by its name makes the members
 * from the type's prototype first, so that a program never tells it from
 * one built at the start; binding or linking it drops the mark unread.
 */
[[gnu::noinline]] void build_unbuilt_instance(OBJECT* variable);

// Makes the members of a variable that was left unbuilt; nothing otherwise.
inline void build_if_unbuilt(OBJECT* variable) {
    if (variable->type == TYPE_LETTER::INSTANCE && variable->data.instance->unbuilt) build_unbuilt_instance(variable);
}

// Tells that the name node is the loop variable that a built-in walk binds
// before its body runs: evaluating the node leaves its variable unbuilt,
// and the later activations of the declaring body start the variable
// unbuilt when it is a local variable of a user type.
void note_walk_variable(TREE_NODE* use);

struct ACTIVATION_RECORD;

/*
 * Whether the reference that a parameter is made at once (enter_linked)
 * joins its target's list of referrers. A routine that changes nothing but
 * its own variables of simple type, handed the value as a constant, can
 * neither destroy nor change the target while it runs, nor keep the
 * reference past its end: nothing then needs to find the reference from the
 * target, and the two side records that listing it takes are not made.
 */
enum class LINK_LISTING : char { LISTED, UNLISTED };

// The user type of a block variable that starts unbuilt in the activations
// of its body made from now on (see build_unbuilt_instance), by its
// declaring name node; null for every other variable and while its body has
// not run.
const TREE_NODE* unbuilt_variable_type(const TREE_NODE* declaration);

// The letter of the built-in type that a block variable is made with in
// the activations of its body, by its declaring name node; NONE for a user
// type, an unknown name, and while its body has not run.
TYPE_LETTER planned_variable_letter(const TREE_NODE* declaration);

/*
 * One activation of a body's variables, from `enter` to the guard's end: on
 * every way out (a return, an error, "Stack overflow", a throw through
 * program code) the objects die in reverse declaration order and the
 * activation that ran before is current again. The guard itself holds one
 * pointer: it sits in the machine-stack frame of every level of a recursion.
 */
class BODY_ACTIVATION {
public:
    BODY_ACTIVATION() = default;
    ~BODY_ACTIVATION() {
        if (record_ != nullptr) leave();
    }
    BODY_ACTIVATION(const BODY_ACTIVATION&) = delete;
    BODY_ACTIVATION& operator=(const BODY_ACTIVATION&) = delete;

    // Makes the variables of the body, when it has any, and makes them
    // current. A variable that can not be made (an unknown type, no storage)
    // raises its error with the ones made before already undone by the guard.
    void enter(TREE_NODE* body) {
        const SCOPE_DATA* scope = body->scope();
        if (has_frame_variables(scope)) enter_frame(body, scope->frame_number);
    }

    // enter, with the variable in `slot` (an input parameter of a user type,
    // which starts unbuilt) made a reference to `target` at once, as its
    // binding would link it: it never gets a value of its own. The body has
    // variables. An unlisted reference (see LINK_LISTING) is left out of the
    // target's referrers.
    void enter_linked(TREE_NODE* body, std::int32_t slot, OBJECT* target, LINK_LISTING listing = LINK_LISTING::LISTED);

    // enter and enter_linked, with `room` bytes more taken behind the
    // variables, in the activation's own storage, for a record of the call
    // that lives no longer than the activation: the room, or null when the
    // body has no variables and so no activation.
    void* enter_with_room(TREE_NODE* body, std::size_t room) {
        const SCOPE_DATA* scope = body->scope();
        return has_frame_variables(scope) ? enter_frame_with_room(body, scope->frame_number, room) : nullptr;
    }
    void* enter_linked_with_room(TREE_NODE* body, std::size_t room, std::int32_t slot, OBJECT* target,
                                 LINK_LISTING listing);

    // Takes over the activation of `other`, which is left without one.
    void take_over(BODY_ACTIVATION& other) {
        record_ = other.record_;
        other.record_ = nullptr;
    }

    // Ends the guard alone: the activation's objects stay as they are, and
    // current, until the process ends.
    void keep_for_good() { record_ = nullptr; }

    static bool has_frame_variables(const TREE_NODE* body) { return has_frame_variables(body->scope()); }

private:
    static bool has_frame_variables(const SCOPE_DATA* scope) {
        return scope != nullptr && scope->block_variables.entry_count() > 0;
    }
    // The body's scope is read once, by the caller, which hands over its
    // frame number.
    void enter_frame(TREE_NODE* body, std::int32_t number);
    void* enter_frame_with_room(TREE_NODE* body, std::int32_t number, std::size_t room);
    void leave();

    ACTIVATION_RECORD* record_ = nullptr;
};

// Storage from the same arena, taken and given back last in first out, for
// what a frame that stays on the machine stack while a body runs would
// otherwise hold there. Taking raises std::bad_alloc when there is none.
void* take_frame_storage(std::size_t bytes);
void give_back_frame_storage(void* block);

// An object that lives in the arena for the guard's lifetime: a recursion
// level's machine-stack frame keeps one pointer of it.
template <class T>
class FRAME_HELD {
public:
    template <class... ARGS>
    explicit FRAME_HELD(std::in_place_t, ARGS&&... args) {
        static_assert(alignof(T) <= 8, "frame storage is aligned to words");
        void* block = take_frame_storage(sizeof(T));
        try {
            object_ = ::new (block) T(static_cast<ARGS&&>(args)...);
        } catch (...) {
            give_back_frame_storage(block);
            throw;
        }
    }
    // Takes over an object that another guard released.
    explicit FRAME_HELD(T* released) : object_(released) {}
    ~FRAME_HELD() {
        if (object_ == nullptr) return;
        object_->~T();
        give_back_frame_storage(object_);
    }
    // Hands the object over to a guard further up, which must take it over
    // before anything else is taken from the arena.
    T* release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }
    FRAME_HELD(const FRAME_HELD&) = delete;
    FRAME_HELD& operator=(const FRAME_HELD&) = delete;

    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

private:
    T* object_;
};

// Whether the object is, or lies inside, the current object of one of the
// body's block variables.
bool symbol_table_reaches(TREE_NODE* body, OBJECT* object);
