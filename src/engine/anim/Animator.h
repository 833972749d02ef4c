#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace velmora {

// Plays an animator controller on its object: the game sets parameters, transitions pick
// the state, the state's clip moves child transforms and switches child objects, and its
// events run as named messages on this object. Advanced by the AnimationService after the
// frame's routines, in scaled time; nothing moves while the game is paused.
//
// Every property that some clip of the controller animates belongs to the animator: a state
// without a track for it holds the value the property had when the animator was bound (its
// rest pose), so leaving a state always settles back. During a cross-fade only the state
// being faded in fires events: a strike interrupted by a stagger does not land.
class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  static void Describe(TypeBuilder<Animator>& t);

  AnimatorControllerRef controller;  // content: "animators/zombie.json"
  float speed = 1;                   // multiplies every clip's speed; 0 holds the pose

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Parameters. A name the controller lacks, or of another type, is logged once and ignored.
  // The two trigger operations are also named operations, whose string argument is taken
  // by value.
  void SetTrigger(std::string name);  // stays set until a transition uses it
  void ResetTrigger(std::string name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);

  // Jumps to a state at once, with no cross-fade; its events at time 0 fire at the next step.
  void Play(const std::string& stateName);
  // The state playing or, during a cross-fade, the one being faded in; "" without a controller.
  const std::string& currentStateName();
  bool IsInState(std::string_view stateName);
  bool IsInTransition() const { return fading_; }
  // Time in the current state as a fraction of its clip (1.5 = one and a half plays).
  float normalizedTime();

  // One step of `dt` scaled seconds: clips advance (times `speed`), events fire, then a
  // transition may start, then the pose is written. Called by the AnimationService.
  void Advance(float dt);

 private:
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  struct CurveValue {
    Vector3 v;     // position, scale, Euler degrees of a key, or a flag in x
    Quaternion q;  // the rotation, for rotation curves
  };
  struct Playing {
    int state = -1;
    double time = 0;      // seconds of clip time since entering
    double prevTime = 0;  // before the last step, for exit times of looping states
  };

  bool EnsureBound() {
    if (controller.asset != bound_) Rebind();
    return bound_ != nullptr;
  }
  void Rebind();
  void Bind();
  ParameterValue* Parameter(const std::string& name, AnimatorParameter::TYPE type);
  template <class T>
  void Store(T& slot, T value) {
    // Bit for bit for floats: a -0 or another NaN could decide a test differently.
    if (std::memcmp(&slot, &value, sizeof(T)) == 0) return;
    slot = value;
    settled_ = false;
  }
  void Warn(const std::string& what);
  void EnterState(int state);
  void FireEnterEvents();
  void AdvanceState(Playing& p, double step, bool fireEvents);
  void FireEvents(const Playing& p, double from, double to, uint64_t generation);
  bool ExitTimeReached(const Playing& p, float exitTime) const;
  void EvaluateTransitions();
  void ApplyPose();

  std::shared_ptr<const AnimatorController> bound_;
  std::vector<ParameterValue> values_;
  std::vector<Ref<GameObject>> targets_;  // per curve
  std::vector<CurveValue> rest_;          // per curve, captured at binding
  std::vector<CurveValue> restWritten_;   // per curve, the rest value as a pose without a fade writes it
  std::vector<const AnimationTrack*> tracks_;  // per state and curve (states x curves); null: none
  // A transition's condition as the step tests it.
  struct Test {
    uint32_t parameter = 0;
    AnimatorCondition::MODE mode = AnimatorCondition::MODE::If;
    bool isInt = false;
    float threshold = 0;
    int whole = 0;  // the threshold as an integer
  };
  struct Exit {
    const AnimatorTransition* transition = nullptr;
    uint32_t firstTest = 0, endTest = 0;  // its conditions in tests_
    bool hasExitTime = false;
    float exitTime = 1;
  };
  std::vector<Test> tests_;            // per transition, its conditions in order
  std::vector<Exit> exits_;            // per state in turn, the transitions that may leave it
  std::vector<uint32_t> firstExit_;    // per state, where its exits begin; one more at the end
  std::vector<bool> timedExits_;       // per state, whether an exit of it waits for a moment of the clip
  // The last look at the transitions found none to take, and nothing they test (the state,
  // the parameters' values) has changed since: until it does, the next look would find none.
  bool settled_ = false;
  Playing current_, previous_;
  bool fading_ = false;
  double fadeElapsed_ = 0, fadeDuration_ = 0;
  bool enterEventsPending_ = false;
  uint64_t generation_ = 0;  // counts state entries, so events can tell their state has gone
  std::vector<std::string> warned_;
};

}  // namespace velmora
