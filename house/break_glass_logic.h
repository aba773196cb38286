// A breakable pane: a dropped or thrown "Pick" object entering its volume swaps the pane (first
// child) for its shards (second child), plays the breaking sound at the stored "Volume" and
// removes the shards 8 s later. Carried objects (gravity off) pass through. Main thread.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"

namespace hh {

class BreakGlassLogic : public Component {
 public:
  Ref<GameObject> intactGlass;
  Ref<GameObject> brokenGlass;
  Ref<AudioSource> breakAudio;
  AudioClipRef breakClip;
  bool isBroken = false;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void Break();
};

}  // namespace hh
