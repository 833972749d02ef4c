/*
 * Runs a state machine over animation clips and writes the resulting pose onto child objects. Bind
 * turns a controller into flat tables of values, targets, tracks, exits and tests, and the step
 * reads those tables. Advance then works in a fixed order: pending enter events, the fade, the
 * current clip with its events, the transitions, the pose. Events and active switches call out to
 * game code that may play another state or swap the controller in the middle of a step. EnterState
 * therefore raises generation_, and the loops compare it with the count they began with before
 * going on.
 */
#include "engine/anim/Animator.h"

#include "engine/content/EnabledField.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationService.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

using PROPERTY = AnimationCurveKey::PROPERTY;
using TYPE = AnimatorParameter::TYPE;
using MODE = AnimatorCondition::MODE;

namespace {
// What Slerp(q, q, 1) gives, without the blend: q itself, normalised (its weights come out
// 0 and 1 exactly while q is near unit length, as a sampled rotation is).
Quaternion Unblended(Quaternion q) {
  // A rotation well short of unit length takes the real Slerp, since the shortcut matches it only
  // near length one.
  return Quaternion::Dot(q, q) > 0.9999f ? q.normalized() : Quaternion::Slerp(q, q, 1);
}
}  // namespace


void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  AddEnabledField(t);  // content can place an animator switched off
  t.Operation("SetTrigger", &Animator::SetTrigger);
  t.Operation("ResetTrigger", &Animator::ResetTrigger);
}

// Binding this early takes the rest pose before any step has moved the targets. With no controller
// set yet nothing happens, and a later call that needs one binds instead.
void Animator::Awake() { EnsureBound(); }

// An animator enabled before the service exists registers nowhere here; Install picks it up later.
void Animator::OnEnable() {
  if (auto* service = gameObject->engine().GetService<AnimationService>()) service->Register(this);
}

// Only the stepping stops. State, clip time, parameters and a running fade stay as they are, so
// enabling the animator again resumes from the same moment.
void Animator::OnDisable() {
  if (auto* service = gameObject->engine().GetService<AnimationService>()) service->Unregister(this);
}

// --- parameters ---

// A value that changes unsettles the transitions; setting the one a parameter has does not.
void Animator::SetTrigger(std::string name) {
  // Setting a trigger that is already set changes nothing, so two calls before a transition uses
  // it count as one.
  if (ParameterValue* v = Parameter(name, TYPE::trigger)) Store(v->b, true);
}
void Animator::ResetTrigger(std::string name) {
  if (ParameterValue* v = Parameter(name, TYPE::trigger)) Store(v->b, false);
}
void Animator::SetBool(const std::string& name, bool value) {
  if (ParameterValue* v = Parameter(name, TYPE::flag)) Store(v->b, value);
}
bool Animator::GetBool(const std::string& name) {
  ParameterValue* v = Parameter(name, TYPE::flag);
  return v && v->b;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (ParameterValue* v = Parameter(name, TYPE::integer)) Store(v->i, value);
}
int Animator::GetInteger(const std::string& name) {
  ParameterValue* v = Parameter(name, TYPE::integer);
  return v ? v->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (ParameterValue* v = Parameter(name, TYPE::floating)) Store(v->f, value);
}
float Animator::GetFloat(const std::string& name) {
  ParameterValue* v = Parameter(name, TYPE::floating);
  return v ? v->f : 0.0f;
}

// The pointer leads into values_, which Bind refills, so callers use it at once and do not keep
// it. The type must match exactly: a trigger is refused by SetBool even though both live in the
// same field.
Animator::ParameterValue* Animator::Parameter(const std::string& name, TYPE type) {
  // A controller swapped since the last call is bound here first, so the value lands among the new
  // controller's parameters, on top of their defaults.
  if (!EnsureBound()) {
    Warn("has no controller, so \"" + name + "\" goes nowhere");
    return nullptr;
  }
  int index = bound_->FindParameter(name);
  if (index < 0) {
    Warn("no parameter \"" + name + "\" in " + bound_->path);
    return nullptr;
  }
  TYPE actual = bound_->parameters[static_cast<size_t>(index)].type;
  if (actual != type) {
    Warn("\"" + name + "\" in " + bound_->path + " is a " + AnimatorParameter::TypeName(actual) + ", not a " + AnimatorParameter::TypeName(type));
    return nullptr;
  }
  return &values_[static_cast<size_t>(index)];
}

void Animator::Warn(const std::string& what) {
  // A wrong name in game code would otherwise flood the log once per frame.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  // The whole text is the key, so the same name misused in another way is still logged. The list
  // outlives a rebind.
  warned_.push_back(what);
  gameObject->engine().log.Warning("Animator " + gameObject->path() + ": " + what);
}

// --- states ---

void Animator::Play(const std::string& stateName) {
  if (!EnsureBound()) {
    Warn("has no controller, so state \"" + stateName + "\" cannot play");
    return;
  }
  int index = bound_->FindState(stateName);
  if (index < 0) {
    Warn("no state \"" + stateName + "\" in " + bound_->path);
    return;
  }
  // EnterState leaves the fade alone, so it is dropped here; otherwise the old state would go on
  // blending into the new one. Playing the state already current restarts it from time 0.
  fading_ = false;
  EnterState(index);
}

const std::string& Animator::currentStateName() {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  if (!EnsureBound()) return none;
  return bound_->states[static_cast<size_t>(current_.state)].name;
}

bool Animator::IsInState(std::string_view stateName) { return EnsureBound() && currentStateName() == stateName; }

// The fraction keeps growing past 1 for a clip that does not loop too, because AdvanceState does
// not cap the time: 3 seconds into a 2 second clip gives 1.5.
float Animator::normalizedTime() {
  if (!EnsureBound()) return 0;
  return static_cast<float>(current_.time / bound_->states[static_cast<size_t>(current_.state)].clip.length);
}

void Animator::Rebind() {
  if (controller.asset) Bind();
  else bound_ = nullptr;
}

// Builds everything the step needs from the controller and starts in its default state with
// default parameters. The rest pose is read from the objects as they stand now, so after a swap it
// includes whatever the earlier controller last wrote.
void Animator::Bind() {
  bound_ = controller.asset;
  const AnimatorController& c = *bound_;
  values_.assign(c.parameters.size(), {});
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    values_[i].f = c.parameters[i].defaultFloat;
    values_[i].i = c.parameters[i].defaultInt;
    values_[i].b = c.parameters[i].defaultBool;
  }
  targets_.assign(c.curves.size(), nullptr);
  rest_.assign(c.curves.size(), {});
  for (size_t i = 0; i < c.curves.size(); ++i) {
    const AnimationCurveKey& key = c.curves[i];
    Transform* t = key.path.empty() ? &gameObject->transform : gameObject->transform.Find(key.path);
    // A path that finds nothing leaves a null target, and ApplyPose passes over that curve.
    if (!t) continue;
    targets_[i] = t->gameObject;
    switch (key.property) {
      case PROPERTY::localPosition: rest_[i].v = t->localPosition; break;
      case PROPERTY::localRotation: rest_[i].q = t->localRotation; break;
      case PROPERTY::localScale: rest_[i].v = t->localScale; break;
      case PROPERTY::active: rest_[i].v.x = t->gameObject->activeSelf() ? 1.0f : 0.0f; break;
    }
  }
  restWritten_.resize(c.curves.size());
  // (Lerp of a value with itself comes out the same at every weight, 1 among them.)
  for (size_t i = 0; i < c.curves.size(); ++i) restWritten_[i] = {Vector3::Lerp(rest_[i].v, rest_[i].v, 1.0f), Unblended(rest_[i].q)};
  // Which track plays each curve in each state, and which transitions may leave each state
  // (in the order they are tried), worked out once rather than searched for every step.
  size_t curves = c.curves.size();
  // One row per state, one slot per curve: with 4 curves, the track of curve 1 in state 2 sits at
  // 2 * 4 + 1 = 9.
  tracks_.assign(c.states.size() * curves, nullptr);
  tests_.clear();
  std::vector<Exit> byTransition;
  for (const AnimatorTransition& t : c.transitions) {
    // The end is filled in once the conditions are added, giving a half-open range. If the first
    // transition has two conditions and the second has one, their ranges are 0 to 2 and 2 to 3. A
    // transition without conditions gets an empty range, which always passes.
    Exit exit{&t, static_cast<uint32_t>(tests_.size()), 0, t.hasExitTime, t.exitTime};
    for (const AnimatorCondition& condition : t.conditions) {
      Test test;
      test.parameter = static_cast<uint32_t>(condition.parameter);
      test.mode = condition.mode;
      test.isInt = c.parameters[static_cast<size_t>(condition.parameter)].type == TYPE::integer;
      test.threshold = condition.threshold;
      // The cast drops the fraction, so a threshold of 2.7 is compared as 2.
      if (condition.mode == MODE::Equals || condition.mode == MODE::NotEqual) test.whole = static_cast<int>(condition.threshold);
      tests_.push_back(test);
    }
    exit.endTest = static_cast<uint32_t>(tests_.size());
    byTransition.push_back(exit);
  }
  exits_.clear();
  // The extra entry lets each state's exits end where the next one's begin. With two exits for
  // state 0 and none for state 1, the entries are 0, 2, 2.
  firstExit_.assign(c.states.size() + 1, 0);
  timedExits_.assign(c.states.size(), false);
  for (size_t s = 0; s < c.states.size(); ++s) {
    firstExit_[s] = static_cast<uint32_t>(exits_.size());
    // If a clip holds two tracks for one curve, the first wins, as in TrackFor.
    for (const AnimationTrack& track : c.states[s].clip.tracks)
      if (track.curve >= 0 && static_cast<size_t>(track.curve) < curves && !tracks_[s * curves + static_cast<size_t>(track.curve)])
        tracks_[s * curves + static_cast<size_t>(track.curve)] = &track;
    int state = static_cast<int>(s);
    for (size_t k = 0; k < c.transitions.size(); ++k) {
      const AnimatorTransition& t = c.transitions[k];
      // A transition from any state is left out for the state it leads to unless it allows that;
      // otherwise it would restart its own target whenever its conditions held.
      bool leaves = t.fromAny() ? t.to != state || t.canTransitionToSelf
                                : std::find(t.from.begin(), t.from.end(), state) != t.from.end();
      if (!leaves) continue;
      exits_.push_back(byTransition[k]);
      if (t.hasExitTime) timedExits_[s] = true;
    }
  }
  firstExit_[c.states.size()] = static_cast<uint32_t>(exits_.size());
  // Content loads have checked this already; a controller set from code is checked here.
  for (const std::string& problem : c.CheckBinding(*gameObject))
    gameObject->engine().log.Error("Animator " + gameObject->path() + ": " + problem);
  fading_ = false;
  previous_ = {};
  EnterState(c.defaultState);
}

// Entering the same state again also counts as a new generation, so events of the earlier play
// stop. The caller settles the fade, and copies current_ first if it still needs it.
void Animator::EnterState(int state) {
  current_ = {state, 0, 0};
  settled_ = false;
  ++generation_;
  enterEventsPending_ = true;
}

void Animator::FireEnterEvents() {
  // Cleared before anything is sent, so that an event which plays another state can set it again
  // for that one.
  enterEventsPending_ = false;
  uint64_t generation = generation_;
  for (const AnimationEvent& e : bound_->states[static_cast<size_t>(current_.state)].clip.events) {
    // Events are in increasing time, so the first later one ends the search. FireEvents cannot
    // send those at time 0 on the first pass, because its window leaves out the starting moment.
    if (e.time > 0) break;
    gameObject->SendMessage(e.operation, e.arg);
    if (generation_ != generation) return;  // the event moved the animator elsewhere
  }
}

// --- the step ---

void Animator::Advance(float dt) {
  if (!EnsureBound()) return;
  // Events may rebind or replace the controller; keep this one alive for the step.
  std::shared_ptr<const AnimatorController> keep = bound_;
  // The animator's speed scales clips and fades alike, while a clip's own speed is applied in
  // AdvanceState and leaves the fade's length alone.
  double step = static_cast<double>(dt) * speed;
  uint64_t generation = generation_;
  if (enterEventsPending_) FireEnterEvents();
  if (generation_ == generation && fading_) {
    AdvanceState(previous_, step, false);  // an interrupted state only blends out
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  if (generation_ == generation) AdvanceState(current_, step, true);
  // A running fade blocks further transitions; Play can still cut it short. A fade that ended
  // earlier in this step no longer blocks.
  if (generation_ == generation && !fading_) EvaluateTransitions();
  if (bound_ == keep) ApplyPose();
}

void Animator::AdvanceState(Playing& p, double step, bool fireEvents) {
  const AnimationClip& clip = bound_->states[static_cast<size_t>(p.state)].clip;
  // Set even when the clip does not advance. The span passed is then empty, so a held looping
  // state cannot reach the same exit time twice.
  p.prevTime = p.time;
  double delta = step * clip.speed;
  if (delta <= 0) return;
  // An event may enter another state and so overwrite p, which can be current_ itself; the span is
  // therefore handed on by value.
  double from = p.time;
  p.time += delta;
  if (fireEvents && !clip.events.empty()) FireEvents(p, from, p.time, generation_);
}

// Sends the events in the span after from, up to and including to, so consecutive steps neither
// repeat nor skip one. For a looping 1 second clip going from 0.9 to 1.2, loops 0 and 1 are
// searched: an event at 0.95 fires in the first, one at 0.1 fires at 1.1 in the second.
void Animator::FireEvents(const Playing& p, double from, double to, uint64_t generation) {
  const AnimationClip& clip = bound_->states[static_cast<size_t>(p.state)].clip;
  if (clip.events.empty()) return;
  double length = clip.length;
  // Each loop passes every event once; a long step may pass several loops.
  int64_t firstLoop = clip.loop ? static_cast<int64_t>(std::floor(from / length)) : 0;
  int64_t lastLoop = clip.loop ? static_cast<int64_t>(std::floor(to / length)) : 0;
  // Bounds the work of one huge step to 1001 loops; events of later loops in that step are not
  // sent.
  lastLoop = std::min(lastLoop, firstLoop + 1000);
  for (int64_t k = firstLoop; k <= lastLoop; ++k)
    for (const AnimationEvent& e : clip.events) {
      double t = static_cast<double>(k) * length + e.time;
      if (t <= from || t > to) continue;
      gameObject->SendMessage(e.operation, e.arg);
      if (generation_ != generation) return;
    }
}

bool Animator::ExitTimeReached(const Playing& p, float exitTime) const {
  const AnimationClip& clip = bound_->states[static_cast<size_t>(p.state)].clip;
  double now = p.time / clip.length;
  // Here the time counts from entering the state, so once reached it stays reached. An exit time
  // of 2 on a looping clip waits for two full plays.
  if (!clip.loop || exitTime >= 1) return now >= exitTime;
  // A looping state may leave each time its fraction passes the exit time.
  double prev = p.prevTime / clip.length;
  // Finds the latest passing of the exit time and asks whether it fell within the last step. With
  // exit time 0.75, a step from 1.7 to 1.8 gives loop 1 and 1.75, which is past 1.7, so it counts.
  // The next step, from 1.8 to 1.9, gives 1.75 again and does not.
  double loop = std::floor(now - exitTime);
  return loop >= 0 && loop + exitTime > prev;
}

void Animator::EvaluateTransitions() {
  size_t state = static_cast<size_t>(current_.state);
  // Exits with an exit time depend on the clip's moment as well as on parameters, so a state that
  // has one is looked at on every call.
  if (settled_ && !timedExits_[state]) return;
  const Exit* exit = exits_.data() + firstExit_[state];
  const Exit* lastExit = exits_.data() + firstExit_[state + 1];
  for (; exit != lastExit; ++exit) {
    if (exit->hasExitTime && !ExitTimeReached(current_, exit->exitTime)) continue;
    const Test* test = tests_.data() + exit->firstTest;
    const Test* lastTest = tests_.data() + exit->endTest;
    for (; test != lastTest; ++test) {
      const ParameterValue& v = values_[test->parameter];
      float number = test->isInt ? static_cast<float>(v.i) : v.f;
      bool holds = false;
      switch (test->mode) {
        case MODE::If: holds = v.b; break;
        case MODE::IfNot: holds = !v.b; break;
        case MODE::Greater: holds = number > test->threshold; break;
        case MODE::Less: holds = number < test->threshold; break;
        case MODE::Equals: holds = v.i == test->whole; break;
        case MODE::NotEqual: holds = v.i != test->whole; break;
      }
      if (!holds) break;
    }
    // The loop stopped early, so some condition failed.
    if (test != lastTest) continue;
    const AnimatorTransition& t = *exit->transition;
    // Only the transition taken uses up its triggers; those tested by exits that failed stay set
    // for a later step.
    for (const AnimatorCondition& c : t.conditions)
      if (bound_->parameters[static_cast<size_t>(c.parameter)].type == TYPE::trigger)
        values_[static_cast<size_t>(c.parameter)].b = false;
    if (t.duration > 0) {
      // Must come before EnterState, which resets current_, so the old state goes on from its own
      // clip time while it fades out.
      previous_ = current_;
      fading_ = true;
      fadeElapsed_ = 0;
      fadeDuration_ = t.duration;
    } else {
      fading_ = false;
    }
    EnterState(t.to);
    // Fired at once rather than at the next step, since the pose written at the end of this step
    // already belongs to the new state.
    FireEnterEvents();
    return;
  }
  settled_ = true;
}

// --- the pose ---

void Animator::ApplyPose() {
  const AnimatorController& c = *bound_;
  // A fade of 0.25 seconds that has run for 0.1 gives 0.4. One that began in this step gives 0, so
  // the pose is still wholly the old state's.
  float weight = fading_ && fadeDuration_ > 0 ? static_cast<float>(fadeElapsed_ / fadeDuration_) : 1.0f;
  size_t curves = c.curves.size();
  // Every track of a state samples the same moment of its clip.
  auto moment = [&](const Playing& p) {
    const AnimationClip& clip = c.states[static_cast<size_t>(p.state)].clip;
    return clip.tracks.empty() ? 0.0f : clip.LocalTime(p.time);
  };
  const AnimationTrack* const* nowTracks = nullptr;
  const AnimationTrack* const* beforeTracks = nullptr;
  float nowTime = 0, beforeTime = 0;
  bool fading = false;
  uint64_t generation = generation_;
  // Gathers what depends on the states playing, so it can be taken again if they change halfway
  // through the curves. Play clears the fade, and without one both sides of a blend are equal, so
  // the weight need not be taken again.
  auto look = [&] {
    nowTracks = tracks_.data() + static_cast<size_t>(current_.state) * curves;
    nowTime = moment(current_);
    fading = fading_;
    if (fading) {
      beforeTracks = tracks_.data() + static_cast<size_t>(previous_.state) * curves;
      beforeTime = moment(previous_);
    }
  };
  look();
  for (size_t i = 0; i < curves; ++i) {
    GameObject* target = targets_[i].get();
    if (!target) continue;
    const AnimationTrack* now = nowTracks[i];
    const AnimationTrack* before = fading ? beforeTracks[i] : nullptr;
    Transform& t = target->transform;
    switch (c.curves[i].property) {
      case PROPERTY::localPosition:
      case PROPERTY::localScale: {
        Vector3& out = c.curves[i].property == PROPERTY::localPosition ? t.localPosition : t.localScale;
        if (!fading && !now) {
          out = restWritten_[i].v;
          break;
        }
        Vector3 vNow = now ? now->Sample(nowTime, false) : rest_[i].v;
        // A state without a track for the curve takes part in the blend with the rest value, so a
        // fade moves to or from rest smoothly.
        Vector3 vBefore = !fading ? vNow : before ? before->Sample(beforeTime, false) : rest_[i].v;
        out = Vector3::Lerp(vBefore, vNow, weight);
        break;
      }
      case PROPERTY::localRotation:
        if (!fading) {
          t.localRotation = now ? Unblended(now->SampleRotation(nowTime)) : restWritten_[i].q;
        } else {
          Quaternion qNow = now ? now->SampleRotation(nowTime) : rest_[i].q;
          Quaternion qBefore = before ? before->SampleRotation(beforeTime) : rest_[i].q;
          t.localRotation = Quaternion::Slerp(qBefore, qNow, weight);
        }
        break;
      case PROPERTY::active: {
        // A flag cannot blend: the state with more weight decides.
        float xNow = now ? now->Sample(nowTime, true).x : rest_[i].v.x;
        float xBefore = !fading ? xNow : before ? before->Sample(beforeTime, true).x : rest_[i].v.x;
        // In a 0.4 second fade the flag follows the old state until 0.2 seconds have run, then the
        // new one.
        target->SetActive((weight >= 0.5f ? xNow : xBefore) != 0.0f);
        // What the switch set off may have played another state; the rest of the pose is of
        // that one. A controller swapped meanwhile poses from its own next step.
        if (bound_.get() != &c) return;
        // Curves already written in this pass keep the earlier state's values until the next step.
        if (generation_ != generation || fading_ != fading) {
          generation = generation_;
          look();
        }
        break;
      }
    }
  }
}

}  // namespace velmora
