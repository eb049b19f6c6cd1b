#include "eval/activation_frames.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "base/error.h"
#include "base/small_pool.h"
#include "number/big_int.h"
#include "base/run_scoped.h"
#include "front/block_variables.h"
#include "object/code_context.h"
#include "object/death_watch.h"
#include "object/instance.h"
#include "object/object_message.h"
#include "object/payload.h"
#include "object/plain_value_end.h"
#include "object/type_id.h"

ACTIVATION_TOPS activation_tops;

namespace {

// The storage that activation_tops shows.
std::vector<OBJECT*> top_storage;

struct VARIABLE_PLAN;

/*
 * What every entry of a body reads of its plan, by the body's frame number,
 * beside the table of tops and as long, so that one bound check serves
 * both: the variables' plans and the size of an activation's record, worked
 * out once rather than from the plan's length at every entry.
 */
struct FRAME_SHAPE {
    const VARIABLE_PLAN* variables = nullptr;
    std::uint32_t count = 0;
    std::uint32_t record_bytes = 0;  // header and slots; 0 while the body has no plan
};

std::vector<FRAME_SHAPE> frame_shapes;

// Makes room for the body numbered `index`; a new body has no activation
// and no plan.
void reach_body(std::size_t index) {
    if (index < activation_tops.count) return;
    top_storage.resize(index + 1, nullptr);
    frame_shapes.resize(index + 1);
    activation_tops.slots = top_storage.data();
    activation_tops.count = top_storage.size();
}

}  // namespace

/*
 * The header in front of an activation's slots. The previous top and the
 * arena mark live here, not in the guard, so that the machine-stack frame
 * of each recursion level holds one pointer.
 */
struct ACTIVATION_RECORD {
    OBJECT* previous;     // the slots of the body's activation that ran before, or null
    std::int32_t body;    // the body's frame number
    std::int32_t made;    // slots constructed so far
    std::uint32_t chunk;  // the arena's position before this record
    std::uint32_t offset;

    OBJECT* slots() { return reinterpret_cast<OBJECT*>(this + 1); }
};

static_assert(sizeof(ACTIVATION_RECORD) % alignof(OBJECT) == 0, "slots follow the header aligned");

namespace {

/*
 * Storage for activation records, taken and given back last in first out.
 * Chunks are never moved or shrunk while the run goes on, so no variable
 * moves while it lives; a chunk left behind by a deep recursion is kept for
 * the next one. Under the address sanitizer every record is a block of its
 * own, as the small-record pool keeps none, so that a use of a variable of
 * an ended activation is still caught.
 */
class FRAME_ARENA {
public:
    void* take(std::size_t bytes, std::uint32_t& chunk, std::uint32_t& offset) {
#ifdef ZELNO_POOL_OFF
        chunk = offset = 0;
        return ::operator new(bytes);
#else
        chunk = static_cast<std::uint32_t>(current_);
        offset = static_cast<std::uint32_t>(used_);
        if (used_ + bytes > size_) next_chunk(bytes);
        void* block = base_ + used_;
        used_ += bytes;
        return block;
#endif
    }

    void give_back(void* block, std::uint32_t chunk, std::uint32_t offset) {
#ifdef ZELNO_POOL_OFF
        (void)chunk;
        (void)offset;
        ::operator delete(block);
#else
        (void)block;
        if (chunk != current_) enter_chunk(chunk);
        used_ = offset;
#endif
    }

    void clear() {
        chunks_.clear();
        chunks_.shrink_to_fit();
        current_ = used_ = 0;
        base_ = nullptr;
        size_ = 0;
    }

private:
    static constexpr std::size_t CHUNK_BYTES = 64 * 1024;

    struct CHUNK {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };

    // Moves on to the next chunk, which is free since records go last in
    // first out; one too small for the record is replaced. Out of line, so
    // that every entry does not carry its stack room and spills.
    [[gnu::noinline]] void next_chunk(std::size_t bytes) {
        std::size_t next = chunks_.empty() ? 0 : current_ + 1;
        std::size_t size = bytes > CHUNK_BYTES ? bytes : CHUNK_BYTES;
        if (next == chunks_.size()) {
            chunks_.push_back(CHUNK{std::make_unique<std::byte[]>(size), size});
        } else if (chunks_[next].size < bytes) {
            chunks_[next] = CHUNK{std::make_unique<std::byte[]>(size), size};
        }
        enter_chunk(next);
        used_ = 0;
    }

    void enter_chunk(std::size_t chunk) {
        current_ = chunk;
        base_ = chunks_[chunk].bytes.get();
        size_ = chunks_[chunk].size;
    }

    std::vector<CHUNK> chunks_;
    std::size_t current_ = 0;
    std::size_t used_ = 0;
    // The current chunk's storage and size, read by every take; no chunk yet
    // has no room.
    std::byte* base_ = nullptr;
    std::size_t size_ = 0;
};

FRAME_ARENA frame_arena;

// How one block variable of a body gets its object each time the body
// runs, worked out at the body's first run from the declaration (which the
// analysis has fixed by then, prototypes included), so that a call does not
// look up type names or prototypes again.
struct VARIABLE_PLAN {
    TREE_NODE* name;             // the declaring name node
    TREE_NODE* type_node;        // the declared type's name node; null when there is none
    TREE_NODE* type_definition;  // of a user-defined type, else null
    OBJECT* prototype;           // of that type, when it has one
    TYPE_LETTER letter;          // of a built-in type; NONE for a user type or an unknown name
    bool unbuilt;                // of a user type: starts unbuilt (see build_unbuilt_instance)
    // An int, a truth or an `any`: made as its letter and the word `start`
    // alone, which the general constructor would give it, without a call.
    bool plain;
    OBJECT::DATA start;
};

struct BODY_PLAN {
    bool made = false;
    std::vector<VARIABLE_PLAN> variables;  // by slot
};

// The plans of the bodies that ran, by frame number.
std::vector<BODY_PLAN> body_plans;
// frame_shapes keeps a pointer into each plan's variables: the table may
// grow only by moving the plans, which keeps their lists where they are.
static_assert(std::is_nothrow_move_constructible_v<BODY_PLAN>, "a plan's variables stay put when the table grows");

// The declaration that a block variable's name belongs to: a blank-operator
// declaration, or a parameter declaration ":$" of a routine head.
TREE_NODE* declaration_of(TREE_NODE* name) {
    for (TREE_NODE* node = name; node != nullptr; node = node->parent) {
        if (node->has_op(NODE_OP::BLANK)) return node;
        if (node->has_op(NODE_OP::VARIABLE_ARGUMENT) && node->routine_head) return node;
    }
    return nullptr;
}

bool is_type_word(const char* text) {
    static const char* const words[] = {"bigtype", "smalltype", "func", "proc"};
    for (const char* word : words) {
        if (std::strcmp(text, word) == 0) return true;
    }
    return false;
}

std::string shown_name(const char* text) {
    std::string shown;
    for (const char* p = text ? text : ""; *p != 0; ++p) {
        if (*p == MODULE_SEPARATOR)
            shown += "::";
        else
            shown += *p;
    }
    return shown;
}

// The letter of a variable declared with a built-in type name, by name.
using BUILTIN_LETTERS = std::unordered_map<std::string_view, TYPE_LETTER>;

BUILTIN_LETTERS& builtin_letters() {
    static BUILTIN_LETTERS letters;
    return letters;
}

void enter_builtin_letter(const char* text) {
    if (is_type_word(text)) return;
    TREE_NODE name(text, nullptr, -1, 0, 0);
    builtin_letters().emplace(text, name.type_keyword_letter());
}

// Whether the node names a built-in type that a variable can have (not a
// type word such as "func"), with that type's letter.
bool builtin_variable_letter(const TREE_NODE* type_node, TYPE_LETTER& letter) {
    static const bool filled = (for_each_reserved_type_text(enter_builtin_letter), true);
    (void)filled;
    if (type_node->text == nullptr || !type_node->is_plain_name()) return false;
    auto found = builtin_letters().find(std::string_view(type_node->text));
    if (found == builtin_letters().end()) return false;
    letter = found->second;
    return true;
}

VARIABLE_PLAN plan_of(TREE_NODE* name) {
    TREE_NODE* declaration = declaration_of(name);
    TREE_NODE* type_node = declaration ? declaration->left : nullptr;
    VARIABLE_PLAN plan{name, type_node, nullptr, nullptr, TYPE_LETTER::NONE, false, false, OBJECT::DATA{}};
    if (type_node != nullptr && type_node->definition != nullptr) {
        plan.type_definition = type_node->definition;
        plan.prototype = prototype_instance(plan.type_definition);
        plan.unbuilt = is_input_argument(name->argument_kind);
    } else if (type_node != nullptr) {
        (void)builtin_variable_letter(type_node, plan.letter);
    }
    if (plan.type_definition == nullptr) {
        plan.plain = true;
        if (plan.letter == TYPE_LETTER::INT) {
            // The commonest variable: its number lives in its word until it
            // needs more.
            plan.start = OBJECT::empty_int_data();
        } else if (plan.letter == TYPE_LETTER::BOOL) {
            // A truth is its word.
            plan.start = new_payload(TYPE_LETTER::BOOL);
        } else if (plan.letter == TYPE_LETTER::ANY) {
            // An `any` parameter, which its binding gives a value at once.
            plan.start.word = nullptr;
        } else {
            plan.plain = false;
        }
    }
    return plan;
}

[[noreturn, gnu::noinline]] void refuse_missing_table(TREE_NODE* body) {
    raise_error(body, ROUTINE_KIND::NONE, nullptr, object_message("intfehnosymtab"), ERROR_KIND::SYSTEM);
}

// The plan of a numbered body, by slot; the analysis gave every variable
// of the body its slot, in declaration order.
[[gnu::noinline]] const std::vector<VARIABLE_PLAN>& make_plan(TREE_NODE* body, BODY_PLAN& plan) {
    SCOPE_DATA& scope = *body->scope();
    plan.variables.clear();
    for (const auto& entry : scope.block_variables) {
        TREE_NODE* name = entry.value;
        if (name == nullptr) continue;
        if (name->frame_body != scope.frame_number ||
            name->frame_slot != static_cast<std::int32_t>(plan.variables.size()))
            refuse_missing_table(body);
        plan.variables.push_back(plan_of(name));
    }
    plan.made = true;
    auto number = static_cast<std::size_t>(scope.frame_number);
    reach_body(number);
    frame_shapes[number] =
        FRAME_SHAPE{plan.variables.data(), static_cast<std::uint32_t>(plan.variables.size()),
                    static_cast<std::uint32_t>(sizeof(ACTIVATION_RECORD) + plan.variables.size() * sizeof(OBJECT))};
    return plan.variables;
}

// The plan of the body; null for a body the analysis did not number.
[[gnu::noinline]] const std::vector<VARIABLE_PLAN>* first_body_plan(TREE_NODE* body) {
    if (body == nullptr || body->scope() == nullptr || body->scope()->frame_number < 0) return nullptr;
    auto number = static_cast<std::size_t>(body->scope()->frame_number);
    if (number >= body_plans.size()) body_plans.resize(number + 1);
    BODY_PLAN& plan = body_plans[number];
    return plan.made ? &plan.variables : &make_plan(body, plan);
}

inline const std::vector<VARIABLE_PLAN>* body_plan(TREE_NODE* body) {
    if (body != nullptr && body->scope() != nullptr) {
        auto number = static_cast<std::size_t>(body->scope()->frame_number);  // -1 lies beyond the table
        if (number < body_plans.size() && body_plans[number].made) return &body_plans[number].variables;
    }
    return first_body_plan(body);
}

// The shape of the body numbered `number`, at its first entry: its plan is
// made then. A body that the analysis did not number has none and is
// refused.
[[gnu::noinline]] const FRAME_SHAPE& first_frame_shape(TREE_NODE* body, std::int32_t number) {
    if (number < 0 || first_body_plan(body) == nullptr) refuse_missing_table(body);
    return frame_shapes[static_cast<std::size_t>(number)];
}

[[noreturn, gnu::noinline]] void refuse_unknown_type(TREE_NODE* body, const VARIABLE_PLAN& plan) {
    std::string type_name = shown_name(plan.type_node ? plan.type_node->text : "");
    raise_error(body, ROUTINE_KIND::NONE, nullptr, object_message_format("dattypnicall", type_name.c_str()),
                ERROR_KIND::SYSTEM);
}

// Makes the object of one variable in its slot; `made` counts it as soon
// as it exists, so that the guard destroys it whatever fails after.
void make_variable(TREE_NODE* body, const VARIABLE_PLAN& plan, OBJECT* slot, std::int32_t& made) {
    OBJECT* object;
    if (plan.plain) {
        // The usual variable, asked first.
        object = ::new (static_cast<void*>(slot)) OBJECT(OBJECT::EMPTY_ANY{});
        object->type = plan.letter;
        object->data = plan.start;
        made++;
    } else if (plan.type_definition != nullptr) {
        // An instance as the general constructor makes it, its header made
        // at once with the type, without the call: a walk's variable and a
        // parameter, unbuilt, are that header alone until something reads
        // them. The header comes first: nothing is made if it fails.
        auto* header = new INSTANCE_HEADER{nullptr, plan.type_definition, 0, plan.unbuilt};
        object = ::new (static_cast<void*>(slot)) OBJECT(OBJECT::EMPTY_ANY{});
        object->type = TYPE_LETTER::INSTANCE;
        object->data.instance = header;
        made++;
        if (!plan.unbuilt) give_members_of(object, plan.type_definition, plan.prototype);
    } else if (plan.letter != TYPE_LETTER::NONE) {
        object = ::new (static_cast<void*>(slot)) OBJECT(plan.letter);
        made++;
    } else {
        refuse_unknown_type(body, plan);
    }
    object->scope_variable = 1;
}

// The variable made at once a reference to `target` (BODY_ACTIVATION::enter_linked).
void make_linked_variable(OBJECT* slot, OBJECT* target, LINK_LISTING listing, std::int32_t& made) {
    // Made without a value, as a link has none, and typed a reference.
    OBJECT* object = ::new (static_cast<void*>(slot)) OBJECT(OBJECT::EMPTY_ANY{});
    object->type = TYPE_LETTER::REFERENCE;
    made++;
    object->scope_variable = 1;
    if (listing == LINK_LISTING::LISTED) {
        object->link_to(target, TYPE_LETTER::REFERENCE);
        return;
    }
    // A link without a side record, which leaves no list when it dies.
    target->note_proof_change();
    object->data.target = target;
}

// The plan of a variable by its declaring name node, when its body has one.
VARIABLE_PLAN* planned_variable(const TREE_NODE* declaration) {
    auto number = static_cast<std::size_t>(declaration->frame_body);  // -1 lies beyond the table
    if (number >= body_plans.size() || !body_plans[number].made) return nullptr;
    std::vector<VARIABLE_PLAN>& variables = body_plans[number].variables;
    auto slot = static_cast<std::size_t>(declaration->frame_slot);
    if (slot >= variables.size() || variables[slot].name != declaration) return nullptr;
    return &variables[slot];
}

}  // namespace

const TREE_NODE* unbuilt_variable_type(const TREE_NODE* declaration) {
    const VARIABLE_PLAN* plan = planned_variable(declaration);
    return plan != nullptr && plan->unbuilt ? plan->type_definition : nullptr;
}

TYPE_LETTER planned_variable_letter(const TREE_NODE* declaration) {
    const VARIABLE_PLAN* plan = planned_variable(declaration);
    return plan != nullptr ? plan->letter : TYPE_LETTER::NONE;
}

void build_unbuilt_instance(OBJECT* variable) {
    INSTANCE_HEADER* header = variable->data.instance;
    header->unbuilt = false;
    if (header->members != nullptr) return;
    TREE_NODE* type = header->type;
    give_members_of(variable, type, prototype_instance(type));
}

void note_walk_variable(TREE_NODE* use) {
    use->walk_variable = true;
    TREE_NODE* declaration = use->definition;
    // Parameters and results are bound by the call, not by the walk.
    if (declaration == nullptr || declaration->argument_kind != ARGUMENT_KIND::NONE) return;
    VARIABLE_PLAN* plan = planned_variable(declaration);
    if (plan != nullptr && plan->type_definition != nullptr) plan->unbuilt = true;
}

namespace {

// Takes the storage of the activation of the body numbered `number`, with
// `room` bytes behind its slots, and makes it current, with no variable
// made yet; `shape` gets the body's shape. Every call enters a frame: the
// shape made at the body's first run is read at once, under the bound check
// of the table of tops, the rest goes the long way.
[[gnu::always_inline]] inline ACTIVATION_RECORD* open_record(TREE_NODE* body, std::int32_t number,
                                                             const FRAME_SHAPE*& shape, std::size_t room) {
    auto index = static_cast<std::size_t>(number);  // -1 lies beyond every table
    if (index < activation_tops.count && frame_shapes[index].record_bytes != 0) [[likely]]
        shape = &frame_shapes[index];
    else
        shape = &first_frame_shape(body, number);
    std::uint32_t chunk;
    std::uint32_t offset;
    static_assert(sizeof(OBJECT) % 8 == 0, "the room behind the slots is aligned to words");
    std::size_t bytes = shape->record_bytes + (room + 7) / 8 * 8;
    void* block = frame_arena.take(bytes, chunk, offset);
    OBJECT** top = activation_tops.slots + index;
    auto* record = new (block) ACTIVATION_RECORD{*top, number, 0, chunk, offset};
    *top = record->slots();
    return record;
}

}  // namespace

namespace {

// The variables of the body made in a new activation with `room` bytes
// behind them, the record noted in `guard` before the first is made; the
// room. Inline: the callers without room ask for none at no cost.
[[gnu::always_inline]] inline void* make_frame(TREE_NODE* body, std::int32_t number, std::size_t room,
                                               ACTIVATION_RECORD*& guard) {
    const FRAME_SHAPE* shape;
    ACTIVATION_RECORD* record = open_record(body, number, shape, room);
    guard = record;
    OBJECT* slot = record->slots();
    const VARIABLE_PLAN* variable = shape->variables;
    for (const VARIABLE_PLAN* end = variable + shape->count; variable != end; ++variable)
        make_variable(body, *variable, slot++, record->made);
    return slot;
}

// The same with the variable in `linked_slot` made a reference to `target`.
[[gnu::always_inline]] inline void* make_linked_frame(TREE_NODE* body, std::int32_t number, std::size_t room,
                                                      std::int32_t linked_slot, OBJECT* target, LINK_LISTING listing,
                                                      ACTIVATION_RECORD*& guard) {
    const FRAME_SHAPE* shape;
    ACTIVATION_RECORD* record = open_record(body, number, shape, room);
    guard = record;
    OBJECT* slots = record->slots();
    const VARIABLE_PLAN* variables = shape->variables;
    auto count = static_cast<std::int32_t>(shape->count);
    for (std::int32_t slot = 0; slot < count; ++slot) {
        if (slot == linked_slot)
            make_linked_variable(slots + slot, target, listing, record->made);
        else
            make_variable(body, variables[slot], slots + slot, record->made);
    }
    return slots + count;
}

}  // namespace

void BODY_ACTIVATION::enter_frame(TREE_NODE* body, std::int32_t number) { (void)make_frame(body, number, 0, record_); }

void* BODY_ACTIVATION::enter_frame_with_room(TREE_NODE* body, std::int32_t number, std::size_t room) {
    return make_frame(body, number, room, record_);
}

void BODY_ACTIVATION::enter_linked(TREE_NODE* body, std::int32_t linked_slot, OBJECT* target, LINK_LISTING listing) {
    (void)make_linked_frame(body, body->scope()->frame_number, 0, linked_slot, target, listing, record_);
}

void* BODY_ACTIVATION::enter_linked_with_room(TREE_NODE* body, std::size_t room, std::int32_t linked_slot,
                                              OBJECT* target, LINK_LISTING listing) {
    return make_linked_frame(body, body->scope()->frame_number, room, linked_slot, target, listing, record_);
}

namespace {

// Whether the variable's death would tell no one: no one listens, or the
// listeners are watches alone and none of them names the variable. Every
// call that a walk's body makes runs under the walk's watch, and its
// variables end here all the same.
[[gnu::always_inline]] inline bool death_unheard(const OBJECT& variable) {
    return death_listeners == 0 || (code_contexts_named == 0 && !variable.watched);
}

// Ends a variable of an ending activation: the usual one, whose death no
// one hears, without the call of its destructor, which would end it the
// same way; a reference made without a side record
// (LINK_LISTING::UNLISTED), a parameter's as a rule, has nothing to end.
[[gnu::always_inline]] inline void end_variable(OBJECT& variable) {
    bool unheard = death_unheard(variable);
    if (unheard &&
        (end_plain_value(variable) || (variable.links == nullptr && variable.type == TYPE_LETTER::REFERENCE)))
        return;
    // A function's output whose value moved into its result has nothing
    // left to end, and a walk's variable left unbuilt nothing but its
    // header.
    if (unheard && variable.links == nullptr) {
        if (variable.type == TYPE_LETTER::RELEASED_ANY) return;
        if (variable.type == TYPE_LETTER::INSTANCE && variable.data.instance->members == nullptr) {
            delete variable.data.instance;
            return;
        }
    }
    variable.~OBJECT();
}

}  // namespace

namespace {

// Whether ending the variable takes nothing but forgetting it, as
// end_variable would find: no one hears its death, and its value is a
// number in its word, a truth or a char, a reference without a side
// record, or a value that moved out.
[[gnu::always_inline]] inline bool ends_bare(const OBJECT& variable) {
    if (variable.links != nullptr || !death_unheard(variable)) return false;
    TYPE_LETTER type = variable.type;
    if (type == TYPE_LETTER::INT || type == held_letter(TYPE_LETTER::INT)) return variable.int_in_word();
    TYPE_LETTER letter = lower_letter(type);
    return letter == TYPE_LETTER::BOOL || letter == TYPE_LETTER::CHAR || type == TYPE_LETTER::REFERENCE ||
           type == TYPE_LETTER::RELEASED_ANY;
}

// Ends the variables from `last` down to the first slot the whole way;
// out of line, so that the leave of an activation whose variables end bare
// calls nothing.
[[gnu::noinline]] void end_variables_from(OBJECT* slots, OBJECT* last) {
    for (OBJECT* variable = last + 1; variable != slots;) end_variable(*--variable);
}

}  // namespace

void BODY_ACTIVATION::leave() {
    ACTIVATION_RECORD* record = record_;
    record_ = nullptr;
    OBJECT* slots = record->slots();
    for (OBJECT* variable = slots + record->made; variable != slots;) {
        if (!ends_bare(*--variable)) {
            end_variables_from(slots, variable);
            break;
        }
    }
    activation_tops.slots[static_cast<std::size_t>(record->body)] = record->previous;
    frame_arena.give_back(record, record->chunk, record->offset);
}

namespace {

// The arena's position before a block of frame storage, kept in front of it.
struct STORAGE_MARK {
    std::uint32_t chunk;
    std::uint32_t offset;
};

constexpr std::size_t MARK_ROOM = (sizeof(STORAGE_MARK) + 7) / 8 * 8;

}  // namespace

void* take_frame_storage(std::size_t bytes) {
    std::size_t room = MARK_ROOM + (bytes + 7) / 8 * 8;
    std::uint32_t chunk;
    std::uint32_t offset;
    void* block = frame_arena.take(room, chunk, offset);
    ::new (block) STORAGE_MARK{chunk, offset};
    return static_cast<std::byte*>(block) + MARK_ROOM;
}

void give_back_frame_storage(void* block) {
    void* start = static_cast<std::byte*>(block) - MARK_ROOM;
    const STORAGE_MARK mark = *static_cast<STORAGE_MARK*>(start);
    frame_arena.give_back(start, mark.chunk, mark.offset);
}

bool symbol_table_reaches(TREE_NODE* body, OBJECT* object) {
    if (body == nullptr || body->scope() == nullptr) refuse_missing_table(body);
    if (!BODY_ACTIVATION::has_frame_variables(body)) return false;
    const std::vector<VARIABLE_PLAN>* plan = body_plan(body);
    if (plan == nullptr) refuse_missing_table(body);
    for (const VARIABLE_PLAN& variable : *plan) {
        OBJECT* current = declared_variable_object(variable.name);
        if (current != nullptr && object_reaches(current, object)) return true;
    }
    return false;
}

namespace {

// The storage of the activations and the bodies' plans belong to one run.
void empty_activation_frames() {
    frame_arena.clear();
    top_storage.clear();
    top_storage.shrink_to_fit();
    activation_tops = ACTIVATION_TOPS{};
    frame_shapes.clear();
    frame_shapes.shrink_to_fit();
    body_plans.clear();
    body_plans.shrink_to_fit();
}

RUN_RESET at_end_of_run(empty_activation_frames);

}  // namespace
