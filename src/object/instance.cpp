#include "object/instance.h"

#include "storage/release_queue.h"
#include "object/object.h"
#include "object/payload.h"

namespace {
void delete_member(void* item) { delete static_cast<OBJECT*>(item); }

// Members die through the release queue in slot and member order, so a
// member holding deep values takes no native stack per level.
void queue_member_list(MEMBER_LIST* list) {
    if (list == nullptr) return;
    for (int index = 0; index < list->count; ++index) {
        if (list->members[index] != nullptr) release_later(list->members[index], delete_member);
    }
    delete list;
}

}  // namespace

void release_member_list(MEMBER_LIST* list) {
    RELEASE_BATCH batch;
    queue_member_list(list);
}

void release_member_table(MEMBER_TABLE* table) {
    if (table == nullptr) return;
    RELEASE_BATCH batch;
    for (int slot = 0; slot < table->slot_count; ++slot) {
        if (table->borrowed != nullptr && table->borrowed[slot]) continue;
        queue_member_list(table->slots[slot].list);
    }
    delete table;
}

void copy_member_table(MEMBER_TABLE* target, MEMBER_TABLE* source) {
    target->slot_count = source->slot_count;
    target->slots = std::make_unique<MEMBER_SLOT[]>(source->slot_count);
    for (int slot = 0; slot < source->slot_count; ++slot) {
        MEMBER_LIST* from = source->slots[slot].list;
        target->slots[slot].type = source->slots[slot].type;
        if (from == nullptr) continue;
        MEMBER_LIST* list = new MEMBER_LIST;
        target->slots[slot].list = list;
        list->members = std::make_unique<OBJECT*[]>(from->count);
        list->count = from->count;
        for (int index = 0; index < from->count; ++index) {
            if (from->members[index] != nullptr) list->members[index] = new OBJECT(from->members[index]);
        }
    }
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
    MEMBER_TABLE* table = nullptr;
    if (from->members != nullptr) {
        table = new MEMBER_TABLE;
        try {
            copy_member_table(table, from->members);
        } catch (...) {
            release_member_table(table);  // what was copied before the failure
            throw;
        }
    }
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
        MEMBER_LIST* list = table->slots[slot].list;
        if (list == nullptr) continue;
        for (int index = list->count - 1; index >= 0; --index) {
            if (list->members[index] != nullptr) out.push_back(list->members[index]);
        }
    }
}
