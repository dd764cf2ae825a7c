#pragma once
// Photos of the aquarium: a PNG of the screen in the data folder under a
// time-stamped name, then the share sheet with the game's caption, its web link
// and the picture. Sits on the aquarium manager's object.
//
// A shot that has not landed 5 s after it was asked for is given up: the photo
// button comes back, the player is told in one line, and the reason is logged.
#include <functional>
#include <string>

#include "platform/core/world.h"

namespace q {

class AquariumControl;

class CaptureAndShareImage : public Component {
 public:
  static constexpr const char* EXTENSION = ".png";
  std::string fileName;     // the current shot's file name
  bool isShoot = false;     // a shot is under way
  float wait_limit = 5;     // seconds to wait for the file
  Ref<Object> shot_failed;  // a one-line notice shown when a shot was not saved

  void on_start() override;
  void Shoot();
  // A photo of the aquarium just after a level-up, before its window opens: kept with
  // the other photos and in the journal, never shared.
  void level_photo(std::function<void()> then);
  // The data folder followed by "/".
  std::string GetImgPath() const;
  std::string CreateScreenshotsFileName() const;
  void shot_failed_f();

  static void describe(TypeBuilder<CaptureAndShareImage>& t);

 private:
  Task CaptureImageWriteWaiting();
  Task LevelPhoto(std::function<void()> then);
  void finish();
  Ref<AquariumControl> haichi;
};

}  // namespace q
