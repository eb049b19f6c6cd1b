// The frame that every walker of the iteration members runs in: the checked
// arguments, the loop variables and how each pass binds them, runs the body
// (statement form) or evaluates the code (expression form), and decides
// whether the walk goes on.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "eval/eval_args.h"
#include "exec/block.h"
#include "exec/loop_protocol.h"
#include "object/call_arg.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/type_id.h"

struct TREE_NODE;

// The name of every error of a walk, "<type>:<member>", put together only
// when an error asks for it: a walk starts once per run of its statement.
// A user type's name is taken at the start, as the statement that starts
// the walk shows it; the body may change the receiver and the running
// statement before an error comes.
class WALK_NAME {
public:
    // `walked` is the lower-case letter of the type walked: a receiver of
    // that very type is named by the letter, looked up only when an error
    // asks.
    WALK_NAME(const OBJECT* receiver, TYPE_LETTER walked, const char* member);
    STRING text() const;

private:
    TYPE_LETTER builtin_ = TYPE_LETTER::NONE;  // NONE: type_ holds the type
    TYPE_ID type_{};
    STRING user_type_;
    const char* member_;
};

// Whether a walk's alias may move on to an element of a letter: never onto
// a link, onto an instance only of the definition of the last element.
enum class ALIAS_MOVE : unsigned char { ALWAYS, NEVER, SAME_DEFINITION };

struct ALIAS_MOVES {
    ALIAS_MOVE by_letter[256] = {};
    constexpr ALIAS_MOVES() {
        for (int c = 0; c < 256; c++) {
            TYPE_LETTER letter = lower_letter(static_cast<TYPE_LETTER>(static_cast<char>(c)));
            by_letter[c] = is_link_letter(letter)            ? ALIAS_MOVE::NEVER
                           : letter == TYPE_LETTER::INSTANCE ? ALIAS_MOVE::SAME_DEFINITION
                                                             : ALIAS_MOVE::ALWAYS;
        }
    }
    constexpr ALIAS_MOVE operator[](TYPE_LETTER letter) const { return by_letter[static_cast<unsigned char>(letter)]; }
};

inline constexpr ALIAS_MOVES alias_moves{};

/*
 * member        the member node: every error is raised there
 * receiver      the object that holds the walked value (its payload), after
 *               the alias chain and one reference hop
 * receiver_mode the passing mode with which the receiver came
 * backwards     `For`: from the end
 * body_in_place the statement form's body is written in place as `{...}`:
 *               the walk runs that node and makes no code value for it, so
 *               `arguments` ends before the body (see argument_count)
 * values        the expression form's result list; null for a statement
 * routine       the name of every error
 * arguments     the evaluated arguments: the variables, then the code
 * element_mode  the mode word that alias-bound variables carry in a pass
 */
class ITERATION {
public:
    TREE_NODE* member;
    OBJECT* receiver;
    PASS receiver_mode;
    bool backwards;
    bool body_in_place = false;
    const CALL_ARG& context;
    RESULT_LIST* values;
    const WALK_NAME& routine;
    EVAL_ARGS arguments;
    PASS element_mode;

    // Evaluates the arguments and checks their count against [min_count,
    // max_count] (max_count -1: no upper bound). The walker then checks its
    // variables and own arguments, and last the code. With `in_place_body`
    // a statement-form body written in place is run from its node.
    ITERATION(TREE_NODE* member, const WALK_NAME& routine, TREE_NODE* call, OBJECT* receiver, PASS receiver_mode,
              const CALL_ARG& context, RESULT_LIST* values, int min_count, int max_count, bool in_place_body);
    ITERATION(const ITERATION&) = delete;
    ITERATION& operator=(const ITERATION&) = delete;
    ~ITERATION() { reset_mode_words(passed_mode_words_ & ~bound_mode_words_); }

    void check_variable(int i) { check(arguments.check_is_variable(i, false)); }
    // The last argument must be code (the expression form also refuses an
    // empty one; the statement form when the body would run).
    void check_code();
    // The whole prelude of the walkers whose arguments are variables and
    // the code.
    void check_variables_and_code();

    // The number of arguments, the code included.
    int argument_count() const { return arguments.count + (body_in_place ? 1 : 0); }
    // The number of arguments before the code.
    int variable_count() const { return argument_count() - 1; }
    // Loop variable i, one step through a call-alias.
    OBJECT* variable(int i) const {
        OBJECT* object = arguments.items[i].object;
        TYPE_LETTER letter = object->type;
        if (is_either_case_of(letter, TYPE_LETTER::CALL_ALIAS)) return object->follow_one_link();
        return object;
    }

    // Binds variable i as an alias of the target (ASSIGN::ALIAS) with the
    // given mode word, or as a copy of the value (ASSIGN::VALUE, mode word
    // untouched), or as a call-alias of the element (args handed over as a
    // variable input object).
    // Inline: once per element, and mostly a re-pointing of the alias that
    // the pass before left.
    [[gnu::always_inline]] void bind_alias(int i, OBJECT* target, PASS mode_word) {
        OBJECT* object = variable(i);
        give_mode_word(i, object, mode_word);
        if (i == 0) {
            OBJECT* last = last_target_;
            last_target_ = target;
            if (moves_on_alone(object, last, target)) return;
        }
        if (!object->re_point_alias_of_same_type(target)) link_as_alias(object, target);
    }
    void bind_copy(int i, OBJECT* value);
    // bind_copy of a char object holding the value (OBJECT::assign_char).
    void bind_char(int i, char value);
    void bind_call_alias(OBJECT* target);
    // Gives variable i a mode word for this pass.
    void set_mode_word(int i, PASS mode) { give_mode_word(i, variable(i), mode); }
    // The same for variable i already resolved (variable(i)).
    void set_mode_word(int i, OBJECT* resolved, PASS mode) { give_mode_word(i, resolved, mode); }

    // Runs the body once for the bound element and tells whether the walk
    // goes on (the statement form's tests of the pending counts and
    // exception; the expression form always goes on). The mode words that a
    // pass ran with go back to PASS::VARIABLE when the walk ends: every pass
    // gives the same variables theirs before its body runs, and no code
    // between two passes reads them. Those given for a pass that never ran,
    // its binding refused, stay. Inline: once per element, in every
    // walker's loop.
    bool run_pass() {
        passed_mode_words_ |= bound_mode_words_;
        bound_mode_words_ = 0;
        PASS_END end{*this};
        if (values == nullptr) {
            body_.run(context);
            return loop_goes_on_after_body();
        }
        evaluate_code();
        return true;
    }

    // run_pass of the statement form for a walker that binds no call-alias,
    // which alone asks for a reset after each pass: the walker asks once
    // for the form, not on every pass.
    bool run_statement_pass() {
        passed_mode_words_ |= bound_mode_words_;
        bound_mode_words_ = 0;
        body_.run(context);
        return loop_goes_on_after_body();
    }

    // Raises the text as an error of the member's routine.
    [[noreturn]] void fail(const char* text) const;
    void check(const char* failure) const {
        if (failure != nullptr) fail(failure);
    }

private:
    // Bit i: variable i got a mode word since the last pass began; a pass
    // that ran with it.
    int bound_mode_words_ = 0;
    int passed_mode_words_ = 0;
    // A call-alias loop variable carries its mode word itself, while the
    // reset reaches the element through it (variable()): its passes reset
    // after each one, as the next pass binds another element.
    bool resets_each_pass_ = false;
    // The variables of the bits back to PASS::VARIABLE.
    void reset_mode_words(int bits) {
        // Only the variables that carry a mode word are visited.
        for (unsigned bound = static_cast<unsigned>(bits); bound != 0; bound &= bound - 1)
            variable(__builtin_ctz(bound))->mode = PASS::VARIABLE;
    }
    // The end of a pass however it ends.
    struct PASS_END {
        ITERATION& frame;
        ~PASS_END() {
            if (!frame.resets_each_pass_) return;
            frame.reset_mode_words(frame.passed_mode_words_);
            frame.passed_mode_words_ = 0;
        }
    };
    // The first variable's target of the pass before: the next pass most
    // often finds the variable still its alias alone, as that pass left it.
    OBJECT* last_target_ = nullptr;
    // links_made when the variable last moved on alone (moves_on_alone);
    // a count never reached once it did not.
    static constexpr std::uint64_t NOT_MOVED_ALONE = ~std::uint64_t{0};
    std::uint64_t moved_alone_at_ = NOT_MOVED_ALONE;
    // When the variable is an alias of `last` alone, no link points at it
    // and none at `last`, no mark lies on either, and the target is a plain
    // value of the letter of `last` without a side record: moves the alias
    // over with the side record of `last`, as re_point_alias_of_same_type
    // would, and returns true. Asked in the order of the reads, which
    // spares what that general test asks twice; false, with nothing done,
    // otherwise.
    static const TREE_NODE* definition_of(const OBJECT* instance) {
        const INSTANCE_HEADER* header = instance->data.instance;
        return header != nullptr ? header->type : nullptr;
    }
    bool moves_on_alone(OBJECT* object, OBJECT* last, OBJECT* target) {
        // The variable may leave `last` by other ways than this one, which
        // may leave it linked to others.
        std::uint64_t moved_at = moved_alone_at_;
        moved_alone_at_ = NOT_MOVED_ALONE;
        if (!is_either_case_of(object->type, TYPE_LETTER::ALIAS) || object->data.target != last ||
            target->links != nullptr || !object->scope_variable)
            return false;
        // Elements of one list mostly hold one letter: the case-blind test
        // only when they differ, and one look-up of what the letter asks.
        TYPE_LETTER letter = target->type;
        if (letter != last->type && lower_letter(letter) != lower_letter(last->type)) return false;
        switch (alias_moves[letter]) {
        case ALIAS_MOVE::NEVER: return false;
        // Two instances are of one type when their definitions are one.
        case ALIAS_MOVE::SAME_DEFINITION:
            if (definition_of(last) != definition_of(target)) return false;
            break;
        case ALIAS_MOVE::ALWAYS: break;
        }
        OBJECT_LINKS* own = object->links;
        OBJECT_LINKS* record = last->links;
        // The variable came onto `last` this way and is still its alias: as
        // long as no link was made and no mark set since, both records are
        // as that move left them, as unlinking only clears fields.
        if (!fast_paths_on || moved_at != links_made) {
            if (own == nullptr || record == nullptr || record->first_alias != object) return false;
            // One test of the fields that must all be null.
            auto word = [](const OBJECT* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); };
            if ((word(own->first_alias) | word(own->first_reference) | word(own->next_referrer) |
                 word(record->first_reference) | word(record->first_call_alias) | word(record->prev_referrer) |
                 word(record->next_referrer) | word(record->copy) | word(record->partner)) != 0 ||
                record->serial != -1)
                return false;
        }
        target->note_proof_change();
        last->links = nullptr;
        target->links = record;
        own->prev_referrer = target;
        object->data.target = target;
        moved_alone_at_ = links_made;
        return true;
    }
    void give_mode_word(int i, OBJECT* object, PASS mode) {
        object->note_proof_change();
        object->mode = mode;
        bound_mode_words_ |= 1 << i;
    }
    void link_as_alias(OBJECT* object, OBJECT* target);
    // The statement form's body, run on each pass as loops run theirs: as
    // its site keeps it (read_arguments), else as found at the start.
    LOOP_BODY body_;
    void keep_body(TREE_NODE* block) { body_.keep_unexamined(block, true); }
    // The body written in place as the last of the argument nodes of `node`.
    void keep_site_body(TREE_NODE* node);
    bool read_arguments(TREE_NODE* node, int min_count, int max_count);
    void evaluate_code();
};

// Raises an iteration count, and the count of held values, for as long as
// it lives.
using ITERATION_COUNT = HOLD_COUNT;
