// A bound on the nesting of the definition passes that follow types into
// their basic types and member types. Those chains come from program text,
// so a program with a very long chain of types must end in an error report,
// not in an overflow of the native stack.
#pragma once

struct TREE_NODE;

// Nesting levels allowed; far beyond any real hierarchy.
constexpr int analysis_depth_limit = 4000;

// Counts one level while it lives; raises "Stack overflow" at the node when
// the count exceeds the limit.
class ANALYSIS_DEPTH {
public:
    explicit ANALYSIS_DEPTH(const TREE_NODE* at);
    ~ANALYSIS_DEPTH();
    ANALYSIS_DEPTH(const ANALYSIS_DEPTH&) = delete;
    ANALYSIS_DEPTH& operator=(const ANALYSIS_DEPTH&) = delete;
};
