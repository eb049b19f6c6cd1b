// Variables of running blocks, instances built from their type's prototype,
// and member access.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "base/string.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "eval/activation_frames.h"
#include "eval/member_access.h"
#include "front/block_variables.h"
#include "front/call_sites.h"
#include "object/instance.h"
#include "object/object.h"
#include "object_test_support.h"

namespace {

// The node is allocated raw. PROGRAM deletes only `root`, so a node made here has to be hung into
// the tree.
TREE_NODE* name_node(const char* text, TREE_NODE* parent) { return new TREE_NODE(text, parent, -1, 1, 1); }

// A small program tree: a root body with a scope, the declarations of its
// block variables hanging off it in a chain of ";" nodes, and the user types
// Point (members a, b) and its basic type Base (members a, c).
struct PROGRAM {
    TREE_NODE* root = new TREE_NODE(NODE_OP::SEQUENCE, nullptr, -1, 1, 1);
    // The end of the statement chain, where attach hangs the next link. It starts at the root
    // itself.
    TREE_NODE* last = root;
    TREE_NODE* point = nullptr;
    TREE_NODE* base = nullptr;

    PROGRAM() {
        // The scope has to exist before the types are defined, because define_type enters each
        // type into it.
        root->set_scope(new SCOPE_DATA);
        base = define_type("Base", {"a", "c"}, {"2", "3"});
        point = define_type("Point", {"a", "b"}, {"1", "4"});
        // Point's prototype: slot 0 Point's own members, slot 1 Base's.
        OBJECT* prototype = make_prototype(point);
        prototype->data.instance->type = point;
        // The slot order is a contract with the lookup: own members first, then the basic type's.
        // Within a slot the position is the member index given by define_type, so the text of the
        // prototype is <1,4;2,3>.
        MEMBER_TABLE* table = new_member_table(2);
        table->slots()[0] = member_slot(point, "1", "4");
        table->slots()[1] = member_slot(base, "2", "3");
        prototype->data.instance->members = table;
    }
    ~PROGRAM() { delete root; }

    static MEMBER_SLOT member_slot(TREE_NODE* type, const char* first, const char* second) {
        MEMBER_SLOT slot;
        slot.type = type;
        slot.list = new_member_list(2);
        // release() passes the object to the member list; keeping the unique_ptr would destroy it
        // at the end of the statement.
        slot.list->members()[0] = make_int(first).release();
        slot.list->members()[1] = make_int(second).release();
        return slot;
    }

    TREE_NODE* define_type(const char* name, std::initializer_list<const char*> members,
                           std::initializer_list<const char*>) {
        TREE_NODE* definition = name_node(name, nullptr);
        attach(definition);
        // A declaring name is its own definition; names that merely use the type point at this
        // node.
        definition->definition = definition;
        TREE_NODE* body = new TREE_NODE(NODE_OP::EMPTY, definition, -1, 1, 1);
        definition->left = body;
        body->set_scope(new SCOPE_DATA);
        int index = 0;
        for (const char* member : members) {
            TREE_NODE* declaring = name_node(member, body);
            // The index is the member's position in its slot's list, so names must be given in the
            // order in which the prototype's values are stored.
            declaring->set_member_index(index++);
            // The body has only two child links, the first member going right and the second left,
            // so a type takes at most two members here.
            if (body->right == nullptr)
                body->right = declaring;
            else
                body->left = declaring;
            body->scope()->variables.at(STRING(member)) = declaring;
        }
        // This entry is what `declare` looks up to connect a variable with its type.
        root->scope()->types.at(STRING(name)) = definition;
        return definition;
    }

    // Hangs a statement into the root's chain.
    void attach(TREE_NODE* statement) {
        // Every statement gets its own link node: the statement hangs on the left and the chain
        // goes on to the right, so walking right meets the declarations in their order.
        TREE_NODE* link = new TREE_NODE(NODE_OP::SEQUENCE, last, -1, 1, 1);
        last->right = link;
        link->left = statement;
        // A statement may have been built without a parent, so it is set here.
        statement->parent = link;
        last = link;
    }

    // Declares a block variable "type name" of the root body.
    TREE_NODE* declare(const char* type, const char* name) {
        TREE_NODE* declaration = new TREE_NODE(NODE_OP::BLANK, nullptr, -1, 1, 1);
        attach(declaration);
        declaration->left = name_node(type, declaration);
        // Only types defined in the root scope are found. For built-in names such as `int`, and
        // for unknown ones, the definition is not set.
        if (TREE_NODE** found = root->scope()->types.find(STRING(type))) declaration->left->definition = *found;
        TREE_NODE* variable = name_node(name, declaration);
        declaration->right = variable;
        variable->definition = variable;
        root->scope()->block_variables.at(STRING(name)) = variable;
        root->scope()->variables.at(STRING(name)) = variable;
        // Repeated after each declaration so that the root's frame also covers the new variable.
        // All variables are therefore declared before the body is activated.
        number_frame_body(root);
        return variable;
    }

    // A new activation of the root body's variables, which ends with the
    // returned guard.
    std::unique_ptr<BODY_ACTIVATION> activate() const {
        // Held by pointer so that a test can end the activation with reset() at a chosen moment
        // and look at what is left.
        auto activation = std::make_unique<BODY_ACTIVATION>();
        activation->enter(root);
        return activation;
    }
};

// Gives `program` the type Node whose members are an int and a Node (which,
// the type being recursive, has no members of its own in the prototype).
TREE_NODE* define_node_type(PROGRAM& program) {
    TREE_NODE* node_type = program.define_type("Node", {"value", "next"}, {});
    OBJECT* prototype = make_prototype(node_type);
    prototype->data.instance->type = node_type;
    // One slot is enough, since Node has no basic type.
    MEMBER_TABLE* table = new_member_table(1);
    table->slots()[0].type = node_type;
    table->slots()[0].list = new_member_list(2);
    table->slots()[0].list->members()[0] = make_int("1").release();
    OBJECT* next = new OBJECT(TYPE_LETTER::INSTANCE);
    // The inner instance knows its type but gets no member table. It is thus undefined and prints
    // as nothing, which makes the prototype <1,>.
    next->data.instance->type = node_type;
    table->slots()[0].list->members()[1] = next;
    prototype->data.instance->members = table;
    return node_type;
}

// Reaches only slot 0, the type's own members. The instance must have a member table, so an
// undefined one cannot be passed.
OBJECT* member(OBJECT* instance, int index) {
    return instance->data.instance->members->slots()[0].list->members()[index];
}

TEST(BlockVariables, EveryActivationGetsFreshVariables) {
    PROGRAM program;
    TREE_NODE* n = program.declare("int", "n");
    TREE_NODE* s = program.declare("str", "s");
    auto activation = program.activate();
    // Gives the variable's object in the innermost running activation, or null when the body is
    // not active.
    OBJECT* outer = current_variable_object(n);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->type, TYPE_LETTER::INT);
    EXPECT_EQ(outer->scope_variable, 1);
    EXPECT_EQ(current_variable_object(s)->type, TYPE_LETTER::STR);
    outer->int_payload()->assign(BIG_INT("5"));

    // A second activation of the same body while the first still runs, as in a recursive call.
    auto recursive = program.activate();
    OBJECT* inner = current_variable_object(n);
    EXPECT_NE(inner, outer);
    EXPECT_TRUE(inner->is_empty());
    EXPECT_EQ(current_variable_object(s), inner + 1);  // one frame, slots in declaration order
    recursive.reset();
    // Ending the inner activation brings the outer variable back with its value 5 untouched.
    EXPECT_EQ(current_variable_object(n), outer);
    EXPECT_EQ(text_of(outer), "5");
    activation.reset();
    EXPECT_EQ(current_variable_object(n), nullptr);
    EXPECT_EQ(current_variable_object(s), nullptr);
}

TEST(BlockVariables, AReferenceToAnEarlierVariableGoesFirst) {
    PROGRAM program;
    TREE_NODE* x = program.declare("int", "x");
    TREE_NODE* r = program.declare("any", "r");
    auto activation = program.activate();
    ASSERT_EQ(current_variable_object(r)->make_link(current_variable_object(x), TYPE_LETTER::REFERENCE), nullptr);
    // A typed alias outside the block, of the reference: when the reference
    // dies first, the alias still reaches x through it and keeps x's type;
    // had x died first, the reference would have become an `any` without a
    // value and the alias with it.
    OBJECT outside(TYPE_LETTER::INT);
    // An alias can only be made of a scope variable, so this object, which belongs to no block, is
    // marked as one by hand.
    outside.scope_variable = 1;
    ASSERT_EQ(outside.make_link(current_variable_object(r), TYPE_LETTER::ALIAS), nullptr);
    activation.reset();
    // Both the alias's direct target and x are gone; what is left is an ordinary `int` without a
    // value.
    EXPECT_EQ(outside.type, TYPE_LETTER::INT);
    EXPECT_TRUE(outside.is_empty());
    EXPECT_EQ(current_variable_object(x), nullptr);
}

TEST(BlockVariables, AUserTypeVariableIsAnIndependentCopyOfThePrototype) {
    PROGRAM program;
    TREE_NODE* p = program.declare("Point", "p");
    TREE_NODE* q = program.declare("Point", "q");
    auto activation = program.activate();
    OBJECT* first = current_variable_object(p);
    OBJECT* second = current_variable_object(q);
    EXPECT_EQ(first->type, TYPE_LETTER::INSTANCE);
    EXPECT_EQ(first->data.instance->type, program.point);
    EXPECT_EQ(text_of(first), "<1,4;2,3>");
    // An instance counts as empty while its members still have the prototype's values; after the 9
    // is written below it no longer does.
    EXPECT_TRUE(first->is_empty());
    MEMBER_TABLE* table = first->data.instance->members;
    table->slots()[0].list->members()[0]->int_payload()->assign(BIG_INT("9"));
    EXPECT_EQ(text_of(first), "<9,4;2,3>");
    EXPECT_FALSE(first->is_empty());
    // Neither the second variable nor the prototype sees the 9, so the members were copied and not
    // shared.
    EXPECT_EQ(text_of(second), "<1,4;2,3>");
    EXPECT_EQ(text_of(prototype_instance(program.point)), "<1,4;2,3>");
    // Reset gives the prototype's value back; a copy is independent too.
    OBJECT copy(first);
    // The copy was taken before this reset, so it keeps the 9 while the variable goes back to 1.
    first->reset();
    EXPECT_EQ(text_of(first), "<1,4;2,3>");
    EXPECT_EQ(text_of(&copy), "<9,4;2,3>");
    EXPECT_NE(copy.data.instance, first->data.instance);
    activation.reset();
}

TEST(BlockVariables, AnUnallocableTypeIsRefusedAndNothingStaysMade) {
    const char* const refused[] = {"proc", "bigtype", "Unknown"};
    for (const char* type : refused) {
        SCOPED_TRACE(type);
        PROGRAM program;
        // The refused variable stands between two good ones, so the error comes in the middle of
        // the frame and the cleanup of an already declared neighbour can be checked.
        TREE_NODE* before = program.declare("int", "before");
        program.declare(type, "bad");
        TREE_NODE* after = program.declare("int", "after");
        try {
            // Lives inside the try block, so it is destroyed before the handler runs and the
            // checks after it see the state left by the failed enter.
            BODY_ACTIVATION activation;
            activation.enter(program.root);
            FAIL() << "no error";
        } catch (const ERROR& error) {
            EXPECT_EQ(std::string(error.message.text()), std::string("Type '") + type + "' not allocable");
            EXPECT_EQ(error.kind, ERROR_KIND::SYSTEM);
        }
        EXPECT_EQ(current_variable_object(before), nullptr);
        EXPECT_EQ(current_variable_object(after), nullptr);
    }
}

TEST(BlockVariables, SymbolTableReachesLocalsAndWhatTheyHold) {
    PROGRAM program;
    TREE_NODE* l = program.declare("list", "l");
    auto activation = program.activate();
    OBJECT* list = current_variable_object(l);
    list_append(list, make_int("1").get());
    EXPECT_TRUE(symbol_table_reaches(program.root, list));
    // The search goes into containers: the list's element counts as reached as well as the
    // variable itself.
    EXPECT_TRUE(symbol_table_reaches(program.root, &list->data.list->head->value));
    OBJECT elsewhere(TYPE_LETTER::INT);
    EXPECT_FALSE(symbol_table_reaches(program.root, &elsewhere));
    // A node without a scope is a usage error; the thrown ERROR carries the node's position.
    TREE_NODE no_scope("x", nullptr, -1, 7, 7);
    try {
        symbol_table_reaches(&no_scope, list);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "internal error: no symbol table exists");
        EXPECT_EQ(error.line, 7);
    }
    activation.reset();
}

TEST(Instances, AValueInsideTheTargetIsTakenOverNotCopied) {
    PROGRAM program;
    define_node_type(program);
    TREE_NODE* n = program.declare("Node", "n");
    auto activation = program.activate();
    OBJECT* outer = current_variable_object(n);
    OBJECT* inner = member(outer, 1);
    EXPECT_FALSE(inner->is_defined());
    // The target is a part of its own source. The outer value is <1,> when the assignment starts,
    // and that is what inner receives, so the nesting ends after one level.
    ASSERT_EQ(inner->assign_value(outer), nullptr);  // inner gets members: <1,<1,>>
    // Changes only the inner copy; the outer instance keeps its 1.
    member(inner, 0)->int_payload()->assign(BIG_INT("2"));
    EXPECT_EQ(text_of(outer), "<1,<2,>>");

    const char* message = nullptr;
    // Moving the instance into its own member would make it contain itself.
    EXPECT_STREQ(message = inner->move_from(outer), "Movement must be free of cycles");
    // Linking it to a part of itself would destroy the target with its value.
    EXPECT_STREQ(outer->make_link(inner, TYPE_LETTER::REFERENCE),
                 "Reference assignment not allowed on data to be removed");
    // An alias needs this mark, so that the refusal below is the one about data to be removed.
    outer->scope_variable = 1;
    EXPECT_STREQ(outer->make_link(inner, TYPE_LETTER::ALIAS), "Alias assignment not allowed on data to be removed");
    // Assigning it a value that lies inside it takes that value's members.
    ASSERT_EQ(outer->assign_value(inner), nullptr);
    // Replacing the outer value also removes the object the new value came from, so <2,> has to be
    // taken out before the old members are destroyed.
    EXPECT_EQ(text_of(outer), "<2,>");
    activation.reset();
}

TEST(Instances, ATypedReferenceToADyingInstanceGetsThePrototypeValue) {
    PROGRAM program;
    TREE_NODE* p = program.declare("Point", "p");
    auto activation = program.activate();
    OBJECT* point = current_variable_object(p);
    member(point, 0)->int_payload()->assign(BIG_INT("8"));
    OBJECT typed(TYPE_LETTER::INSTANCE);
    // The type is needed for the link to a Point and later tells which prototype gives the value
    // back.
    typed.data.instance->type = program.point;
    ASSERT_EQ(typed.make_link(point, TYPE_LETTER::REFERENCE), nullptr);
    EXPECT_EQ(text_of(&typed), "<8,4;2,3>");
    OBJECT any(TYPE_LETTER::ANY);
    ASSERT_EQ(any.make_link(point, TYPE_LETTER::REFERENCE), nullptr);
    activation.reset();
    EXPECT_EQ(typed.type, TYPE_LETTER::INSTANCE);
    // The reference falls back to the prototype's 1 and not to the 8 the dying instance held.
    EXPECT_EQ(text_of(&typed), "<1,4;2,3>");
    // An `any` reference has no declared type to fall back on, so it ends as a plain empty `any`.
    EXPECT_EQ(any.type, TYPE_LETTER::ANY);
}

TEST(MemberAccess, FoundInTheTypeFirstOrInTheNamedBasicType) {
    PROGRAM program;
    TREE_NODE* p = program.declare("Point", "p");
    auto activation = program.activate();
    OBJECT* point = current_variable_object(p);
    REFUSABLE<OBJECT*> a = access_attribute(point, nullptr, "a", program.root);
    EXPECT_EQ(a.refusal, nullptr);
    ASSERT_NE(a.value, nullptr);
    EXPECT_EQ(text_of(a.value), "1");  // Point's own a hides Base's
    // Naming the basic type goes past Point's own `a` to the one in slot 1.
    REFUSABLE<OBJECT*> base_a = access_attribute(point, program.base, "a", program.root);
    ASSERT_NE(base_a.value, nullptr);
    EXPECT_EQ(text_of(base_a.value), "2");
    // `c` is no member of Point itself, so without a named type the search goes on to Base.
    REFUSABLE<OBJECT*> c = access_attribute(point, nullptr, "c", program.root);
    ASSERT_NE(c.value, nullptr);
    EXPECT_EQ(text_of(c.value), "3");
    // Through a reference, one step.
    OBJECT ref(point, ASSIGN::REFERENCE);
    // Compares addresses: access gives the member object itself, so writing to it changes the
    // instance.
    EXPECT_EQ(access_attribute(&ref, nullptr, "b", program.root).value,
              point->data.instance->members->slots()[0].list->members()[1]);
    activation.reset();
}

TEST(MemberAccess, Refusals) {
    PROGRAM program;
    TREE_NODE* p = program.declare("Point", "p");
    auto activation = program.activate();
    OBJECT* point = current_variable_object(p);
    // Refused: no member and the refusal's text.
    auto refusal_of = [](REFUSABLE<OBJECT*> access) {
        // Every refusal must also leave the value null, which this checks for all the cases below.
        EXPECT_EQ(access.value, nullptr);
        return std::string(access.refusal != nullptr ? access.refusal : "(none)");
    };

    EXPECT_EQ(refusal_of(access_attribute(point, nullptr, "z", program.root)), "Type 'Point' has no variable 'z'");
    // `b` exists in Point, but a named basic type limits the search to that type.
    EXPECT_EQ(refusal_of(access_attribute(point, program.base, "b", program.root)),
              "Type 'Point' has no basic type 'Base' with variable 'b'");

    auto number = make_int("1");
    EXPECT_EQ(refusal_of(access_attribute(number.get(), nullptr, "a", program.root)),
              "Access to attribute 'a' of object of built-in type 'int' not possible");
    // An `any` that holds an int is refused with the same text; the message names the held type
    // and not `any`.
    OBJECT any_int(held_letter(TYPE_LETTER::INT));
    EXPECT_EQ(refusal_of(access_attribute(&any_int, nullptr, "a", program.root)),
              "Access to attribute 'a' of object of built-in type 'int' not possible");

    OBJECT moved(TYPE_LETTER::ANY);
    ASSERT_EQ(moved.move_from(point), nullptr);  // p keeps its type without members
    // The type still has a member `a`, but the values left with the movement, so there is no
    // object to give.
    EXPECT_EQ(refusal_of(access_attribute(point, nullptr, "a", program.root)), "Object is not defined");
    activation.reset();
}

}  // namespace
