#include "level/OpeningBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "save/SavedDataManager.h"

namespace velmora {

void OpeningBehaviour::Start() {
  anim = GetComponent<Animator>();
  AudioSource* source = gameObject->AddComponent<AudioSource>();
  source->playOnAwake = false;
  audioSource = source;
  openClip = AudioClip::Load(ClipPath());
}

void OpeningBehaviour::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag(ReactsToTag())) return;
  SetOpen(true);
  Opened();
}

void OpeningBehaviour::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag(ReactsToTag())) return;
  SetOpen(false);
}

void OpeningBehaviour::SetOpen(bool open) {
  isOpen = open;
  if (anim) anim->SetBool("isOpen", open);
  // Without the menu's settings manager (a level started on its own) the effects stay silent,
  // as every other sound effect of a level does.
  SavedDataManager* settings = SavedDataManager::dataManagerInstance;
  if (settings && settings->sfxOn && audioSource && openClip) audioSource->PlayOneShot(openClip);
}

}  // namespace velmora
