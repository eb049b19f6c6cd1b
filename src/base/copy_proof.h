// The epoch of the proofs that a value is reproduced exactly by its copy,
// and the stamp by which a container payload keeps such a proof.
#pragma once

#include <cstdint>

/*
 * A function's result is handed over by movement instead of a copy where a
 * walk finds that every part of it copies as itself (eval/result_takeover).
 * A tree built level by level hands each level over once more, so the walk
 * keeps what it proved: a container payload (list, array, array2, graph, an
 * instance's member table) that the walk passed is stamped with the epoch,
 * each part the walk found copyable gets the object's `copy_proven` mark,
 * and a later walk in the same epoch does not enter the stamped payload.
 *
 * The stamp holds as long as nothing inside the payload changes in a way the
 * walk would refuse. What the walk reads of a part is its letter, its value
 * word, its side record (links and the marks of a copy, a comparison, the
 * value writer), its marks (mode, in_output, in_assignment, scope_variable,
 * hash_key), the hold or iteration count of its payload, a list's `keyed`,
 * an int's kept text, a str's reading, and which parts a payload holds.
 * Each of these changes at one of the points below, and each point ends the
 * epoch (`copy_proof_lapse`, or through a mark that says a proof may count
 * on the thing changed):
 *
 *   letter, value word    OBJECT::release, forget_payload, reset,
 *                         allocate_payload_like, copy_value (every copy into
 *                         an object), steal_payload (both sides of every
 *                         movement), put_payload of the reader; links below.
 *                         The other writers make new objects, or leave a
 *                         copyable scalar where one was (element_slot, the
 *                         int and str assignment, object_from_text).
 *   links                 push_referrer (both ends of every new link) and
 *                         re_point_alias.
 *   side-record marks     set_copy_mark, set_partner, set_serial.
 *   object marks          the guards that set them: IN_ASSIGNMENT,
 *                         OUTPUT_MARK, SCOPE_FLAG(_GUARD), LOOP_MODE, the
 *                         walks' mode words; variables made, results and
 *                         keys are new objects that no proof has seen.
 *   hold, iteration       HOLD_COUNT, VALUE_HOLD, WALK_HOLD: each raises
 *                         `held_values`, and each ends the epoch.
 *   keyed                 set only when a bucket list is made.
 *   int text, str reading BIG_INT keeps a text (read, built, moved in);
 *                         STR_DATA::open_input.
 *   parts held            VALUE_LIST link_at_tail, link_at_head, insert_at;
 *                         ARRAY and ARRAY2 set, replace_by_scalar, copy_from;
 *                         GRAPH insert_node, append_to_edge_list, assign; a
 *                         member table gains no member after it is made.
 *
 * The marks make most of these free: an event on an object or payload that
 * no walk has seen (variables, temporaries, what is being built) changes no
 * epoch, so the events of an ordinary build leave the proofs standing.
 */

// Advanced by every event that may make a proof kept so far untrue.
extern std::uint64_t copy_proof_epoch;

// Every proof kept so far lapses.
inline void copy_proof_lapse() { ++copy_proof_epoch; }

// The stamp of a container payload (list, array, array2, graph, member
// table): whether a walk of the takeover proof has seen it, and the epoch
// at which a walk found that everything inside it copies as itself.
class COPY_PROOF_STAMP {
public:
    // The payload's parts were all found copyable in the present epoch.
    bool is_current() const { return epoch_ == copy_proof_epoch; }
    void cover() {
        if (epoch_ == NEVER_SEEN) epoch_ = SEEN;
    }
    void prove() { epoch_ = copy_proof_epoch; }
    // A part is about to be added: a proof that counts on the payload
    // lapses. Once every proof has lapsed, the payload counts for none.
    void note_new_part() {
        if (epoch_ == NEVER_SEEN) return;
        epoch_ = NEVER_SEEN;
        copy_proof_lapse();
    }

    // The epochs start above both marks.
    static constexpr std::uint64_t FIRST_EPOCH = 2;

private:
    static constexpr std::uint64_t NEVER_SEEN = 0;
    static constexpr std::uint64_t SEEN = 1;
    std::uint64_t epoch_ = NEVER_SEEN;
};
