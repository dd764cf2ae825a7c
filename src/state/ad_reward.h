#pragma once
// Whoever grants the reward of an ad watched for one (the aquarium manager). It
// provides itself to its world as this piece (World::provide<AdReward>) and withdraws
// itself when it goes; the record hands the reward over once the ad was shown.
namespace q {

class AdReward {
 public:
  virtual void grant_ad_reward() = 0;

 protected:
  ~AdReward() = default;
};

}  // namespace q
