#include "storage/edge_group_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// Addresses that stand for edges: the index never reads them.
template <typename T>
T* fake(int i) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x10000 + 48 * i));
}

// The serial of node i: serials start at 1 and run one after another, which
// is what the slot choice must spread.
std::uint32_t serial(int i) { return static_cast<std::uint32_t>(i) + 1; }

std::vector<int> edge_numbers(const EDGE_GROUP& group) {
    std::vector<int> numbers;
    for (int i = 0; i < group.size(); ++i)
        numbers.push_back(static_cast<int>((reinterpret_cast<std::uintptr_t>(group[i]) - 0x10000) / 48));
    return numbers;
}

}  // namespace

TEST(EdgeGroupIndex, FindsEveryGroupThroughGrowthAndRemovalInAnyOrder) {
    EDGE_GROUP_INDEX index;
    std::map<std::pair<int, int>, int> model;  // (source, target) -> the group's edge
    std::uint32_t random = 12345;
    auto next = [&random](int bound) {
        random = random * 1103515245u + 12345u;
        return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(bound));
    };
    auto expect_as_model = [&]() {
        for (int s = 0; s < 40; ++s) {
            for (int t = 0; t < 40; ++t) {
                EDGE_GROUP* group = index.find(serial(s), serial(t));
                auto found = model.find({s, t});
                ASSERT_EQ(group != nullptr, found != model.end()) << s << ">" << t;
                if (group != nullptr) {
                    EXPECT_EQ(edge_numbers(*group), std::vector<int>{found->second});
                }
            }
        }
    };
    // Grows to well past a thousand groups, then drops back to a few, with
    // removals mixed in so that runs of probes are closed up at every size.
    for (int round = 0; round < 3000; ++round) {
        int s = next(40), t = next(40);
        bool removing = round > 1800 ? next(10) < 9 : next(10) < 3;
        if (removing) {
            index.erase(serial(s), serial(t));
            model.erase({s, t});
        } else if (model.count({s, t}) == 0) {
            index.at(serial(s), serial(t)).insert(0, fake<GRAPH_EDGE>(round));
            model[{s, t}] = round;
        }
        if (round % 300 == 0) expect_as_model();
    }
    expect_as_model();
    index.clear();
    model.clear();
    expect_as_model();
}

TEST(EdgeGroupIndex, AGroupKeepsItsEdgesInParallelOrder) {
    struct STEP {
        char action;  // 'i' insert, 'e' erase, 'p' put
        int position;
        int edge;
        std::vector<int> after;
    };
    const std::vector<STEP> steps = {
        {'i', 0, 1, {1}},       {'i', 0, 2, {2, 1}}, {'i', 2, 3, {2, 1, 3}}, {'i', 1, 4, {2, 4, 1, 3}},
        {'e', 0, 0, {4, 1, 3}}, {'e', 2, 0, {4, 1}}, {'e', 0, 0, {1}},       {'e', 0, 0, {}},
        {'i', 0, 5, {5}},       {'e', 0, 0, {}},     {'p', 2, 6, {0, 0, 6}}, {'p', 0, 7, {7, 0, 6}},
        {'p', 1, 8, {7, 8, 6}},
    };
    EDGE_GROUP group;
    for (const STEP& step : steps) {
        if (step.action == 'i') group.insert(step.position, fake<GRAPH_EDGE>(step.edge));
        if (step.action == 'e') group.erase(step.position);
        if (step.action == 'p') group.put(step.position, fake<GRAPH_EDGE>(step.edge));
        std::vector<int> expected;
        for (int edge : step.after) expected.push_back(edge);
        std::vector<int> seen;
        for (int i = 0; i < group.size(); ++i)
            seen.push_back(group[i] == nullptr ? 0 : edge_numbers(group)[static_cast<std::size_t>(i)]);
        EXPECT_EQ(seen, expected) << step.action << step.position;
        EXPECT_EQ(group.empty(), step.after.empty());
    }
    group.release();
    EXPECT_EQ(group.size(), 0);
    // A group that was made once and emptied takes one edge in place again.
    EDGE_GROUP single;
    single.put(0, fake<GRAPH_EDGE>(9));
    EXPECT_EQ(edge_numbers(single), std::vector<int>{9});
    single.release();
}
