#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class AudioClip;
class AudioSource;

// What doors and jail bars share: a trigger volume that opens the object while a body with
// the right tag passes through, with the "isOpen" flag of the object's animator and a sound on
// opening and on closing. Nothing counts bodies: the first of two to leave closes it.
class OpeningBehaviour : public Component {
 public:
  bool isOpen = false;               // open between an entry and the matching exit
  Ref<Animator> anim;                // the one on this object; found on the first frame
  Ref<AudioSource> audioSource;      // added to this object on the first frame
  const AudioClip* openClip = nullptr;  // loaded on the first frame; sounds on closing too

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  virtual const char* ReactsToTag() const = 0;
  virtual const char* ClipPath() const = 0;
  virtual void Opened() {}

  template <class T>
  static void DescribeOpening(TypeBuilder<T>& t) {
    t.Field("isOpen", static_cast<bool T::*>(&OpeningBehaviour::isOpen));
  }

 private:
  void SetOpen(bool open);
};

}  // namespace velmora
