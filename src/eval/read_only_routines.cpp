#include "eval/read_only_routines.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/run_scoped.h"
#include "eval/user_routine.h"
#include "front/node_list.h"
#include "eval/routine_record.h"
#include "front/scope_data.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"

namespace {

/*
 * What the whole program defines, gathered once per run on the first
 * question: the routines by name (a call may reach any routine of its name,
 * an operator any routine named by the operator), the user types by name,
 * and the declared types of every member name of every user type (a member
 * read `x.m` may meet any of them). `answers` holds the verdict per
 * definition once known. A program that extends a type anywhere is not
 * analysed: its members are not all where the types are defined.
 */
struct PROGRAM_FACTS {
    TREE_NODE* root = nullptr;
    bool gathered = false;
    bool analysable = true;
    std::unordered_map<std::string, std::vector<TREE_NODE*>> routines;
    std::unordered_map<std::string, std::vector<TREE_NODE*>> types;
    std::unordered_map<std::string, std::vector<std::string>> member_types;
    // Types whose declaration runs more than an allocation (initialised
    // members, basic types, members of user types).
    std::unordered_set<std::string> types_with_setup;
    std::unordered_map<const TREE_NODE*, bool> answers;
};

PROGRAM_FACTS facts;

const char* const simple_types[] = {"int", "bool", "real", "char", "str"};
// Containers whose walk changes nothing in them. (A walk over a hash or a
// set may settle keys whose targets died, which later walks would see.)
const char* const container_types[] = {"list", "array", "array2", "graph", "args"};
const char* const other_builtin_types[] = {"any",  "any2", "hash",  "set", "file", "dir",
                                           "code", "oper", "error", "sys", "need"};

// The names that reach built-in statements and functions: a call of such a
// name passes only in the forms checked below.
const char* const builtin_names[] = {
#define STATEMENT_BY_NAME(handler, name) name,
#define STATEMENT_NAME_ALSO(handler, name) name,
#include "front/statement_handlers.inc"
#undef STATEMENT_BY_NAME
#undef STATEMENT_NAME_ALSO
#define BUILTIN_FUNCTION(handler, name) name,
#define BUILTIN_FUNCTION_ALSO(handler, name) name,
#include "front/expression_handlers.inc"
#undef BUILTIN_FUNCTION
#undef BUILTIN_FUNCTION_ALSO
};

// The built-in functions that only look at their values: counting them.
const char* const looking_builtins[] = {"count"};

template <std::size_t N>
bool listed(const char* const (&names)[N], const char* text) {
    if (text == nullptr) return false;
    for (const char* name : names) {
        if (std::strcmp(name, text) == 0) return true;
    }
    return false;
}

bool is_keyword(const TREE_NODE* node, const char* word) {
    return node != nullptr && node->is_plain_name() && std::strcmp(node->text, word) == 0;
}

// A plain name without operands.
bool bare_name(const TREE_NODE* node) {
    return node != nullptr && node->is_plain_name() && node->left == nullptr && node->right == nullptr &&
           node->bracket_kind == BRACKET_KIND::PLAIN;
}

bool names_only(TREE_NODE* node) {
    NODE_LIST names;
    collect_operands(node, NODE_OP::COMMA, names);
    for (TREE_NODE* name : names) {
        if (!bare_name(name)) return false;
    }
    return names.count > 0;
}

// The member declarations of a type body, in `member_types`; a type whose
// declaration would run anything is remembered in `types_with_setup`.
void gather_type(TREE_NODE* type_name) {
    std::string name = type_name->text;
    facts.types[name].push_back(type_name);
    TREE_NODE* body = last_sequence_element(type_name);
    if (body == nullptr || type_name->left != body) facts.types_with_setup.insert(name);
    if (body == nullptr) return;
    NODE_LIST statements;
    collect_operands(body, NODE_OP::SEQUENCE, statements);
    for (TREE_NODE* statement : statements) {
        if (statement->is_empty_node()) continue;
        if (!statement->has_op(NODE_OP::BLANK) || statement->left == nullptr || !statement->left->is_plain_name()) {
            facts.types_with_setup.insert(name);
            continue;
        }
        const char* type = statement->left->text;
        if (std::strcmp(type, "func") == 0 || std::strcmp(type, "proc") == 0 || std::strcmp(type, "bigtype") == 0 ||
            std::strcmp(type, "smalltype") == 0)
            continue;
        if (!names_only(statement->right) || !(listed(simple_types, type) || listed(container_types, type)))
            facts.types_with_setup.insert(name);
        NODE_LIST members;
        collect_operands(statement->right, NODE_OP::COMMA, members);
        for (TREE_NODE* member : members) {
            if (member->text != nullptr) facts.member_types[member->text].push_back(type);
        }
    }
}

void gather_program() {
    facts.gathered = true;
    if (facts.root == nullptr) {
        facts.analysable = false;
        return;
    }
    std::vector<TREE_NODE*> pending{facts.root};
    while (!pending.empty()) {
        TREE_NODE* node = pending.back();
        pending.pop_back();
        if (node->type_name_mark) facts.analysable = false;
        if (node->has_op(NODE_OP::BLANK) && node->left != nullptr && node->right != nullptr &&
            node->right->text != nullptr) {
            if (is_keyword(node->left, "proc") || is_keyword(node->left, "func"))
                facts.routines[node->right->text].push_back(node->right);
            if (is_keyword(node->left, "bigtype") || is_keyword(node->left, "smalltype")) gather_type(node->right);
        }
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
    }
}

bool has_routines(const std::string& name) { return facts.routines.count(name) != 0; }

// Nesting beyond this many levels is not looked into: the answer is "no".
constexpr int depth_limit = 200;

/*
 * The check of one routine's own body. The forms that pass:
 *  - statements: sequences; declarations of names of a built-in type or of
 *    a user type without setup; `=` and the compound assignments to a local
 *    variable of simple type; `if`, `while`, `return`, `break`, `continue`;
 *    a counted `for` over a range into such a local; a walk `x.for(k, {...})`
 *    or `x.For(k, {...})` over a value that is a container whatever it holds
 *    (a variable or member declared of a container type), the walk variable
 *    local and never assigned; a call of user-defined routines;
 *  - expressions: literals, names, `this`, member reads, arithmetic,
 *    comparison and logic operators, ranges, calls of user-defined routines.
 * Calls and operators record the names whose routines must pass too.
 */
class BODY_CHECK {
public:
    BODY_CHECK(TREE_NODE* sequence, std::vector<std::string>& callees) : sequence_(sequence), callees_(callees) {}

    bool block(TREE_NODE* node, int depth) {
        if (depth > depth_limit) return false;
        NODE_LIST statements;
        collect_operands(node, NODE_OP::SEQUENCE, statements);
        for (TREE_NODE* statement : statements) {
            // The block's root is a statement itself when it holds just one.
            if (!this->statement(statement, depth + 1, statement == node)) return false;
        }
        return true;
    }

    // No walk variable is written by name.
    bool walk_variables_unwritten() const {
        for (const TREE_NODE* walked : walk_variables_) {
            if (targets_.count(walked) != 0) return false;
        }
        return true;
    }

private:
    TREE_NODE* sequence_;
    std::vector<std::string>& callees_;
    std::unordered_set<const TREE_NODE*> targets_;
    std::unordered_set<const TREE_NODE*> walk_variables_;

    bool inside_routine(const TREE_NODE* node) const {
        for (; node != nullptr; node = node->parent) {
            if (node == sequence_) return true;
        }
        return false;
    }

    // The declaration of a variable of this routine that is no input
    // parameter; null for any other name.
    const TREE_NODE* own_variable(const TREE_NODE* name) const {
        if (!bare_name(name) || std::strcmp(name->text, "this") == 0) return nullptr;
        const TREE_NODE* declared = name->definition;
        if (declared == nullptr || is_input_argument(declared->argument_kind)) return nullptr;
        return inside_routine(declared) ? declared : nullptr;
    }

    bool local_simple_target(const TREE_NODE* name) {
        const TREE_NODE* declared = own_variable(name);
        if (declared == nullptr || !listed(simple_types, declared->declared_type_name())) return false;
        targets_.insert(declared);
        return true;
    }

    // A value that is a container whatever it holds: a variable, or a member
    // of whichever user type, declared of a container type.
    bool container_typed(TREE_NODE* node, int depth) {
        if (bare_name(node)) {
            const TREE_NODE* declared = node->definition;
            return declared != nullptr && listed(container_types, declared->declared_type_name());
        }
        if (!node->has_op(NODE_OP::MEMBER) || !bare_name(node->right) || !expression(node->left, depth + 1))
            return false;
        if (has_routines(node->right->text)) return false;
        auto found = facts.member_types.find(node->right->text);
        if (found == facts.member_types.end()) return false;
        for (const std::string& type : found->second) {
            if (!listed(container_types, type.c_str())) return false;
        }
        return true;
    }

    bool declaration(TREE_NODE* node) {
        const char* type = node->left != nullptr && node->left->is_plain_name() ? node->left->text : nullptr;
        if (type == nullptr || node->left->left != nullptr || !names_only(node->right)) return false;
        if (listed(simple_types, type) || listed(container_types, type) || listed(other_builtin_types, type))
            return true;
        auto found = facts.types.find(type);
        return found != facts.types.end() && found->second.size() == 1 && facts.types_with_setup.count(type) == 0;
    }

    bool assignment(TREE_NODE* node, int depth) {
        if (!local_simple_target(node->left) || node->right == nullptr) return false;
        callees_.emplace_back(node_op_spelling(node->op));
        callees_.emplace_back(1, node_op_first(node->op));
        return expression(node->right, depth + 1);
    }

    // x.for(k, {...}) and x.For(k, {...}).
    bool walk(TREE_NODE* node, int depth) {
        TREE_NODE* call = node->right;
        if (call == nullptr || !call->is_call() || call->op != NODE_OP::CALL ||
            (std::strcmp(call->text, "for") != 0 && std::strcmp(call->text, "For") != 0))
            return false;
        callees_.emplace_back(call->text);
        NODE_LIST args;
        collect_value_operands(call->left, NODE_OP::COMMA, args);
        if (args.count != 2 || args.head->next->node->bracket_kind != BRACKET_KIND::CURLY) return false;
        const TREE_NODE* variable = own_variable(args.head->node);
        if (variable == nullptr) return false;
        walk_variables_.insert(variable);
        return container_typed(node->left, depth) && block(args.head->next->node, depth + 1);
    }

    // The arguments of a built-in statement: blocks in curly brackets,
    // expressions otherwise, through "," and the bracket joins.
    bool statement_arguments(TREE_NODE* node, int depth) {
        if (node == nullptr) return true;
        if (depth > depth_limit) return false;
        if (node->bracket_kind == BRACKET_KIND::CURLY) return block(node, depth + 1);
        if (node->is_bracket_join() || (node->has_op(NODE_OP::COMMA) && node->text == nullptr)) {
            return statement_arguments(node->left, depth + 1) && statement_arguments(node->right, depth + 1);
        }
        return expression(node, depth + 1);
    }

    bool counted_for(TREE_NODE* call, int depth) {
        NODE_LIST args;
        collect_value_operands(call->left, NODE_OP::COMMA, args);
        if (args.count != 3) return false;
        TREE_NODE* range = args.head->next->node;
        TREE_NODE* body = args.tail->node;
        return local_simple_target(args.head->node) && range->has_op(NODE_OP::RANGE) &&
               range->bracket_kind == BRACKET_KIND::PLAIN && expression(range->left, depth + 1) &&
               expression(range->right, depth + 1) && body->bracket_kind == BRACKET_KIND::CURLY &&
               block(body, depth + 1);
    }

    bool call_statement(TREE_NODE* node, int depth) {
        if (node->op != NODE_OP::CALL) return false;
        const char* name = node->text;
        if (std::strcmp(name, "for") == 0) {
            callees_.emplace_back(name);
            return counted_for(node, depth);
        }
        if (std::strcmp(name, "if") == 0 || std::strcmp(name, "while") == 0 || std::strcmp(name, "return") == 0 ||
            std::strcmp(name, "break") == 0 || std::strcmp(name, "continue") == 0) {
            callees_.emplace_back(name);
            return statement_arguments(node->left, depth + 1);
        }
        return user_call(node, depth);
    }

    // A call of user-defined routines, or of a built-in function that only
    // looks at its values.
    bool user_call(TREE_NODE* node, int depth) {
        if (node->op != NODE_OP::CALL || listed(simple_types, node->text) || listed(container_types, node->text) ||
            listed(other_builtin_types, node->text))
            return false;
        bool builtin = listed(builtin_names, node->text);
        if (builtin ? !listed(looking_builtins, node->text) : !has_routines(node->text)) return false;
        callees_.emplace_back(node->text);
        if (node->left == nullptr) return true;
        NODE_LIST args;
        collect_value_operands(node->left, NODE_OP::COMMA, args);
        for (TREE_NODE* arg : args) {
            if (!expression(arg, depth + 1)) return false;
        }
        return true;
    }

    bool statement(TREE_NODE* node, int depth, bool block_root) {
        if (depth > depth_limit) return false;
        if (node->is_empty_node()) return true;
        if (node->bracket_kind == BRACKET_KIND::CURLY && !block_root) return block(node, depth + 1);
        if (node->is_call()) return call_statement(node, depth);
        if (node->text != nullptr || node->number() != nullptr) return false;
        if (node->has_op(NODE_OP::BLANK)) return declaration(node);
        if (node->has_op(NODE_OP::MEMBER)) return walk(node, depth);
        using enum NODE_OP;
        static const NODE_OP assignments[] = {ASSIGN,        PLUS_ASSIGN,   MINUS_ASSIGN, TIMES_ASSIGN,
                                              DIVIDE_ASSIGN, MODULO_ASSIGN, POWER_ASSIGN};
        for (NODE_OP op : assignments) {
            if (node->has_op(op)) return assignment(node, depth);
        }
        return false;
    }

    bool operator_expression(TREE_NODE* node, int depth) {
        using enum NODE_OP;
        static const NODE_OP operators[] = {PLUS,   UNARY_PLUS, MINUS, UNARY_MINUS, TIMES,      DIVIDE,
                                            MODULO, POWER,      RANGE, NOT,         OR,         AND,
                                            EQUAL,  NOT_EQUAL,  LESS,  GREATER,     LESS_EQUAL, GREATER_EQUAL};
        bool known = false;
        for (NODE_OP op : operators) known = known || node->has_op(op);
        if (!known) return false;
        // The routines that a user type may give for the operator, by every
        // name under which an operator of its kind may be defined.
        callees_.emplace_back(node_op_spelling(node->op));
        callees_.emplace_back(1, node_op_first(node->op));
        for (const char* comparison : {"<", ">", "<=", ">=", "==", "!="}) callees_.emplace_back(comparison);
        return (node->left == nullptr || expression(node->left, depth + 1)) &&
               (node->right == nullptr || expression(node->right, depth + 1));
    }

    // x.m, where m is a member of a user type and names no routine.
    bool member_read(TREE_NODE* node, int depth) {
        return bare_name(node->right) && facts.member_types.count(node->right->text) != 0 &&
               !has_routines(node->right->text) && expression(node->left, depth + 1);
    }

    bool expression(TREE_NODE* node, int depth) {
        if (depth > depth_limit || node->bracket_kind != BRACKET_KIND::PLAIN) return false;
        if (node->number() != nullptr) return true;
        if (node->has_op(NODE_OP::STRING_LITERAL) || node->has_op(NODE_OP::CHAR_LITERAL)) return node->text != nullptr;
        if (node->is_call()) return user_call(node, depth);
        if (node->text != nullptr) return bare_name(node) && !has_routines(node->text);
        if (node->has_op(NODE_OP::MEMBER)) return member_read(node, depth);
        return operator_expression(node, depth);
    }
};

// The check of the routine's own body alone; the names it calls in
// `callees`.
bool body_passes(TREE_NODE* definition, std::vector<std::string>& callees) {
    ROUTINE_PARTS local;
    const ROUTINE_PARTS& split = routine_parts_of(definition, local);
    int limit = split.function ? 3 : 2;
    if (split.count < 1 || split.count > limit || split.count > 4) return false;
    TREE_NODE* body = split.parts[split.count - 1];
    if (body == nullptr || body->bracket_kind != BRACKET_KIND::CURLY) return false;
    BODY_CHECK check(definition->left, callees);
    return check.block(body, 0) && check.walk_variables_unwritten();
}

// Decides every routine of the program at once: each passes on its own or
// not, and then whatever calls a name of a routine that fails fails too,
// until nothing changes. What is left passes: a recursion among routines
// that pass writes nothing else either.
void decide_all() {
    std::unordered_map<std::string, std::vector<TREE_NODE*>> callers;
    std::vector<TREE_NODE*> failing;
    for (auto& [name, definitions] : facts.routines) {
        for (TREE_NODE* definition : definitions) {
            std::vector<std::string> callees;
            bool passes = facts.analysable && body_passes(definition, callees);
            facts.answers[definition] = passes;
            if (!passes) failing.push_back(definition);
            for (std::string& callee : callees) callers[callee].push_back(definition);
        }
    }
    while (!failing.empty()) {
        TREE_NODE* definition = failing.back();
        failing.pop_back();
        auto found = callers.find(definition->text);
        if (found == callers.end()) continue;
        for (TREE_NODE* caller : found->second) {
            bool& answer = facts.answers[caller];
            if (!answer) continue;
            answer = false;
            failing.push_back(caller);
        }
        callers.erase(found);
    }
}

}  // namespace

READ_ONLY_LATEST read_only_latest;

void read_only_routines_start(TREE_NODE* program_root) {
    facts = PROGRAM_FACTS{};
    facts.root = program_root;
    read_only_latest = READ_ONLY_LATEST{};
}

namespace {

void empty_for_next_run() {
    facts = PROGRAM_FACTS{};
    read_only_latest = READ_ONLY_LATEST{};
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

bool routine_is_read_only_looked_up(TREE_NODE* definition) {
    if (!facts.gathered) {
        gather_program();
        decide_all();
    }
    auto found = facts.answers.find(definition);
    read_only_latest = READ_ONLY_LATEST{definition, found != facts.answers.end() && found->second};
    return read_only_latest.answer;
}
