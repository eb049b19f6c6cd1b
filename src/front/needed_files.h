// The files that one file needs, directly or through others, each once: the
// record that the inclusion of files keeps on the root of each file's tree.
// A file is known by the node that holds its tree (one node per file name),
// so membership is a set lookup and the list costs a pointer per file.
#pragma once

#include <unordered_set>
#include <vector>

struct TREE_NODE;

struct NEEDED_FILES {
    std::vector<TREE_NODE*> files;  // in the order in which they were found
    std::unordered_set<const TREE_NODE*> members;

    bool contains(const TREE_NODE* file) const { return members.count(file) != 0; }
    void add(TREE_NODE* file) {
        files.push_back(file);
        members.insert(file);
    }
};
