/*
 * Sums the running noise shakes into one offset and lays it over the object's local pose.
 * ShakeOnce adds a shake, Step advances the shakes and drops the finished ones, ApplyOffset saves
 * the rest pose and writes the shaken one, and RemoveOffset puts the rest pose back. Step has to
 * run before ApplyOffset, which uses the sums it left. Enabled shakers sit in one process-wide
 * list that Instance searches from its end.
 */
#include "engine/fx/CameraShaker.h"

#include <algorithm>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

namespace {
// Shakers in the order they were enabled; the last one is the instance.
std::vector<Ref<CameraShaker>>& EnabledShakers() {
  static std::vector<Ref<CameraShaker>> list;
  return list;
}
}  // namespace

void CameraShaker::Describe(TypeBuilder<CameraShaker>& t) {
  t.Field("positionInfluence", &CameraShaker::positionInfluence);
  t.Field("rotationInfluence", &CameraShaker::rotationInfluence);
}

CameraShaker* CameraShaker::Instance() {
  auto& list = EnabledShakers();
  // Empty refs go first, since the loop below dereferences each entry it visits.
  std::erase_if(list, [](const Ref<CameraShaker>& r) { return !r; });
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->get();
  return nullptr;
}

void CameraShaker::OnEnable() { EnabledShakers().push_back(this); }

void CameraShaker::OnDisable() {
  // A shaker disabled while its offset is on would otherwise keep the shaken pose.
  RemoveOffset();
  std::erase_if(EnabledShakers(), [this](const Ref<CameraShaker>& r) { return !r || r.get() == this; });
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime) {
  // Seeded from the game's random source, so runs with a seed shake alike.
  auto seed = static_cast<uint32_t>(gameObject->engine().random.Range(0, 1 << 30));
  auto shake = std::make_shared<CameraShakeInstance>(magnitude * magnitudeScale, roughness, fadeInTime, fadeOutTime, seed);
  // The influences are copied, so changing the shaker's fields later affects new shakes only.
  shake->positionInfluence = positionInfluence;
  shake->rotationInfluence = rotationInfluence;
  shakes_.push_back(shake);
  return shake;
}

void CameraShaker::Step(float dt) {
  positionOffset = {};
  rotationOffset = {};
  for (auto& shake : shakes_) {
    Vector3 amount = shake->Step(dt);
    positionOffset += Vector3::Scale(amount, shake->positionInfluence);
    rotationOffset += Vector3::Scale(amount, shake->rotationInfluence);
  }
  std::erase_if(shakes_, [](const std::shared_ptr<CameraShakeInstance>& s) {
    return s->state() == CameraShakeInstance::STATE::inactive;
  });
}

void CameraShaker::ApplyOffset() {
  // Without this, a second call in a row would save the shaken pose as the rest pose.
  RemoveOffset();
  if (shakes_.empty()) return;  // nothing runs: the pose stays exactly as the game left it
  Transform& t = transform();
  restPosition_ = t.localPosition;
  restRotation_ = t.localRotation;
  t.localPosition = restPosition_ + positionOffset;
  t.localRotation = restRotation_ * Quaternion::Euler(rotationOffset);
  applied_ = true;
}

void CameraShaker::RemoveOffset() {
  if (!applied_) return;
  applied_ = false;
  transform().localPosition = restPosition_;
  transform().localRotation = restRotation_;
}

}  // namespace velmora
