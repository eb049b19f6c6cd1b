// The objects inside a value as persistence sees them: reachable through
// containment (elements, keys, members, node and edge values), never through
// a reference. The writer's numbering and type collection walk them in the
// one order that the pout text uses.
//
// That order is not the payload rows' walk (object/payload_row.h): pairs
// have no text and give nothing here, a set gives its keys only, and every
// type gives its parts forward, as the text holds them.
#pragma once

#include <vector>

class OBJECT;

// Appends the objects directly contained in `object` to `out`, in text order.
// Links contain nothing.
void contained_objects(OBJECT* object, std::vector<OBJECT*>& out);

// The per-type walks that the persist rows name, for a value whose payload
// (or instance header) is present.
void array_contents(OBJECT* object, std::vector<OBJECT*>& out);
void array2_contents(OBJECT* object, std::vector<OBJECT*>& out);
// A list or args.
void list_contents(OBJECT* object, std::vector<OBJECT*>& out);
// Each key, then its value.
void hash_contents(OBJECT* object, std::vector<OBJECT*>& out);
void set_contents(OBJECT* object, std::vector<OBJECT*>& out);
// The node values in index order, then the edge values in edge-list order.
void graph_contents(OBJECT* object, std::vector<OBJECT*>& out);
// The member values, slot by slot.
void instance_contents(OBJECT* object, std::vector<OBJECT*>& out);
