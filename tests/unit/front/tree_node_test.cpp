/*
 * Tests the tree nodes themselves: listing operands, walking, replacing, copying, comparing,
 * swapping and releasing them. Trees come either from the parser or, where a shape is needed that
 * source text would not give, from the small builders name and op. A test owns the roots it gets
 * and deletes them, which releases the nodes below. Several tests list a tree, cut the parent
 * links and list it again, since the walks must give the same result without those links.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/string.h"
#include "front/parser.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "number/big_real.h"
#include "tree_printer.h"
#include "front/node_list.h"
#include "front/chain_walk.h"

namespace {

// The caller owns the returned root. With a final semicolon, or after a closing '}', which gets
// one added, the root is the semicolon and the statement its left child; for "a + b * c" the root
// is the '+' itself.
TREE_NODE* parse(const char* text) {
    STRING_LIST lines;
    split_lines(text, lines);
    return parse_program("t.zel", lines, true);
}

// Shows a node by the first character of its printed form, so a bracketed group appears as '[' or
// '{' and an operator by its sign. It takes whatever container can be iterated for node pointers,
// and an empty one gives an empty text.
template <class LIST>
std::string texts_of(const LIST& list) {
    std::string out;
    for (TREE_NODE* item : list) {
        if (!out.empty()) out += " ";
        out += print_tree(item).substr(0, 1);
    }
    return out;
}

// Sets only the link up to the parent; the caller must still enter the node as the parent's left
// or right child.
TREE_NODE* name(const char* text, TREE_NODE* parent = nullptr) { return new TREE_NODE(text, parent, -1, 1, 1); }

// A second character of 0 stands for an operator of one character. The operands may be null; those
// present get their parent link here and are released with the new node.
TREE_NODE* op(char c1, char c2, TREE_NODE* left, TREE_NODE* right) {
    TREE_NODE* node = new TREE_NODE(node_op_of(c1, c2), nullptr, -1, 1, 1);
    node->left = left;
    node->right = right;
    if (left) left->parent = node;
    if (right) right->parent = node;
    return node;
}

}  // namespace

TEST(TreeNode, CollectOperandsOfChains) {
    TREE_NODE* lone = name("x");
    // A node that is not the operator asked for is itself the only operand.
    NODE_LIST one(lone, NODE_OP::COMMA);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.head->node, lone);
    delete lone;

    // a, , b: the absent operand adds nothing.
    TREE_NODE* gap = op(',', 0, op(',', 0, name("a"), nullptr), name("b"));
    NODE_LIST two(gap, NODE_OP::COMMA);
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(texts_of(two), "a b");
    delete gap;

    TREE_NODE* head = parse("proc f(a)(b){c}");
    TREE_NODE* call = head->left->right;
    ASSERT_TRUE(call->is_call());
    // The two round groups and the body are operands of one chain, although different bracket
    // joins link them.
    NODE_LIST groups(call->left, ANY_BRACKET_JOIN);
    EXPECT_EQ(groups.count, 3);
    EXPECT_EQ(texts_of(groups), "[ [ {");
    delete head;

    TREE_NODE* modules = op(':', ':', op(':', ':', name("a"), name("b")), name("x"));
    NODE_LIST parts(modules, NODE_OP::MODULE);
    EXPECT_EQ(texts_of(parts), "a b x");
    // '::' is not taken for two colons: asked for COLON, the list holds just the '::' node as a
    // single operand.
    NODE_LIST colons(modules, NODE_OP::COLON);
    EXPECT_EQ(colons.count, 1);
    delete modules;

    // Chains nested either way, with absent operands, list the same when
    // no node names its parent, as an included file's root does not.
    TREE_NODE* chains[] = {
        op(',', 0, op(',', 0, op(',', 0, name("a"), name("b")), name("c")), name("d")),
        op(',', 0, name("a"), op(',', 0, name("b"), op(',', 0, name("c"), name("d")))),
        op(',', 0, op(',', 0, name("a"), nullptr), op(',', 0, op(',', 0, nullptr, name("b")), name("c"))),
        op(',', 0, op(',', 0, nullptr, nullptr), name("a")),
    };
    for (TREE_NODE* chain : chains) {
        NODE_LIST linked(chain, NODE_OP::COMMA);
        // The nodes are gathered first, so that the loop clears the links while going through a
        // list and not through the tree it changes.
        ALL_NODES all;
        collect_all_nodes(chain, all);
        for (TREE_NODE* node : all) node->parent = nullptr;
        NODE_LIST unlinked(chain, NODE_OP::COMMA);
        EXPECT_EQ(texts_of(unlinked), texts_of(linked));
        EXPECT_EQ(unlinked.count, linked.count);
        // The links are still cut here, so the release has to manage without them as well.
        delete chain;
    }
}

// The last operand found without the list is the list's last, also where
// right operands are absent or chains without operands.
TEST(TreeNode, LastOperandIsTheListsLast) {
    // The hard shapes are those whose right side holds no operand. In ,(a, ,(_,_)) the search must
    // come back from the right and answer a, and the last tree, with no operand at all, must give
    // null.
    TREE_NODE* trees[] = {
        name("x"),
        op(',', 0, op(',', 0, name("a"), nullptr), name("b")),
        op(',', 0, op(',', 0, name("a"), name("b")), nullptr),
        op(',', 0, name("a"), op(',', 0, nullptr, nullptr)),
        op(',', 0, op(',', 0, name("a"), name("b")), op(',', 0, name("c"), op(',', 0, nullptr, nullptr))),
        op(',', 0, nullptr, nullptr),
    };
    for (TREE_NODE* tree : trees) {
        NODE_LIST list(tree, NODE_OP::COMMA);
        // Node pointers are compared, so another node with the same text would not pass.
        EXPECT_EQ(last_operand(tree, NODE_OP::COMMA), list.count == 0 ? nullptr : list.tail->node) << print_tree(tree);
        delete tree;
    }
    TREE_NODE* head = parse("proc f(a)(b){c}");
    TREE_NODE* joins = head->left->right->left;
    NODE_LIST groups(joins, ANY_BRACKET_JOIN);
    EXPECT_EQ(last_operand(joins, ANY_BRACKET_JOIN), groups.tail->node);
    delete head;
}

TEST(TreeNode, CollectAllNodesInPostOrder) {
    TREE_NODE* single = name("x");
    ALL_NODES just;
    collect_all_nodes(single, just);
    EXPECT_EQ(just.count, 1);
    delete single;

    TREE_NODE* root = parse("a + b * c");
    ALL_NODES all;
    collect_all_nodes(root, all);
    // Children come before their operator: a, then the product as b c *, and the '+' last.
    EXPECT_EQ(texts_of(all), "a b c * +");
    // The walk leaves nothing behind on the nodes: a second lists the same.
    ALL_NODES again;
    collect_all_nodes(root, again);
    EXPECT_EQ(texts_of(again), "a b c * +");
    delete root;

    // A subtree whose root does not name its parent, as an included file's
    // root does not, is walked as if it did; a walk of a subtree stops at
    // its root, above which the nodes are not listed.
    const char* trees[] = {"a + (b * c) - d", "a - (b * c) + d", "(a * b) + c", "a + (b * c)"};
    for (const char* text : trees) {
        TREE_NODE* tree = parse(text);
        ALL_NODES linked;
        collect_all_nodes(tree, linked);
        for (TREE_NODE* node : linked) {
            // The links are removed only after the first walk, so its list is the standard for the
            // second.
            if (node != tree) node->parent = nullptr;
        }
        ALL_NODES unlinked;
        collect_all_nodes(tree, unlinked);
        EXPECT_EQ(texts_of(unlinked), texts_of(linked)) << text;
        EXPECT_EQ(unlinked.count, linked.count) << text;
        delete tree;
    }
    TREE_NODE* sum = parse("a + b * c");
    ALL_NODES product;
    collect_all_nodes(sum->right, product);
    EXPECT_EQ(texts_of(product), "b c *");
    delete sum;
}

// The walk leaves out exactly the subtrees it is told not to enter, in the
// same order whether or not the nodes name their parents.
TEST(TreeNode, PostOrderWalkSkipsTheSubtreesNotEntered) {
    struct CASE {
        const char* program;
        char skipped;  // the first character of the subtrees left out
        const char* visited;
    };
    // Leaving out '*' in "a + b * c" drops b and c along with it and leaves a and '+'. Leaving out
    // a single leaf keeps its operator. The last row names a character that matches nothing and so
    // gives the full walk.
    const CASE cases[] = {
        {"a + b * c", '*', "a +"},
        {"a + b * c", 'b', "a c * +"},
        {"a * b + c - d", '+', "d -"},
        {"a * b + c - d", 'x', "a b * c + d -"},
    };
    for (const CASE& test : cases) {
        TREE_NODE* tree = parse(test.program);
        // The first pass walks with parent links and clears them at its end; the second walks the
        // same tree without them.
        for (int pass = 0; pass < 2; pass++) {
            std::vector<TREE_NODE*> visited;
            // The first function is asked before a child is entered, and false leaves out the
            // child with its whole subtree. The second receives the visited nodes in order.
            walk_post_order(
                tree, [&test](const TREE_NODE* child) { return print_tree(child)[0] != test.skipped; },
                [&visited](TREE_NODE* node) { visited.push_back(node); });
            EXPECT_EQ(texts_of(visited), test.visited) << test.program << " " << test.skipped;
            ALL_NODES all;
            collect_all_nodes(tree, all);
            for (TREE_NODE* node : all) {
                if (node != tree) node->parent = nullptr;
            }
        }
        delete tree;
    }
}

TEST(TreeNode, ReplaceByChildAndPushDown) {
    TREE_NODE* modules = op(':', ':', name("a"), name("b"));
    modules->right->left = name("arg", modules->right);
    // The node takes over the content of its child and keeps its own address, so modules stays a
    // valid pointer.
    modules->replace_by_child(KEPT_CHILD::RIGHT);
    EXPECT_STREQ(modules->text, "b");
    // The parent of arg was the child just dissolved; it must now be the node that took its place.
    EXPECT_EQ(modules->left->parent, modules);
    EXPECT_EQ(modules->right, nullptr);
    delete modules;

    TREE_NODE* kept = op('+', 0, name("a"), name("b"));
    kept->replace_by_child(KEPT_CHILD::LEFT);
    EXPECT_STREQ(kept->text, "a");
    delete kept;

    // A cleared node becomes the subtree's content, not an operator node.
    TREE_NODE* cleared = name("gone");
    cleared->clear();
    TREE_NODE* subtree = op('*', 0, name("x"), name("y"));
    // The operator given here is not used, because the cleared node has no content to join. The
    // subtree passed with false is not deleted by the test, unlike the one passed with true
    // further down.
    cleared->push_down(subtree, NODE_OP::ASSIGN, false, -1, 1, 1);
    EXPECT_EQ(print_tree(cleared), "*(x,y)");
    EXPECT_EQ(cleared->left->parent, cleared);
    delete cleared;

    // Otherwise the old content moves into a new left child; marks go with it.
    TREE_NODE* group = name("g");
    group->in_round_brackets = true;
    group->bracket_kind = BRACKET_KIND::CURLY;
    // Unlike the bracket marks, the member index belongs to the node's place: it must remain on
    // group and not move to the new left child.
    group->set_member_index(4);
    TREE_NODE* right = name("r");
    // The last three arguments become the file index, the line and the end line of the node, which
    // is now the operator above the old content.
    group->push_down(right, NODE_OP::MEMBER, true, 7, 9, 10);
    EXPECT_EQ(print_tree(group), ".({[g]},r)");
    EXPECT_FALSE(group->in_round_brackets);
    EXPECT_EQ(group->bracket_kind, BRACKET_KIND::PLAIN);
    EXPECT_EQ(group->member_index(), 4);
    EXPECT_EQ(group->left->member_index(), -1);
    EXPECT_EQ(group->file_index, 7);
    EXPECT_EQ(group->line, 9);
    EXPECT_EQ(group->end_line(), 10);
    EXPECT_NE(group->right, right);  // copied: the caller keeps its subtree
    delete right;
    delete group;
}

TEST(TreeNode, CopiesStartFresh) {
    TREE_NODE* source = parse("x = f(1, 'c') + \"s\";");
    TREE_NODE* assign = source->left;
    // These fields are set to values other than those of a new node, so that a copy which took
    // them over would be noticed.
    assign->set_member_index(3);
    assign->argument_kind = ARGUMENT_KIND::INPUT;
    assign->top_level = true;
    assign->eval_handler = EVAL_HANDLER::NONE;
    assign->stmt_handler = STMT_HANDLER::NONE;
    assign->definition = assign;
    // With true the subtree is copied as well, while false, as used for shallow, gives the node
    // without its children.
    TREE_NODE copy(*assign, true);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_EQ(copy.member_index(), -1);
    EXPECT_EQ(copy.argument_kind, ARGUMENT_KIND::NONE);
    EXPECT_FALSE(copy.top_level);
    EXPECT_EQ(copy.definition, nullptr);
    EXPECT_EQ(copy.eval_handler, EVAL_HANDLER::eval_dispatch);
    EXPECT_EQ(copy.stmt_handler, STMT_HANDLER::stmt_dispatch);
    EXPECT_EQ(copy.frame_body, -1);
    EXPECT_EQ(copy.frame_slot, -1);
    // The two are equal although the fields set above differ, so the comparison does not take
    // those fields into account.
    EXPECT_TRUE(trees_equal(&copy, assign));
    // The copied children must point to the copy and not back to the node they were copied from.
    EXPECT_EQ(copy.left->parent, &copy);
    // Texts are shared, never written: the copy names the same one.
    EXPECT_EQ(copy.right->right->text, assign->right->right->text);
    TREE_NODE shallow(*assign, false);
    EXPECT_EQ(shallow.left, nullptr);
    EXPECT_EQ(shallow.right, nullptr);
    // Both copies live on the stack and are destroyed after this, so their release must not reach
    // into the nodes of the source.
    delete source;
}

TEST(TreeNode, TreesEqualIgnoresPositionsNotContent) {
    TREE_NODE* a = parse("c = {x + 1};");
    TREE_NODE* b = parse("\n\n  c = {x +\n 1};");
    EXPECT_TRUE(trees_equal(a, b));
    // Numbers are compared by value and not by spelling, so 1 equals 1.0.
    TREE_NODE* whole = parse("c = {1};");
    TREE_NODE* fraction = parse("c = {1.0};");
    EXPECT_TRUE(trees_equal(whole, fraction));
    TREE_NODE* other = parse("c = {x + 2};");
    // The operators and operands match those of the first tree, so only the kind of bracket can
    // make the difference.
    TREE_NODE* round = parse("c = (x + 1);");
    EXPECT_FALSE(trees_equal(a, other));
    EXPECT_FALSE(trees_equal(a, round));
    // Null equals only null; neither call may look into a missing tree.
    EXPECT_FALSE(trees_equal(a, nullptr));
    EXPECT_TRUE(trees_equal(nullptr, nullptr));
    for (TREE_NODE* t : {a, b, whole, fraction, other, round}) delete t;
}

// Trees that differ in nothing but one node's operator or kind.
TEST(TreeNode, TreesEqualTellsOperatorsApart) {
    // The literals 'a' and "a" have the same text, as do the called names f and "f", so these
    // pairs differ in the kind of node alone.
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"c = x < y;", "c = x <= y;"}, {"c = x + y;", "c = x - y;"},   {"c = -x;", "c = +x;"},
        {"c = x..y;", "c = x.:y;"},    {"c = 'a';", "c = \"a\";"},     {"f(x);", "\"f\"(x);"},
        {"c = x|y;", "c = x&y;"},      {"c = x == y;", "c = x != y;"},
    };
    for (const auto& c : cases) {
        // Adds the first source to the failure messages of this round, as the expectations
        // themselves do not name it.
        SCOPED_TRACE(c.first);
        TREE_NODE* a = parse(c.first);
        TREE_NODE* b = parse(c.second);
        EXPECT_FALSE(trees_equal(a, b));
        // Comparing the tree with itself shows that the result above comes from the difference and
        // not from a comparison that fails for such trees in general.
        EXPECT_TRUE(trees_equal(a, a));
        delete a;
        delete b;
    }
}

TEST(TreeNode, SwapWith) {
    TREE_NODE* root = parse("a - b;");
    TREE_NODE* minus = root->left;
    TREE_NODE* a = minus->left;
    // The nodes change places and keep their content: the pointer a still refers to the node a,
    // which is now the right operand.
    a->swap_with(minus->right);
    EXPECT_EQ(print_tree(minus), "-(b,a)");
    TREE_NODE* other = parse("c * d;");
    TREE_NODE* c = other->left->left;
    // The partner may belong to another tree. The nodes then change owner as well: deleting root
    // releases c, and deleting other releases a.
    a->swap_with(c);
    EXPECT_EQ(print_tree(minus), "-(b,c)");
    EXPECT_EQ(print_tree(other->left), "*(a,d)");
    EXPECT_EQ(c->parent, minus);
    EXPECT_EQ(a->parent, other->left);
    delete root;
    delete other;
}

TEST(TreeNode, QueriesOfDeclarations) {
    TREE_NODE* root = parse("list x, y(1);");
    TREE_NODE* declaration = root->left;
    EXPECT_STREQ(declaration->right->right->declared_type_name(), "list");
    // The query also works from within a declared item: the argument 1 of y(1) gives the type of
    // the declaration around it.
    EXPECT_STREQ(declaration->right->right->left->declared_type_name(), "list");
    delete root;

    // The whole keyword counts and not its beginning: "any2" is PAIR while "any" is ANY.
    const struct {
        const char* type;
        TYPE_LETTER letter;
    } letters[] = {{"int", TYPE_LETTER::INT},   {"graph", TYPE_LETTER::GRAPH},   {"any2", TYPE_LETTER::PAIR},
                   {"any", TYPE_LETTER::ANY},   {"set", TYPE_LETTER::SET},       {"code", TYPE_LETTER::CODE},
                   {"args", TYPE_LETTER::ARGS}, {"array2", TYPE_LETTER::ARRAY2}, {"sys", TYPE_LETTER::SYS},
                   {"str", TYPE_LETTER::STR}};
    for (const auto& entry : letters) {
        // The letter follows from the text alone, so a node without parent or children is enough.
        TREE_NODE type(entry.type, nullptr, -1, 1, 1);
        EXPECT_EQ(type.type_keyword_letter(), entry.letter) << entry.type;
    }
}

TEST(TreeNode, SideRecordHoldsOnlyWhatIsSet) {
    // Couples a field's setter with its check. The lambdas capture nothing, which lets them be
    // stored as plain function pointers.
    struct FIELD {
        const char* name;
        void (*set)(TREE_NODE*);
        bool (*is_set)(const TREE_NODE*);
        bool kept_by_clear;
    };
    const FIELD fields[] = {
        {"scope", [](TREE_NODE* n) { n->set_scope(new SCOPE_DATA); },
         [](const TREE_NODE* n) { return n->scope() != nullptr; }, false},
        {"type_list", [](TREE_NODE* n) { n->set_type_list(new NODE_LIST); },
         [](const TREE_NODE* n) { return n->type_list() != nullptr; }, false},
        {"member_index", [](TREE_NODE* n) { n->set_member_index(2); },
         [](const TREE_NODE* n) { return n->member_index() == 2; }, true},
        {"block_number", [](TREE_NODE* n) { n->set_block_number(5); },
         [](const TREE_NODE* n) { return n->block_number() == 5; }, false},
        {"argument_nodes",
         [](TREE_NODE* n) { n->set_argument_nodes(FIXED_NODE_LIST::make(NODE_LIST(n, NODE_OP::COMMA))); },
         [](const TREE_NODE* n) { return n->argument_nodes() != nullptr && n->argument_nodes()->count == 1; }, false},
        {"end_line", [](TREE_NODE* n) { n->set_end_line(n->line + 3); },
         [](const TREE_NODE* n) { return n->end_line() == n->line + 3; }, true},
    };
    for (const FIELD& field : fields) {
        // A new node for each field ensures that the record found later was made by that field's
        // setter alone.
        TREE_NODE* node = name("n");
        // Start values, read or written, make no record.
        EXPECT_EQ(node->scope(), nullptr);
        EXPECT_EQ(node->type_list(), nullptr);
        EXPECT_EQ(node->member_index(), -1);
        EXPECT_EQ(node->block_number(), -1);
        EXPECT_EQ(node->argument_nodes(), nullptr);
        EXPECT_EQ(node->end_line(), node->line);
        node->set_scope(nullptr);
        node->set_type_list(nullptr);
        node->set_member_index(-1);
        node->set_block_number(-1);
        node->set_argument_nodes(nullptr);
        node->set_end_line(node->line);
        EXPECT_FALSE(node->has_extra()) << field.name;
        field.set(node);
        EXPECT_TRUE(node->has_extra()) << field.name;
        EXPECT_TRUE(field.is_set(node)) << field.name;
        // A release drops what the node owns; the member index and the end
        // line stay with the node's place.
        node->clear();
        EXPECT_EQ(field.is_set(node), field.kept_by_clear) << field.name;
        // With a single field set, the record must vanish when that field is dropped and remain
        // when it is kept.
        EXPECT_EQ(node->has_extra(), field.kept_by_clear) << field.name;
        delete node;
    }
}

TEST(TreeNode, DeepTreesOfEveryShapeAreReleased) {
    // Built bottom-up to a depth that recursion would not survive; each
    // shape leads the release through a different path.
    enum class SHAPE { LEFT_SPINE, RIGHT_SPINE, ZIGZAG, LEAVES_ON_BOTH_SIDES };
    const SHAPE shapes[] = {SHAPE::LEFT_SPINE, SHAPE::RIGHT_SPINE, SHAPE::ZIGZAG, SHAPE::LEAVES_ON_BOTH_SIDES};
    for (SHAPE shape : shapes) {
        TREE_NODE* tree = name("leaf");
        for (int depth = 0; depth < 300000; depth++) {
            // The tree built so far becomes the left or the right child of a new root. ZIGZAG
            // changes sides at each step; LEAVES_ON_BOTH_SIDES puts the tree on the right at
            // depths 0, 3, 6 and so on, otherwise on the left.
            bool on_left = shape == SHAPE::LEFT_SPINE || (shape == SHAPE::ZIGZAG && depth % 2 == 0) ||
                           (shape == SHAPE::LEAVES_ON_BOTH_SIDES && depth % 3 != 0);
            // Only this shape fills the other side with a leaf; the remaining ones leave it null,
            // so their nodes have a single child.
            TREE_NODE* leaf = shape == SHAPE::LEAVES_ON_BOTH_SIDES ? name("x") : nullptr;
            tree = on_left ? op('+', 0, tree, leaf) : op('+', 0, leaf, tree);
        }
        // Side records near the root make the release free owned data along with the nodes.
        tree->set_scope(new SCOPE_DATA);
        // A spine has a child on one side only, so the record goes to whichever child exists.
        tree->left != nullptr ? tree->left->set_member_index(1) : tree->right->set_member_index(1);
        // No expectation follows: the test passes if this returns, while a release that recursed
        // once per level would exhaust the stack.
        delete tree;
    }
}
