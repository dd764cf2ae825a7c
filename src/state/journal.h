#pragma once
// The shark's history, kept in the save beside its values: one row per moment worth
// remembering, written in the same write group as the change it records.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace q {
class World;
struct JournalRow;
}  // namespace q

namespace q::journal {

// The kinds of row; a row's value and detail depend on its kind.
inline constexpr std::string_view kArrival = "arrival";     // the first run
inline constexpr std::string_view kMeal = "meal";           // value: fullness after it
inline constexpr std::string_view kLevel = "level";         // value: the level reached
inline constexpr std::string_view kPurchase = "purchase";   // value: price; detail: the item's key
inline constexpr std::string_view kFirstUse = "first_use";  // detail: the item's key
inline constexpr std::string_view kName = "name";           // detail: the name given
inline constexpr std::string_view kPhoto = "photo";         // detail: the picture's file
inline constexpr std::string_view kDeath = "death";
inline constexpr std::string_view kRevival = "revival";
inline constexpr std::string_view kLength = "length";      // hourly: body length
inline constexpr std::string_view kFullness = "fullness";  // hourly, beside the length

// Adds a row stamped with the world's wall clock.
void note(World& world, std::string_view kind, double value = 0.0, std::string_view detail = {});

// Whether the latest death or revival in the history is a death.
bool dead_already(World& world);

// Whether an item (its save key) has been put into use before.
bool used_before(World& world, std::string_view item);

// At most once an hour of play: the body length and the fullness. `last` keeps the
// time of the latest length row (start it at -1; it is read from the save then).
void sample(World& world, double length, int fullness, std::int64_t& last);

// The history as CSV for spreadsheets: a header line, then one line a row, oldest
// first, dates as ISO local time. A text that a spreadsheet would take for a formula
// is written with a leading apostrophe, so a shark's name never runs as one.
std::string to_csv(const std::vector<JournalRow>& rows);

}  // namespace q::journal
