// References, aliases and call-aliases: making links with their checks, the
// referrer lists threaded through the links, and detaching when a target
// dies.
#include "base/fast_paths.h"
#include "object/held_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/type_id.h"

namespace {

struct LINK_MESSAGES {
    MESSAGE_KEY self;
    MESSAGE_KEY cycle;
    MESSAGE_KEY types;
    MESSAGE_KEY typed_referrer;
    MESSAGE_KEY removed_data;
};

const LINK_MESSAGES* messages_of(TYPE_LETTER kind) {
    static const LINK_MESSAGES reference{"refaufsicnicerl", "refzuwmuszykfresei", "refzuwnurfuegledatttyp",
                                         "refaufobjtypvoinicerl", "refzuwaufloedatnicerl"};
    static const LINK_MESSAGES alias{"aliaufsicnicerl", "alizuwmuszykfresei", "alizuwnurfuegledatttyp",
                                     "aliaufobjtypvoinicerl", "alizuwaufloedatnicerl"};
    static const LINK_MESSAGES call_alias{"synaufsicnicerl", "synzuwmuszykfresei", "synzuwnurfuegledatttyp",
                                          "synaufobjtypvoinicerl", "synzuwaufloedatnicerl"};
    return kind == TYPE_LETTER::REFERENCE ? &reference : kind == TYPE_LETTER::ALIAS ? &alias : &call_alias;
}

// The checks on the links that already point at the object to be linked.
const char* check_links_into(const OBJECT* x, TYPE_LETTER kind) {
    if (kind == TYPE_LETTER::REFERENCE) {
        if (x->first_reference()) return object_message("verketrefnicerl");
        return nullptr;
    }
    if (kind == TYPE_LETTER::ALIAS) {
        if (x->first_alias()) return object_message("verketalinicerl");
        if (x->first_reference()) return object_message("refaufalinicerl");
        if (!x->scope_variable) return object_message("alizuwnurfuescovarerl");
        return nullptr;
    }
    if (x->first_reference()) return object_message("refaufsynnicerl");
    if (x->first_alias()) return object_message("aliaufsynnicerl");
    if (x->first_call_alias()) return object_message("verketsynnicerl");
    if (!x->scope_variable) return object_message("synzuwnurfuescovarerl");
    return nullptr;
}

// Whether following the links from `start` meets `object`. A link about to
// be re-linked counts too: its release would otherwise close a loop of links.
bool chain_passes_through(OBJECT* start, const OBJECT* object) {
    while (is_link_letter(start->type)) {
        start = start->data.target;
        if (start == object) return true;
    }
    return false;
}

OBJECT** head_of(OBJECT_LINKS& target, TYPE_LETTER kind) {
    return kind == TYPE_LETTER::REFERENCE ? &target.first_reference
           : kind == TYPE_LETTER::ALIAS   ? &target.first_alias
                                          : &target.first_call_alias;
}

void push_referrer(OBJECT* target, OBJECT* referrer, TYPE_LETTER kind) {
    target->note_proof_change();
    referrer->note_proof_change();
    links_made++;
    OBJECT** head = head_of(target->link_record(), kind);
    OBJECT_LINKS& thread = referrer->link_record();
    thread.next_referrer = *head;
    if (*head) (*head)->links->prev_referrer = referrer;
    *head = referrer;
    thread.prev_referrer = target;
}

}  // namespace

void OBJECT::re_point_listed_alias(OBJECT* target) {
    leave_referrer_list();
    data.target = target;
    push_referrer(target, this, TYPE_LETTER::ALIAS);
}

const char* OBJECT::make_link(OBJECT* target, TYPE_LETTER kind, ALIAS_OF_LINK alias_of_link) {
    if (kind == TYPE_LETTER::ALIAS && re_point_alias_of_same_type(target)) return nullptr;
    const LINK_MESSAGES* texts = messages_of(kind);
    if (const char* refusal = check_links_into(this, kind)) return refusal;
    // The object's own value goes: nothing in it may be held. A link holds
    // none, as a loop variable linked anew at every element is.
    if (!is_link_letter(type)) {
        if (const char* refusal = held_value_refusal(this)) return refusal;
    }

    if (kind == TYPE_LETTER::REFERENCE) {
        if (is_link_letter(target->type)) target = target->data.target;
    } else if (is_alias_letter(target->type) && alias_of_link == ALIAS_OF_LINK::ITS_TARGET) {
        target = target->data.target;
    }

    if (target == this) return object_message(texts->self);
    if (chain_passes_through(target, this)) return object_message(texts->cycle);

    bool types_equal = same_type(this, target);
    if (is_typed_letter(type) && !types_equal)
        return object_message_format(texts->types, type_name_of(this, 0), type_name_of(target, 1));
    if (is_any_letter(type) && !types_equal && has_typed_referrer())
        return object_message_format(texts->typed_referrer, type_name_of(target, 0));
    if (lower_letter(type) == TYPE_LETTER::INSTANCE && lower_letter(target->type) == TYPE_LETTER::INSTANCE &&
        object_contains(this, target->data.instance))
        return object_message(texts->removed_data);

    if (is_link_letter(type)) {
        relink_to(target, kind);
        return nullptr;
    }
    release(REFERRERS::KEEP);
    link_to(target, kind);
    return nullptr;
}

// What release and link_to make of a link, without the empty value of the
// old target's type that release would make in between: a walk's loop
// variable is linked anew at every element.
void OBJECT::relink_to(OBJECT* target, TYPE_LETTER kind) {
    // An alias made an alias again keeps its type, and its records move
    // with it.
    if (kind == TYPE_LETTER::ALIAS && is_either_case_of(type, kind) && links != nullptr &&
        links->prev_referrer != nullptr) {
        re_point_alias(target);
        return;
    }
    bool any = is_upper_letter(type);
    // The link's own side record stays for the new link rather than being
    // freed and made again.
    if (links != nullptr && links->prev_referrer != nullptr) leave_referrer_list();
    type = any ? TYPE_LETTER::RELEASED_ANY : kind;
    link_to(target, kind);
}

void OBJECT::link_to(OBJECT* target, TYPE_LETTER kind) {
    if (type == TYPE_LETTER::INSTANCE) {
        delete data.instance;
        data.word = nullptr;
    }
    data.target = target;
    push_referrer(target, this, kind);
    // An `any` (without a value, released, or holding one) becomes an `any`
    // link; a typed object a typed link.
    type = is_any_letter(type) ? upper_letter(kind) : kind;
}

void OBJECT::add_reference(OBJECT* referrer) { push_referrer(this, referrer, TYPE_LETTER::REFERENCE); }
void OBJECT::add_alias(OBJECT* referrer) { push_referrer(this, referrer, TYPE_LETTER::ALIAS); }
void OBJECT::add_call_alias(OBJECT* referrer) { push_referrer(this, referrer, TYPE_LETTER::CALL_ALIAS); }

void OBJECT::unlink_from_target() {
    if (links == nullptr || links->prev_referrer == nullptr) return;
    leave_referrer_list();
    drop_unused_link_record();
}

// Inline: on the path of every re-linking and every link that dies.
[[gnu::always_inline]] inline void OBJECT::leave_referrer_list() {
    OBJECT* previous = links->prev_referrer;
    OBJECT* next = links->next_referrer;
    // The previous object is the target (this link heads one of its lists)
    // or the link before this one: either has its side record.
    OBJECT_LINKS& before = *previous->links;
    bool heads_list = true;
    if (before.first_reference == this) {
        before.first_reference = next;
    } else if (before.first_alias == this) {
        before.first_alias = next;
    } else if (before.first_call_alias == this) {
        before.first_call_alias = next;
    } else {
        before.next_referrer = next;
        heads_list = false;
    }
    if (next) next->links->prev_referrer = previous;
    links->prev_referrer = nullptr;
    links->next_referrer = nullptr;
    if (heads_list) previous->drop_unused_link_record();
}

namespace {

// The head of the object's list of referrers of one kind (0 references, 1
// aliases, 2 call-aliases); null also when the object has no side record.
inline OBJECT* referrer_head(const OBJECT_LINKS* links, int kind) {
    if (links == nullptr) return nullptr;
    return kind == 0 ? links->first_reference : kind == 1 ? links->first_alias : links->first_call_alias;
}

}  // namespace

void OBJECT::detach_all_referrers() {
    // Most objects that die were never a link nor linked to.
    if (links == nullptr) return;
    // A link that dies, as a parameter bound to its argument does at the end
    // of each call, has no referrers of its own.
    if (!has_referrers()) {
        unlink_from_target();
        return;
    }
    // Resetting a referrer takes it out of this object's list, and the last
    // one to leave frees the side record: the heads are read anew each time.
    for (int kind = 0; kind < 3; ++kind) {
        while (OBJECT* referrer = referrer_head(links, kind)) {
            referrer->reset();
            // A referrer still listed is taken out by hand.
            if (referrer_head(links, kind) == referrer) referrer->unlink_from_target();
        }
    }
    unlink_from_target();
}

bool OBJECT::has_typed_referrer() const {
    const OBJECT* heads[3] = {first_reference(), first_alias(), first_call_alias()};
    for (const OBJECT* referrer : heads) {
        for (; referrer != nullptr; referrer = referrer->next_referrer()) {
            if (is_typed_letter(referrer->type) && !referrer->in_assignment) return true;
        }
    }
    return false;
}
