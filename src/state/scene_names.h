#pragma once
// The names of the well-known scene objects that are still found by name, spelt once.
// Content names these objects; a component that must find one uses these constants, so
// a renamed object is renamed here and nowhere else. Shared pieces that can be found by
// type (the record, the aquarium's manager, the food manager, the photo button) are
// provided to the world instead (World::provide).
#include <string_view>

namespace q::name {

inline constexpr std::string_view record = "score";              // the game-state record's object
inline constexpr std::string_view main_camera = "Main Camera";   // the scene's camera (far view in the aquarium)
inline constexpr std::string_view near_camera = "Main Camera2";  // the aquarium's camera below the water
inline constexpr std::string_view food_manager = "pos_top";      // the feeding scene's meal manager
inline constexpr std::string_view fish_bounds = "hit_col";  // the feeding scene's object whose depth the fish swim at
inline constexpr std::string_view video_ads = "VideoAdPlacement";  // the video network's placement

}  // namespace q::name
