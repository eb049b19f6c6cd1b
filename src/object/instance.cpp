#include "object/instance.h"

#include <memory>
#include <new>

#include "base/fast_paths.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"
#include "object/object.h"
#include "object/payload.h"
#include "object/payload_row.h"
#include "number/big_int.h"
#include "storage/value_list.h"

namespace {

void delete_member(void* item) { delete static_cast<OBJECT*>(item); }

// The records of a block follow one another without padding.
static_assert(sizeof(MEMBER_TABLE) % alignof(MEMBER_SLOT) == 0 && sizeof(MEMBER_SLOT) % alignof(MEMBER_LIST) == 0 &&
              sizeof(MEMBER_LIST) % alignof(OBJECT*) == 0 && sizeof(OBJECT*) % alignof(MEMBER_LIST) == 0);

constexpr std::size_t table_bytes(int slot_count) {
    return sizeof(MEMBER_TABLE) + static_cast<std::size_t>(slot_count) * sizeof(MEMBER_SLOT);
}
constexpr std::size_t list_bytes(int count) {
    return sizeof(MEMBER_LIST) + static_cast<std::size_t>(count) * sizeof(OBJECT*);
}

// A table with slot_count empty slots at the head of a block of `bytes`.
MEMBER_TABLE* start_table(void* block, std::size_t bytes, int slot_count) {
    auto* table = new (block) MEMBER_TABLE;
    for (int slot = 0; slot < slot_count; ++slot) new (&table->slots()[slot]) MEMBER_SLOT;
    table->slot_count = slot_count;
    table->block_bytes = static_cast<std::uint32_t>(bytes);
    return table;
}

// A list of `count` null members at `place`.
MEMBER_LIST* start_list(void* place, int count, bool own_block) {
    auto* list = new (place) MEMBER_LIST;
    std::uninitialized_fill_n(list->members(), count, nullptr);
    list->count = count;
    list->own_block = own_block;
    return list;
}

// Members die through the release queue in slot and member order, so a
// member holding deep values takes no native stack per level.
void queue_member_list(MEMBER_LIST* list) {
    if (list == nullptr) return;
    for (int index = 0; index < list->count; ++index) {
        if (list->members()[index] != nullptr) release_later(list->members()[index], delete_member);
    }
    if (list->own_block) small_pool_give(list, list_bytes(list->count));
}

// The block of a copy of the table: its slots, and every list with its
// pointers.
std::size_t copy_bytes(const MEMBER_TABLE* source) {
    if (source->lists_in_block) return source->block_bytes;
    std::size_t bytes = table_bytes(source->slot_count);
    for (int slot = 0; slot < source->slot_count; ++slot) {
        if (const MEMBER_LIST* list = source->slots()[slot].list) bytes += list_bytes(list->count);
    }
    return bytes;
}

// The payload that a copy of the member may have beside it in the copy's
// block: the number of an int, the record of an empty list (what a type
// declares, as a rule), of a member that nothing links to; NONE for every
// other member.
enum class PAYLOAD_BESIDE : char { NONE, NUMBER, LIST };
PAYLOAD_BESIDE payload_beside(const OBJECT* member) {
    if (!fast_paths_on || member->links != nullptr || member->data.word == nullptr) return PAYLOAD_BESIDE::NONE;
    // A number kept in the word is copied with it.
    if (member->type == TYPE_LETTER::INT) return member->int_in_word() ? PAYLOAD_BESIDE::NONE : PAYLOAD_BESIDE::NUMBER;
    if (member->type == TYPE_LETTER::LIST && member->data.list->count == 0) return PAYLOAD_BESIDE::LIST;
    return PAYLOAD_BESIDE::NONE;
}
constexpr std::size_t payload_size(PAYLOAD_BESIDE payload) {
    switch (payload) {
    case PAYLOAD_BESIDE::NUMBER: return sizeof(BIG_INT);
    case PAYLOAD_BESIDE::LIST: return sizeof(VALUE_LIST);
    default: return 0;
    }
}

constexpr std::size_t MEMBER_ROOM = small_pool_room(sizeof(OBJECT));
constexpr std::size_t HEADER_ROOM = small_pool_room(sizeof(INSTANCE_HEADER));

// The room of the header that a copy may have spare, right before it.
void* spare_header_of(MEMBER_TABLE* table) { return reinterpret_cast<char*>(table) - HEADER_ROOM; }

// The records of a copy of a table, cut one after the other from one block
// (the room of a header, the table, then each member followed by its
// payload where it has one beside it), so that an instance lies in a few
// neighbouring cache lines instead of one place per member and payload.
// Each record still goes back to the pool on its own, by its own size: a
// member and its payload die by `delete` like any other, and a payload may
// be replaced or taken over by another object long before the table goes.
class COPY_PIECES {
public:
    COPY_PIECES(MEMBER_TABLE* source, std::size_t table_piece) {
        std::size_t total = HEADER_ROOM + total_for(source, table_piece);
        next_ = static_cast<char*>(small_pool_block_for(table_piece, total));
        end_ = next_ != nullptr ? next_ + total : nullptr;
    }
    // The records not cut go back as one: their rooms, each at least a
    // member's, add up to the room of a record of their total size.
    ~COPY_PIECES() {
        auto rest = static_cast<std::size_t>(end_ - next_);
        if (rest >= MEMBER_ROOM) small_pool_give(next_, rest);
    }
    COPY_PIECES(const COPY_PIECES&) = delete;
    COPY_PIECES& operator=(const COPY_PIECES&) = delete;

    // The room of a header before the table, where the records are cut
    // from a block; null otherwise.
    void* take_spare_header() {
        if (next_ == nullptr) return nullptr;
        void* place = next_;
        next_ += HEADER_ROOM;
        return place;
    }

    // The place of the next record; one of its own past the block's end
    // (the block is cut as a prototype stood at its first copy) or where
    // the records are not cut from one.
    void* take(std::size_t size) {
        std::size_t room = small_pool_room(size);
        if (static_cast<std::size_t>(end_ - next_) < room) return small_pool_take(size);
        void* place = next_;
        next_ += room;
        return place;
    }

private:
    // The bytes of the records of a copy of the source after the header's,
    // with room for the payload of every member that may have one beside it
    // (what is not used goes back). A prototype keeps its count: every instance of a program
    // is a copy of one, and the members of a prototype stay as they were
    // made.
    static std::size_t total_for(MEMBER_TABLE* source, std::size_t table_piece) {
        PROTOTYPE_NOTES* notes = prototype_notes(source);
        if (notes != nullptr && notes->table_bytes == table_piece) return notes->copy_bytes;
        std::size_t total = small_pool_room(table_piece);
        source->all_members([&](const OBJECT* member) {
            total += MEMBER_ROOM;
            PAYLOAD_BESIDE payload = payload_beside(member);
            if (payload != PAYLOAD_BESIDE::NONE) total += small_pool_room(payload_size(payload));
            return true;
        });
        if (notes != nullptr) {
            notes->table_bytes = static_cast<std::uint32_t>(table_piece);
            notes->copy_bytes = static_cast<std::uint32_t>(total);
        }
        return total;
    }

    char* next_ = nullptr;
    char* end_ = nullptr;
};

// The empty shape of a copy: the source's slot types, and lists of null
// members where the source has lists.
MEMBER_TABLE* start_copy(const MEMBER_TABLE* source, void* block, std::size_t bytes) {
    MEMBER_TABLE* table = start_table(block, bytes, source->slot_count);
    char* next = reinterpret_cast<char*>(table->slots() + source->slot_count);
    for (int slot = 0; slot < source->slot_count; ++slot) {
        table->slots()[slot].type = source->slots()[slot].type;
        const MEMBER_LIST* from = source->slots()[slot].list;
        if (from == nullptr) continue;
        table->slots()[slot].list = start_list(next, from->count, false);
        next += list_bytes(from->count);
    }
    table->lists_in_block = true;
    return table;
}

// Whether a copy of the member is its payload's copy alone: nothing links
// to it and it holds no parts (a number, a text, an empty list: what a type
// declares, as a rule), so no part takes a copy mark and no link inside it
// needs retargeting. Where the nesting of the copy that makes the member
// has no room for the member's own level, the general copy stops.
bool copies_as_payload(OBJECT* member, const PAYLOAD_ROW& row) {
    if (member->links != nullptr || member->data.word == nullptr || !NESTING_GUARD::has_room(1)) return false;
    return row.push_parts == nullptr || (member->type == TYPE_LETTER::LIST && row.is_empty(member));
}

// A copy of a member at `place`. Every instance of a program is made
// through here, and the general copy of a value sets and clears marks on
// parts and walks them for links, which a member without parts does not
// need. The place goes back to the pool if the copy fails.
OBJECT* copy_member(OBJECT* from, void* place, COPY_PIECES& pieces) {
    PAYLOAD_BESIDE payload = payload_beside(from);
    if (payload != PAYLOAD_BESIDE::NONE && NESTING_GUARD::has_room(1)) {
        void* payload_place;
        try {
            payload_place = pieces.take(payload_size(payload));
        } catch (...) {
            small_pool_give(place, sizeof(OBJECT));
            throw;
        }
        auto* copy = ::new (place) OBJECT(OBJECT::EMPTY_ANY{});
        copy->type = from->type;
        if (payload == PAYLOAD_BESIDE::LIST) {
            // An empty list copies as a new empty list.
            copy->data.list = ::new (payload_place) VALUE_LIST();
            return copy;
        }
        // As the int row makes and copies it: a fresh int, its number
        // without the text it may have been read from.
        copy->set_int_payload(::new (payload_place) BIG_INT());
        try {
            copy->int_payload()->copy_from(*from->int_payload());
        } catch (...) {
            delete copy;
            throw;
        }
        return copy;
    }
    // (The room of a payload that was not made goes back at once.)
    if (payload != PAYLOAD_BESIDE::NONE) small_pool_give(pieces.take(payload_size(payload)), payload_size(payload));
    if (fast_paths_on && from->type == TYPE_LETTER::INT && from->links == nullptr && from->int_in_word() &&
        NESTING_GUARD::has_room(1)) {
        // A fresh int holding the same word: what the int row's copy makes.
        auto* copy = ::new (place) OBJECT(OBJECT::EMPTY_ANY{});
        copy->type = TYPE_LETTER::INT;
        copy->data = OBJECT::empty_int_data();
        copy->copy_int_number(from);
        return copy;
    }
    const PAYLOAD_ROW* row = fast_paths_on ? payload_row_or_null(from->type) : nullptr;
    if (row == nullptr || !copies_as_payload(from, *row)) {
        try {
            return ::new (place) OBJECT(from);
        } catch (...) {
            small_pool_give(place, sizeof(OBJECT));
            throw;
        }
    }
    auto* copy = ::new (place) OBJECT(from->type);
    try {
        row->copy(copy, from);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

}  // namespace

INSTANCE_HEADER* new_header_for(MEMBER_TABLE* table, TREE_NODE* type) {
    if (table == nullptr || !table->spare_header) return new INSTANCE_HEADER{nullptr, type};
    table->spare_header = false;
    return ::new (spare_header_of(table)) INSTANCE_HEADER{nullptr, type};
}

MEMBER_TABLE* new_member_table(int slot_count) {
    std::size_t bytes = table_bytes(slot_count) + sizeof(PROTOTYPE_NOTES) + static_cast<std::size_t>(slot_count);
    MEMBER_TABLE* table = start_table(small_pool_take(bytes), bytes, slot_count);
    auto* notes = new (table->slots() + slot_count) PROTOTYPE_NOTES;
    std::uninitialized_fill_n(notes->borrowed(), slot_count, false);
    table->has_notes = true;
    return table;
}

MEMBER_LIST* new_member_list(int count) { return start_list(small_pool_take(list_bytes(count)), count, true); }

void release_member_list(MEMBER_LIST* list) {
    RELEASE_BATCH batch;
    queue_member_list(list);
}

namespace {

// The members of a detached table die in slot and member order when the
// queue reaches the table, which takes one place in the queue instead of
// one per member: a tree of a million instances is freed without queuing
// each of their members.
void delete_table_members(void* item) {
    auto* table = static_cast<MEMBER_TABLE*>(item);
    for (int slot = 0; slot < table->slot_count; ++slot) {
        if (table->is_borrowed(slot)) continue;
        MEMBER_LIST* list = table->slots()[slot].list;
        if (list == nullptr) continue;
        for (int index = 0; index < list->count; ++index) delete list->members()[index];
        if (list->own_block) small_pool_give(list, list_bytes(list->count));
    }
    if (table->spare_header) small_pool_give(spare_header_of(table), sizeof(INSTANCE_HEADER));
    std::size_t bytes = table->block_bytes;
    table->~MEMBER_TABLE();
    small_pool_give(table, bytes);
}

}  // namespace

void release_member_table(MEMBER_TABLE* table) {
    if (table == nullptr) return;
    RELEASE_BATCH batch;
    release_later(table, delete_table_members);
}

MEMBER_TABLE* copy_member_table(MEMBER_TABLE* source) {
    std::size_t bytes = copy_bytes(source);
    COPY_PIECES pieces(source, bytes);
    void* spare_header = pieces.take_spare_header();
    MEMBER_TABLE* table = start_copy(source, pieces.take(bytes), bytes);
    // (The table is cut right after the header's room.)
    table->spare_header = spare_header != nullptr;
    try {
        for (int slot = 0; slot < source->slot_count; ++slot) {
            MEMBER_LIST* from = source->slots()[slot].list;
            if (from == nullptr) continue;
            OBJECT** members = table->slots()[slot].list->members();
            for (int index = 0; index < from->count; ++index) {
                if (from->members()[index] != nullptr)
                    members[index] = copy_member(from->members()[index], pieces.take(sizeof(OBJECT)), pieces);
            }
        }
    } catch (...) {
        release_member_table(table);  // what was copied before the failure
        throw;
    }
    return table;
}

COPY_RESULT copy_instance(OBJECT* target, OBJECT* source) {
    INSTANCE_HEADER* to = target->data.instance;
    INSTANCE_HEADER* from = source->data.instance;
    if (object_contains(target, from)) {
        // Copying the members would destroy the source with the target's old
        // members: the target takes the source's members over instead.
        MEMBER_TABLE* old = to->members;
        to->members = from->members;
        to->type = from->type;
        to->unbuilt = false;
        from->members = nullptr;
        source->set_copy_mark(nullptr);
        release_member_table(old);
        return COPY_RESULT::SOURCE_GONE;
    }
    MEMBER_TABLE* table = from->members != nullptr ? copy_member_table(from->members) : nullptr;
    release_member_table(to->members);
    to->members = table;
    to->type = from->type;
    to->unbuilt = false;
    return COPY_RESULT::MARKED;
}

void push_members(INSTANCE_HEADER* header, std::vector<OBJECT*>& out) {
    MEMBER_TABLE* table = header ? header->members : nullptr;
    if (table == nullptr) return;
    for (int slot = table->slot_count - 1; slot >= 0; --slot) {
        MEMBER_LIST* list = table->slots()[slot].list;
        if (list == nullptr) continue;
        for (int index = list->count - 1; index >= 0; --index) {
            if (list->members()[index] != nullptr) out.push_back(list->members()[index]);
        }
    }
}
