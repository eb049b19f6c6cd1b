// Deferred destruction of collection parts, so that releasing a deeply
// nested value (a list inside a list inside ... ) never recurses once per
// level on the native stack.
#pragma once

/*
 * Destroying an element destroys its payload, whose clear destroys the
 * elements inside it, and so on: one native frame chain per nesting level.
 * Instead, every clear detaches its parts and hands them to this queue. The
 * outermost RELEASE_BATCH destroys them one by one, depth first: the parts
 * that one part's destruction queued go next, in the order queued, before
 * the parts queued ahead of them. A clear that runs while they are destroyed
 * only queues its own parts. So the nodes of one list still go from the head
 * on, a structure dies in the order it was built, and every part is gone
 * before the outermost clear returns.
 *
 * A list hands over its nodes as one chain, linked through the nodes
 * themselves, and a chain queued right behind another of its kind that has
 * not started yet is joined to its end: the order stays that of one part
 * per node, while the queue holds a part per run of chains instead of one
 * per node (a list of a million small lists would otherwise queue three
 * million parts while it is freed).
 */

using RELEASE_FUNCTION = void (*)(void* item);

class RELEASE_BATCH {
public:
    RELEASE_BATCH();
    ~RELEASE_BATCH();  // the outermost batch destroys everything queued
    RELEASE_BATCH(const RELEASE_BATCH&) = delete;
    RELEASE_BATCH& operator=(const RELEASE_BATCH&) = delete;
};

// Queues one detached part; a RELEASE_BATCH must be open.
void release_later(void* item, RELEASE_FUNCTION release);

// A kind of chain of parts: `release` destroys a chain from its first part
// on, following the parts' own links; `join` links the first part of a
// chain behind the last part of another.
struct RELEASE_CHAIN_KIND {
    RELEASE_FUNCTION release;
    void (*join)(void* last, void* first);
};

// Queues a detached chain of parts from `first` to `last`; a RELEASE_BATCH
// must be open.
void release_chain_later(void* first, void* last, const RELEASE_CHAIN_KIND& kind);

// Destroys a single object (an array slot) through the queue.
class OBJECT;
void release_object(OBJECT* object);
