#pragma once
// The rules of spending points and of putting items into use, shared by the shop
// window and the item panels. Every change goes to the store as it is made.
//
// Ownership of a jellyfish or a pool: 0 not bought, 1 bought, 2 in use, at most one
// of each kind in use. Backgrounds are 0 or 1.
#include <string>

#include "platform/core/world.h"

namespace q {

class score;

namespace kounyu {

enum class Kind { jellyfish, pool, background };

// The record's state field of item n and its store key; null / "" outside the range.
int* state_of(score& s, Kind kind, int n);
std::string key_of(Kind kind, int n);

enum class Result { bought, too_few_points, already_owned, no_such_item };

// Spends `price` points on item n and marks it bought (state 1). Refused, with nothing
// changed, when the points fall short or the item is already owned. The two keys are
// written here and nowhere else, in one store group: a crash leaves both or neither.
Result buy(World& world, score& s, Kind kind, int n, int price);

// Returns every item of the kind that is in use to 1; true when one was.
bool take_all_out_of_use(World& world, score& s, Kind kind);
// Puts item n into use, after returning whatever was in use to 1. Only an owned item
// (state 1 or 2) can be put into use; false otherwise, with nothing changed.
bool put_into_use(World& world, score& s, Kind kind, int n);

// The record of the world, or null.
score* record(World& world);

}  // namespace kounyu
}  // namespace q
