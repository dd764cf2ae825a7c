/*
 * Exposes one method to content that passes the call to the world's video service, doing nothing
 * when that is null.
 */
#include "shop/VideoAdPlacement.h"

#include "platform/services/services.h"

namespace q {

void VideoAdPlacement::ShowDirectPlay() {
  Services* s = world().links().services;
  if (s && s->video) s->video->show_direct_play();
}

void VideoAdPlacement::describe(TypeBuilder<VideoAdPlacement>& t) {
  t.method("ShowDirectPlay", &VideoAdPlacement::ShowDirectPlay);
}

}  // namespace q
