/*
 * Runs source text through parser and analysis inside a started run and turns the first ERROR
 * thrown into text that a test can compare. The fixture owns one tree at a time, so nodes taken
 * from it die with the next analysis or the fixture.
 */
#include "analysis_support.h"

#include <sstream>

#include "base/error.h"
#include "base/linked_list.h"
#include "base/run_state.h"
#include "front/analysis_passes.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

ANALYSIS_FIXTURE::ANALYSIS_FIXTURE() {
    run.start(1);
    run.program_args->items[0] = "t.zel";
    run.program_args->count = 1;
}

ANALYSIS_FIXTURE::~ANALYSIS_FIXTURE() {
    delete root_;
    run.finish();
}

std::string ANALYSIS_FIXTURE::analyse(const char* source) { return analyse_file(source, "t.zel"); }

std::string ANALYSIS_FIXTURE::analyse_file(const char* source, const char* file_name) {
    run.program_args->items[0] = file_name;
    STRING_LIST lines;
    std::istringstream input(source);
    for (std::string line; std::getline(input, line);) lines.append(STRING(line.c_str()));
    // Cleared before parsing because parse_program may throw before root_ is assigned; the
    // destructor would then delete the old tree a second time. An error in the passes leaves the
    // new tree in root_.
    delete root_;
    root_ = nullptr;
    try {
        root_ = parse_program(file_name, lines, true);
        run_analysis_passes(root_, STRING(file_name));
    } catch (const ERROR& error) {
        STRING report =
            error_report_text(error_kind_text(error.kind), error.file.text(), error.line, error.message.text());
        return report.text();
    }
    return "";
}

TREE_NODE* defined_type(TREE_NODE* body, const char* name) {
    if (body == nullptr || body->scope() == nullptr) return nullptr;
    TREE_NODE** found = body->scope()->types.find(STRING(name));
    return found == nullptr ? nullptr : *found;
}

// A missing list gives "(none)", an empty one the empty text.
std::string type_list_text(TREE_NODE* type) {
    std::string text;
    if (type == nullptr || type->type_list() == nullptr) return "(none)";
    for (TREE_NODE* listed_type : *type->type_list()) {
        if (!text.empty()) text += ",";
        text += listed_type->text;
    }
    return text;
}
