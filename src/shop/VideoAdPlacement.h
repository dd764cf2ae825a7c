#pragma once
// The video-ad placement, on the scene object "VideoAdPlacement": shows the video
// network's direct-play video if one is ready, and otherwise does nothing.
#include "platform/core/world.h"

namespace q {

class VideoAdPlacement : public Component {
 public:
  void ShowDirectPlay();
  static void describe(TypeBuilder<VideoAdPlacement>& t);
};

}  // namespace q
