/*
 * Builds, copies, releases, edits and compares syntax tree nodes. A node owns its subtrees, its
 * side record and any number that is not shared, while its text is shared. Copying, deleting and
 * comparing run in loops, so a deep tree costs no call depth. The editing methods that rewrite a
 * node do so in place, so its parent's link stays valid, and they detach what they keep before
 * they clear or delete the rest.
 */
#include "front/tree_node.h"

#include <cstring>
#include <vector>

#include "base/string.h"
#include "front/block_variables.h"
#include "front/logic_rows.h"
#include "front/node_numbers.h"
#include "front/node_texts.h"
#include "front/scope_data.h"
#include "number/big_real.h"
#include "object/type_id.h"

// ---------------------------------------------------------------------------
// Construction.

TREE_NODE::TREE_NODE(const char* text_, TREE_NODE* parent_, int file_index_, int line_, int end_line_)
    : parent(parent_), text(shared_node_text(text_)), file_index(file_index_), line(line_) {
    set_end_line(end_line_);
}

TREE_NODE::TREE_NODE(NUMBER_LITERAL, const char* digits, TREE_NODE* parent_, int file_index_, int line_, int end_line_)
    : parent(parent_), file_index(file_index_), line(line_) {
    set_number(shared_node_number(digits), true);
    // A null from the shared numbers left number_value null, so the node gets a record of its own,
    // which it has to free.
    if (number_value == nullptr) set_number(new BIG_REAL(digits), false);
    set_end_line(end_line_);
}

TREE_NODE::TREE_NODE(NODE_OP op_, TREE_NODE* parent_, int file_index_, int line_, int end_line_)
    : parent(parent_), file_index(file_index_), line(line_), op(op_) {
    set_end_line(end_line_);
}

TREE_NODE::TREE_NODE(const TREE_NODE& source, bool deep) {
    copy_fields(source);
    if (deep) {
        copy_subtree(source.left, left, this);
        copy_subtree(source.right, right, this);
    }
}

TREE_NODE::~TREE_NODE() {
    clear();
    // clear() may already have freed the record, and the common `none` record must never be
    // deleted.
    if (has_extra()) delete extra;
}

void TREE_NODE::copy_fields(const TREE_NODE& source) {
    op = source.op;
    if (source.number_node) {
        // An owned value is duplicated because each node frees its own; a shared one is only
        // pointed to.
        set_number(source.shared_number ? source.number_value : new BIG_REAL(*source.number_value),
                   source.shared_number);
    }
    text = source.text;  // shared, never written
    bracket_kind = source.bracket_kind;
    in_round_brackets = source.in_round_brackets;
    file_index = source.file_index;
    line = source.line;
    set_end_line(source.end_line());
    eval_handler = first_eval_handler;
    stmt_handler = first_stmt_handler;
}

// Copies without recursion: a stack of (source, slot, parent) jobs, so that
// neither deep left spines (`a-b-c-...`) nor right spines exhaust the stack.
void TREE_NODE::copy_subtree(const TREE_NODE* source, TREE_NODE*& slot, TREE_NODE* parent) {
    struct JOB {
        const TREE_NODE* source;
        TREE_NODE** slot;
        TREE_NODE* parent;
    };
    std::vector<JOB> jobs;
    jobs.push_back({source, &slot, parent});
    while (!jobs.empty()) {
        JOB job = jobs.back();
        jobs.pop_back();
        if (job.source == nullptr) {
            *job.slot = nullptr;
            continue;
        }
        TREE_NODE* copy = new TREE_NODE(*job.source, false);
        copy->parent = job.parent;
        *job.slot = copy;
        // These slots lie inside the new node, so their addresses hold while the job stack grows.
        // Null children become jobs too, which write the null.
        jobs.push_back({job.source->right, &copy->right, copy});
        jobs.push_back({job.source->left, &copy->left, copy});
    }
}

// ---------------------------------------------------------------------------
// Release.

void TREE_NODE::set_number(const BIG_REAL* value, bool shared) {
    number_value = value;
    number_node = value != nullptr;
    shared_number = shared;
}

void TREE_NODE::drop_number() {
    // On any other node the field is the scope link, which has to survive.
    if (!number_node) return;
    if (!shared_number) delete number_value;
    // The field goes back to an unlinked node's null link.
    scope_holder = nullptr;
    number_node = false;
    shared_number = false;
}

void TREE_NODE::release_own_fields() {
    // Only a name, a type's definition, has a prototype.
    if (text != nullptr) drop_prototype(this);
    op = NODE_OP::NONE;
    drop_number();
    text = nullptr;
    if (has_extra()) {
        // The member index and the end line outlive a release, as the node's
        // place does.
        delete extra->scope;
        extra->scope = nullptr;
        delete extra->type_list;
        extra->type_list = nullptr;
        delete extra->argument_nodes;
        extra->argument_nodes = nullptr;
        delete extra->logic_rows;
        extra->logic_rows = nullptr;
        extra->block_number = -1;
        extra->member_site = -1;
        extra->call_routine = -1;
        extra->call_site = -1;
        if (extra->member_index == -1 && extra->end_line_offset == 0) {
            delete extra;
            extra = &NODE_EXTRA::none;
        }
    }
    need_processed = false;
    frame_body = -1;
    frame_slot = -1;
    cache_number = -1;
}

// Deletes a whole subtree in constant space: a left child is rotated up
// until the node at the top has none, then that node goes and its right
// child takes its place. A list or stack of the nodes would cost a word or
// two per node at the moment the program's tree is released, which is when
// a long program's memory peaks.
static void delete_subtree(TREE_NODE* top) {
    while (top != nullptr) {
        // For a node P with leaves A and B, A is rotated up and gets P as its right child. Then A
        // is deleted, P has no left child any more and is deleted, and B follows. Parent links go
        // stale meanwhile; this loop does not read them.
        if (TREE_NODE* child = top->left) {
            top->left = child->right;
            child->right = top;
            top = child;
            continue;
        }
        TREE_NODE* next = top->right;
        // The destructor deletes the node's children, so a link left here would take the rest of
        // the tree with it.
        top->right = nullptr;
        delete top;  // releases only its own fields: it has no children now
        top = next;
    }
}

void TREE_NODE::clear() {
    release_own_fields();
    TREE_NODE* first = left;
    TREE_NODE* second = right;
    // The children are detached before they are deleted. The node itself stays usable: without op,
    // number and text, it is what push_down takes as cleared.
    left = right = nullptr;
    delete_subtree(first);
    delete_subtree(second);
}

// ---------------------------------------------------------------------------
// The side record.

NODE_EXTRA NODE_EXTRA::none;

static NODE_EXTRA& extra_of(TREE_NODE* node) {
    if (!node->has_extra()) node->extra = new NODE_EXTRA;
    return *node->extra;
}

void TREE_NODE::set_scope(SCOPE_DATA* scope_) {
    // A null is still written when there is a record, so that it can undo an earlier value;
    // without a record there is nothing to undo.
    if (scope_ != nullptr || has_extra()) extra_of(this).scope = scope_;
}

void TREE_NODE::set_type_list(NODE_LIST* type_list_) {
    if (type_list_ != nullptr || has_extra()) extra_of(this).type_list = type_list_;
}

void TREE_NODE::set_member_index(int32_t index) {
    if (index != -1 || has_extra()) extra_of(this).member_index = index;
}

void TREE_NODE::set_block_number(int32_t number_) {
    if (number_ != -1 || has_extra()) extra_of(this).block_number = number_;
}

void TREE_NODE::set_member_site(int32_t number_) {
    if (number_ != -1 || has_extra()) extra_of(this).member_site = number_;
}

void TREE_NODE::set_argument_nodes(FIXED_NODE_LIST* nodes) {
    if (nodes != nullptr || has_extra()) extra_of(this).argument_nodes = nodes;
}

void TREE_NODE::set_logic_rows(LOGIC_ROWS* rows) {
    if (rows == nullptr && !has_extra()) return;
    NODE_EXTRA& record = extra_of(this);
    // The rows passed in must not be the ones already held, as those are freed here.
    delete record.logic_rows;
    record.logic_rows = rows;
}

void TREE_NODE::set_call_site(int32_t routine, int32_t site) {
    if (routine != -1 || site != -1 || has_extra()) {
        extra_of(this).call_routine = routine;
        extra_of(this).call_site = site;
    }
}

void TREE_NODE::set_end_line(int32_t end_line_) {
    int32_t offset = end_line_ - line;
    if (offset != 0 || has_extra()) extra_of(this).end_line_offset = offset;
}

// ---------------------------------------------------------------------------
// Editing.

void TREE_NODE::replace_by(TREE_NODE* other) {
    // `other` must not be null or lie below this node, or this call would delete it before it is
    // read.
    clear();
    copy_fields(*other);
    left = other->left;
    right = other->right;
    if (left != nullptr) left->parent = this;
    if (right != nullptr) right->parent = this;
    other->left = other->right = nullptr;
    delete other;
}

void TREE_NODE::push_down(TREE_NODE* subtree, NODE_OP op_, bool copy, int file_index_, int line_, int end_line_) {
    if (copy && subtree != nullptr) {
        TREE_NODE* duplicate = nullptr;
        copy_subtree(subtree, duplicate, nullptr);
        subtree = duplicate;
    }
    if (op == NODE_OP::NONE && !number_node && text == nullptr) {
        replace_by(subtree);
        return;
    }
    // With `a` in this node, `b` as subtree and PLUS as op_, a copy of `a` becomes the left child
    // and this node the sum. The bracket marks go with the copy and are reset here.
    TREE_NODE* kept = new TREE_NODE(*this, false);
    kept->left = left;
    kept->right = right;
    if (kept->left != nullptr) kept->left->parent = kept;
    if (kept->right != nullptr) kept->right->parent = kept;
    kept->parent = this;
    left = kept;
    right = subtree;
    if (subtree != nullptr) subtree->parent = this;
    // The copy holds its own number or the shared one, so this node can let go of its number.
    drop_number();
    text = nullptr;
    op = op_;
    file_index = file_index_;
    line = line_;
    set_end_line(end_line_);
    bracket_kind = BRACKET_KIND::PLAIN;
    in_round_brackets = false;
}

void TREE_NODE::replace_by_child(KEPT_CHILD kept) {
    TREE_NODE* child;
    if (kept == KEPT_CHILD::RIGHT) {
        child = right;
        right = nullptr;
    } else {
        child = left;
        left = nullptr;
    }
    // replace_by clears this node first, which deletes the other child; the kept one was detached
    // above and must not be null.
    replace_by(child);
}

void TREE_NODE::swap_with(TREE_NODE* other) {
    TREE_NODE* p = parent;
    TREE_NODE* q = other->parent;
    // Both nodes need a parent. Siblings change places within it, and their parent links stay
    // right.
    if (p == q) {
        std::swap(p->left, p->right);
        return;
    }
    TREE_NODE*& mine = p->left == this ? p->left : p->right;
    TREE_NODE*& theirs = q->left == other ? q->left : q->right;
    mine = other;
    theirs = this;
    parent = q;
    other->parent = p;
}

// ---------------------------------------------------------------------------
// Queries.

const char* TREE_NODE::declared_type_name() const {
    for (const TREE_NODE* node = parent; node != nullptr; node = node->parent) {
        // For x in `int x` the nearest BLANK has `int` on its left, which is returned. The first
        // such ancestor ends the search even when its left side has no text.
        if (node->has_op(NODE_OP::BLANK) || (node->has_op(NODE_OP::VARIABLE_ARGUMENT) && node->routine_head)) {
            return node->left != nullptr && node->left->text != nullptr ? node->left->text : "";
        }
    }
    return "";
}

TYPE_LETTER TREE_NODE::type_keyword_letter() const {
    if (text == nullptr) return TYPE_LETTER::NONE;
    TYPE_LETTER letter = type_letter_of_name(text);
    return letter != TYPE_LETTER::INSTANCE ? letter : type_letter_from_char(text[0]);
}

static bool nodes_equal(const TREE_NODE* a, const TREE_NODE* b) {
    // Whether a node stood in round brackets is not compared, so two nodes that differ only in
    // that flag are equal.
    if (a->op != b->op || a->bracket_kind != b->bracket_kind) return false;
    if ((a->text == nullptr) != (b->text == nullptr)) return false;
    if (a->text != nullptr && std::strcmp(a->text, b->text) != 0) return false;
    if (a->number_node != b->number_node) return false;
    return !a->number_node || a->number_value->equals(*b->number_value);
}

bool trees_equal(const TREE_NODE* a, const TREE_NODE* b) {
    std::vector<std::pair<const TREE_NODE*, const TREE_NODE*>> pairs;
    pairs.emplace_back(a, b);
    while (!pairs.empty()) {
        auto [x, y] = pairs.back();
        pairs.pop_back();
        if (x == nullptr || y == nullptr) {
            // At least one is null here, so unequal pointers mean that only one tree has a node at
            // this place.
            if (x != y) return false;
            continue;
        }
        if (!nodes_equal(x, y)) return false;
        pairs.emplace_back(x->right, y->right);
        pairs.emplace_back(x->left, y->left);
    }
    return true;
}
