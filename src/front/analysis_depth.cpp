/*
 * Keeps the number of live guards in one count that they all share.
 */
#include "front/analysis_depth.h"

#include "front/analysis_error.h"

namespace {
int depth = 0;
}

ANALYSIS_DEPTH::ANALYSIS_DEPTH(const TREE_NODE* at) {
    // Raised before counting, as no destructor would undo the increment.
    if (depth >= analysis_depth_limit) raise_definition_error(at, ERROR_KIND::ANALYSIS, "staueb");
    depth++;
}

ANALYSIS_DEPTH::~ANALYSIS_DEPTH() { depth--; }
