/*
 * Start records each mesh renderer with its resting emission, Flash writes that recorded value
 * plus the flash color, and Restore puts the record back when the time is up or the component is
 * disabled. Because the glow is computed from the record and not from the current emission,
 * overlapping hits do not add up.
 */
#include "enemies/HitFlash.h"

#include "enemies/EnemyBehaviour.h"
#include "engine/content/FieldTraits.h"
#include "engine/render/MeshRenderer.h"

namespace velmora {

namespace {
void CollectRenderers(Transform& t, std::vector<MeshRenderer*>& out) {
  for (auto& c : t.gameObject->components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) out.push_back(r);
  for (Transform* child : t.children()) CollectRenderers(*child, out);
}
}  // namespace

void HitFlash::Describe(TypeBuilder<HitFlash>& t) {
  t.Field("model", &HitFlash::model);
  t.Field("flashColor", &HitFlash::flashColor);
  t.Field("flashTime", &HitFlash::flashTime);
  t.Operation("ReceiveDamage", &HitFlash::ReceiveDamage);
}

void HitFlash::Start() {
  std::vector<MeshRenderer*> renderers;
  CollectRenderers(model ? *model : transform(), renderers);
  lit_.clear();
  for (MeshRenderer* r : renderers) lit_.push_back({Ref<MeshRenderer>(r), r->emission});
}

void HitFlash::OnDisable() { Restore(); }

void HitFlash::ReceiveDamage(int) {
  // A body already dead does not flash (its colliders are off, but a message may still come).
  auto* enemy = GetComponent<EnemyBehaviour>();
  if (enemy && (enemy->alreadyKilled || enemy->state == EnemyBehaviour::ENEMY_STATE::dead)) return;
  // A new hit restarts the full flash time; left running, the earlier routine would end the new
  // glow early.
  StopRoutine(flash_);
  flash_ = StartRoutine(Flash());
}

Routine HitFlash::Flash() {
  isFlashing = true;
  // A resting red of 0.2 glows at 1.2 with the default color, also on a second hit mid-flash.
  for (Lit& l : lit_)
    if (l.renderer)
      l.renderer->emission = {l.emission.r + flashColor.r, l.emission.g + flashColor.g, l.emission.b + flashColor.b, 1};
  co_await WaitForSeconds{flashTime};
  Restore();
}

void HitFlash::Restore() {
  // With no flash on, emission is left untouched.
  if (!isFlashing) return;
  isFlashing = false;
  for (Lit& l : lit_)
    if (l.renderer) l.renderer->emission = l.emission;
}

}  // namespace velmora
