#include "front/node_texts.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

/*
 * The copies lie one after another in blocks that are never freed: a text
 * lives as long as any tree may name it, and a program's tree lives about
 * as long as the process. The set finds the copy of a text; it holds views
 * into the blocks.
 */
struct NODE_TEXTS {
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;

    std::mutex lock;
    std::unordered_set<std::string_view> known;
    std::vector<std::unique_ptr<char[]>> blocks;
    char* next = nullptr;
    std::size_t left = 0;

    // A copy is its length (shared_node_text_length), its bytes and a NUL.
    static char* copied(char* place, std::string_view text) {
        auto length = static_cast<int32_t>(text.size());
        std::memcpy(place, &length, sizeof length);
        char* copy = place + sizeof length;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = 0;
        return copy;
    }

    const char* stored(std::string_view text) {
        std::size_t size = sizeof(int32_t) + text.size() + 1;
        if (size > left) {
            std::size_t block = size > BLOCK_SIZE / 4 ? size : BLOCK_SIZE;
            blocks.push_back(std::make_unique<char[]>(block));
            char* start = blocks.back().get();
            if (block != size) {
                next = start;
                left = block;
            } else {
                return copied(start, text);
            }
        }
        char* copy = copied(next, text);
        next += size;
        left -= size;
        return copy;
    }
};

NODE_TEXTS& node_texts() {
    static NODE_TEXTS* texts = new NODE_TEXTS;  // never destroyed: trees may outlive static destruction
    return *texts;
}

}  // namespace

const char* shared_node_text(const char* text) {
    if (text == nullptr) return nullptr;
    std::string_view wanted(text);
    NODE_TEXTS& texts = node_texts();
    std::lock_guard<std::mutex> guard(texts.lock);
    auto found = texts.known.find(wanted);
    if (found != texts.known.end()) return found->data();
    const char* copy = texts.stored(wanted);
    texts.known.insert(std::string_view(copy, wanted.size()));
    return copy;
}
