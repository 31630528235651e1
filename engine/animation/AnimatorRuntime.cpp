/*
 * Plays a controller: update moves each layer's playhead, gathers the events it passed, derives
 * layer 0's root motion and takes transitions; then it blends the layers into one pose, writes it
 * to the target and delivers the events. Playheads are unwrapped normalised times kept with their
 * previous value, and events, exit times and root motion are all read from that interval. Pose
 * vectors are indexed by channel, one per distinct animated property. The bindings must be rebuilt
 * whenever the controller changes, because they hold raw pointers to its clips.
 */
#include "engine/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/animation/ParameterSnapshot.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace {

// A step longer than this many loops of a clip fires the events of the last ones only; the
// cap keeps a huge dt (a resumed process, a debugger pause) from stalling the frame.
constexpr long long kMaxLoopsPerStep = 1000;

// GLM's constructor takes w first, while the pose vectors keep it last; these two helpers are
// where the order changes.
glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 toVec4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// The value a property falls back to when the target cannot be read: identity rotation, unit
// scale, zero for the rest.
glm::vec4 restValue(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::LocalRotation: return glm::vec4(0, 0, 0, 1);
        case PropertyKind::LocalScale: return glm::vec4(1, 1, 1, 0);
        default: return glm::vec4(0.0f);
    }
}

// Weights at or beyond the ends return an input unchanged, so full and zero weights add no
// rounding and need no clamping by the caller.
glm::vec4 blend(PropertyKind kind, const glm::vec4& a, const glm::vec4& b, float w) {
    if (w <= 0.0f) return a;
    if (w >= 1.0f) return b;
    if (kind != PropertyKind::LocalRotation) return a + (b - a) * w;
    // q and -q are the same rotation. Flipping b onto a's side takes the shorter way round;
    // without it, blending (0,0,0,1) with (0,0,0,-1) at 0.5 would sum to zero instead of staying
    // at identity.
    const glm::vec4 bb = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::vec4 v = a + (bb - a) * w;
    const float len = glm::length(v);
    // The linear mix of two unit quaternions is shorter than one, so it is normalised again; a
    // length near zero has no direction and falls back to a.
    return len > 1e-6f ? v / len : a;
}

AnimatedValue toAnimated(PropertyKind kind, const glm::vec4& v) {
    AnimatedValue out;
    switch (kind) {
        case PropertyKind::LocalPosition:
        case PropertyKind::LocalScale: out.vector = glm::vec3(v); break;
        case PropertyKind::LocalRotation: out.rotation = toQuat(v); break;
        case PropertyKind::MaterialFloat:
        case PropertyKind::BlendShapeWeight: out.scalar = v.x; break;
    }
    return out;
}

glm::vec4 fromAnimated(PropertyKind kind, const AnimatedValue& v) {
    switch (kind) {
        case PropertyKind::LocalPosition:
        case PropertyKind::LocalScale: return glm::vec4(v.vector, 0.0f);
        // Normalised here because the rest rotation is later blended and multiplied as a unit
        // quaternion.
        case PropertyKind::LocalRotation: return toVec4(glm::normalize(v.rotation));
        default: return glm::vec4(v.scalar, 0, 0, 0);
    }
}

// Motion from offset `a` to offset `b` (both relative to the clip start), in the frame at `a`.
RootMotionDelta relative(const RootMotionDelta& a, const RootMotionDelta& b) {
    // Undoes compose: compose(a, relative(a, b)) gives b again. The position difference is turned
    // into a's frame because the object may already have been rotated at that point of the clip.
    const glm::quat inv = glm::inverse(a.rotation);
    return {inv * (b.position - a.position), glm::normalize(inv * b.rotation)};
}

RootMotionDelta compose(const RootMotionDelta& first, const RootMotionDelta& then) {
    return {first.position + first.rotation * then.position, glm::normalize(first.rotation * then.rotation)};
}

// The same motion run backwards, expressed in the frame at its far end, so compose(d, inverse(d))
// is no motion.
RootMotionDelta inverse(const RootMotionDelta& d) {
    const glm::quat inv = glm::inverse(d.rotation);
    return {-(inv * d.position), inv};
}

// Floor rather than truncation, so negative times count correctly: -0.5 s in a 2 s clip lies in
// loop -1, not loop 0.
double loopIndex(double seconds, double length) { return std::floor(seconds / length); }

}  // namespace

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller, AnimationTarget* target)
    : target_(target) {
    // The target is already stored at this point, which lets setController resolve the channels
    // against it.
    setController(std::move(controller));
}

// ---------------------------------------------------------------- controller and binding

void AnimatorRuntime::setController(std::shared_ptr<const AnimatorController> controller) {
    // Carry each layer's state over by name, so an override with the same states does not
    // restart the motion.
    std::vector<std::pair<std::string, double>> carried;
    // Must run before controller_ is replaced, since stateDef looks the names up in the old
    // controller.
    if (controller_) {
        for (std::size_t l = 0; l < layers_.size(); ++l) {
            // During a crossfade the incoming state is the one carried; the fade itself is dropped
            // and the layer goes on in that state alone.
            const Playing& p = layers_[l].fading ? layers_[l].next : layers_[l].current;
            carried.emplace_back(p.state >= 0 ? stateDef(static_cast<int>(l), p.state).name : std::string(), p.time);
        }
    }
    controller_ = std::move(controller);
    layers_.clear();
    if (controller_) {
        layers_.resize(controller_->layers.size());
        for (std::size_t l = 0; l < layers_.size(); ++l) {
            const AnimatorLayer& def = controller_->layers[l];
            // A default state out of range is clamped to an existing one; a layer without states
            // gets -1, which the playback code treats as playing nothing.
            int state = def.states.empty() ? -1 : std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
            double time = 0.0;
            if (l < carried.size() && !carried[l].first.empty()) {
                // Layers are matched by index and states by name. The carried time is normalised,
                // so a replacement clip of another length continues at the same fraction: 0.5 in a
                // 2 s clip becomes 0.5 in a 3 s clip, 1.5 s in.
                const int same = controller_->findState(static_cast<int>(l), carried[l].first);
                if (same >= 0) {
                    state = same;
                    time = carried[l].second;
                }
            }
            // Previous and current time start equal, so the swap itself crosses no events and
            // produces no root motion.
            layers_[l].current = {state, time, time};
        }
    }
    resetParameters();
    buildBindings(/*keepChannels=*/true);
}

void AnimatorRuntime::swapController(std::shared_ptr<const AnimatorController> controller) {
    // The snapshot has to be taken first, because setController puts every parameter back to its
    // default.
    const ParameterSnapshot snapshot(*this);
    setController(std::move(controller));
    snapshot.applyTo(*this);
}

void AnimatorRuntime::rebind(AnimationTarget* target) {
    target_ = target;
    // Channels are dropped here because their handles belong to the old target or the old object
    // tree, and their rest values are read afresh.
    buildBindings(/*keepChannels=*/false);
}

int AnimatorRuntime::unboundChannelCount() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.handle < 0; }));
}

void AnimatorRuntime::resetParameters() {
    values_.clear();
    if (!controller_) return;
    // values_ runs parallel to the controller's parameters; an index found in one is used directly
    // in the other.
    values_.resize(controller_->parameters.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const ParameterDefinition& d = controller_->parameters[i];
        // The type test keeps triggers unset even when their definition carries a true
        // defaultBool.
        values_[i].b = d.type == ParameterType::Bool && d.defaultBool;
        values_[i].i = d.defaultInteger;
        values_[i].f = d.defaultFloat;
    }
}

int AnimatorRuntime::findOrAddChannel(std::string_view path, PropertyKind kind, std::string_view name) {
    // Path, kind and name together identify a property, so clips that animate the same one share a
    // channel and can be blended with each other.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.kind == kind && c.path == path && c.name == name) return static_cast<int>(i);
    }
    Channel c;
    c.path = std::string(path);
    c.kind = kind;
    c.name = std::string(name);
    c.rest = restValue(kind);
    if (target_) {
        c.handle = target_->resolve(c.path, kind, c.name);
        AnimatedValue v;
        // The rest is whatever the target reports now. It is read just once per channel, as a
        // later read could pick up an animated value; a failed read keeps the default.
        if (c.handle >= 0 && target_->read(c.handle, v)) c.rest = fromAnimated(kind, v);
    }
    channels_.push_back(std::move(c));
    return static_cast<int>(channels_.size()) - 1;
}

void AnimatorRuntime::buildBindings(bool keepChannels) {
    // Channels survive a controller swap (with their handle and rest pose), so a property that
    // only the previous controller animated returns to its rest pose instead of freezing.
    if (!keepChannels) channels_.clear();
    // These tables are rebuilt even when channels are kept, because they point at clips owned by
    // the controller that was just replaced.
    clipBindings_.clear();
    stateBindings_.clear();
    if (controller_) {
        stateBindings_.resize(controller_->layers.size());
        for (std::size_t l = 0; l < controller_->layers.size(); ++l) {
            for (const AnimatorStateDefinition& s : controller_->layers[l].states) {
                int index = -1;
                // States that play the same clip share one binding; a state without a clip keeps
                // index -1 and leaves the pose alone when sampled.
                if (s.clip) {
                    for (std::size_t b = 0; b < clipBindings_.size(); ++b) {
                        if (clipBindings_[b].clip == s.clip.get()) index = static_cast<int>(b);
                    }
                    if (index < 0) {
                        ClipBinding binding;
                        binding.clip = s.clip.get();
                        for (const AnimationCurve& c : s.clip->curves) {
                            binding.curveChannels.push_back(findOrAddChannel(c.path, c.kind, c.propertyName));
                        }
                        const RootMotionCurves& rm = s.clip->rootMotion;
                        // Root channels are made whether or not root motion is extracted, so
                        // switching that setting needs no new binding. A clip without root keys
                        // adds none.
                        if (!rm.position.keys.empty()) binding.rootPosition = findOrAddChannel(rm.path, PropertyKind::LocalPosition, "");
                        if (!rm.rotation.keys.empty()) binding.rootRotation = findOrAddChannel(rm.path, PropertyKind::LocalRotation, "");
                        clipBindings_.push_back(std::move(binding));
                        index = static_cast<int>(clipBindings_.size()) - 1;
                    }
                }
                stateBindings_[l].push_back(index);
            }
        }
    }
    // Room for every clip's events once plus a few spare, so an ordinary frame does not allocate.
    // A step over many loops can still grow the vector.
    std::size_t eventCount = 16;
    for (const ClipBinding& b : clipBindings_) eventCount += b.clip->events.size();
    pendingEvents_.reserve(eventCount);
    // All three buffers must match the channel count, since writePose copies between them and
    // indexes them by channel without checks.
    pose_.assign(channels_.size(), glm::vec4(0.0f));
    layerPose_.assign(channels_.size(), glm::vec4(0.0f));
    fadePose_.assign(channels_.size(), glm::vec4(0.0f));
    // Without a target every channel would count as unbound, so the warning waits until there is
    // one. It names just the first to keep one line per bind.
    if (target_ && controller_) {
        const int unbound = unboundChannelCount();
        if (unbound > 0) {
            const auto first = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.handle < 0; });
            log::warning("Animator \"" + controller_->name + "\": " + std::to_string(unbound) +
                         " animated properties have no target (first: " + propertyKindName(first->kind) +
                         (first->name.empty() ? "" : ":" + first->name) + " of \"" + first->path + "\")");
        }
    }
}

// ---------------------------------------------------------------- parameters

std::span<const ParameterDefinition> AnimatorRuntime::parameters() const {
    // With no controller the span is empty, so loops over it simply do nothing.
    if (!controller_) return {};
    return controller_->parameters;
}

void AnimatorRuntime::parameterNames(ParameterType type, std::vector<std::string_view>& out) const {
    for (const ParameterDefinition& d : parameters()) {
        // The views point into the controller's own strings and stay valid only as long as that
        // controller lives.
        if (d.type == type) out.push_back(d.name);
    }
}

// Unlike the named setters and getters this logs nothing, so a caller can probe for an optional
// parameter and keep the index.
int AnimatorRuntime::parameterIndex(std::string_view name) const { return controller_ ? controller_->findParameter(name) : -1; }

// Shared by all calls that take a name. It returns -1 after logging the reason, and the callers
// turn that into false or zero.
int AnimatorRuntime::checkedParameter(std::string_view name, ParameterType type, const char* operation) const {
    if (!controller_) {
        log::warning(std::string("Animator: ") + operation + " \"" + std::string(name) + "\" without a controller; ignored");
        return -1;
    }
    const int index = controller_->findParameter(name);
    if (index < 0) {
        log::warning("Animator \"" + controller_->name + "\": parameter \"" + std::string(name) + "\" does not exist");
        return -1;
    }
    const ParameterType actual = controller_->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        log::warning("Animator \"" + controller_->name + "\": parameter \"" + std::string(name) + "\" is a " +
                     parameterTypeName(actual) + ", not a " + parameterTypeName(type));
        return -1;
    }
    return index;
}

// The same checks for calls by index. An index is only meaningful for the controller it came from:
// after a swap it may be out of range, or name another parameter of the same type, which this
// cannot detect.
bool AnimatorRuntime::checkedIndex(int index, ParameterType type, const char* operation) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(values_.size())) {
        log::warning(std::string("Animator: ") + operation + " with parameter index " + std::to_string(index) +
                     " out of range; ignored");
        return false;
    }
    const ParameterType actual = controller_->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        log::warning("Animator \"" + controller_->name + "\": parameter \"" +
                     controller_->parameters[static_cast<std::size_t>(index)].name + "\" is a " +
                     parameterTypeName(actual) + ", not a " + parameterTypeName(type));
        return false;
    }
    return true;
}

bool AnimatorRuntime::setBool(int index, bool value) {
    if (!checkedIndex(index, ParameterType::Bool, "setBool")) return false;
    values_[static_cast<std::size_t>(index)].b = value;
    return true;
}
bool AnimatorRuntime::setInteger(int index, int value) {
    if (!checkedIndex(index, ParameterType::Integer, "setInteger")) return false;
    values_[static_cast<std::size_t>(index)].i = value;
    return true;
}
bool AnimatorRuntime::setFloat(int index, float value) {
    if (!checkedIndex(index, ParameterType::Float, "setFloat")) return false;
    values_[static_cast<std::size_t>(index)].f = value;
    return true;
}
bool AnimatorRuntime::setTrigger(int index) {
    if (!checkedIndex(index, ParameterType::Trigger, "setTrigger")) return false;
    // The trigger stays set until a transition that consumes triggers is taken or it is reset, so
    // one set before its transition is possible waits for it.
    values_[static_cast<std::size_t>(index)].b = true;
    return true;
}
bool AnimatorRuntime::resetTrigger(int index) {
    if (!checkedIndex(index, ParameterType::Trigger, "resetTrigger")) return false;
    values_[static_cast<std::size_t>(index)].b = false;
    return true;
}
bool AnimatorRuntime::getBool(int index) const {
    return checkedIndex(index, ParameterType::Bool, "getBool") && values_[static_cast<std::size_t>(index)].b;
}
int AnimatorRuntime::getInteger(int index) const {
    return checkedIndex(index, ParameterType::Integer, "getInteger") ? values_[static_cast<std::size_t>(index)].i : 0;
}
float AnimatorRuntime::getFloat(int index) const {
    return checkedIndex(index, ParameterType::Float, "getFloat") ? values_[static_cast<std::size_t>(index)].f : 0.0f;
}

bool AnimatorRuntime::setBool(std::string_view name, bool value) {
    const int i = checkedParameter(name, ParameterType::Bool, "setBool");
    return i >= 0 && setBool(i, value);
}
bool AnimatorRuntime::setInteger(std::string_view name, int value) {
    const int i = checkedParameter(name, ParameterType::Integer, "setInteger");
    return i >= 0 && setInteger(i, value);
}
bool AnimatorRuntime::setFloat(std::string_view name, float value) {
    const int i = checkedParameter(name, ParameterType::Float, "setFloat");
    return i >= 0 && setFloat(i, value);
}
bool AnimatorRuntime::setTrigger(std::string_view name) {
    const int i = checkedParameter(name, ParameterType::Trigger, "setTrigger");
    return i >= 0 && setTrigger(i);
}
bool AnimatorRuntime::resetTrigger(std::string_view name) {
    const int i = checkedParameter(name, ParameterType::Trigger, "resetTrigger");
    return i >= 0 && resetTrigger(i);
}
bool AnimatorRuntime::getBool(std::string_view name) const {
    const int i = checkedParameter(name, ParameterType::Bool, "getBool");
    // Reads the value directly, as checkedParameter has already proved both range and type.
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
int AnimatorRuntime::getInteger(std::string_view name) const {
    const int i = checkedParameter(name, ParameterType::Integer, "getInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
float AnimatorRuntime::getFloat(std::string_view name) const {
    const int i = checkedParameter(name, ParameterType::Float, "getFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
bool AnimatorRuntime::isTriggerSet(std::string_view name) const {
    const int i = checkedParameter(name, ParameterType::Trigger, "isTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

// ---------------------------------------------------------------- playback

bool AnimatorRuntime::validLayer(int layer, const char* operation) const {
    // The queries use this too, so asking about a missing layer logs a warning on each call.
    if (controller_ && layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    if (!controller_) {
        log::warning(std::string("Animator: ") + operation + " without a controller; ignored");
    } else {
        log::warning("Animator \"" + controller_->name + "\": " + operation + " on layer " + std::to_string(layer) +
                     ", which does not exist (" + std::to_string(layers_.size()) + " layers)");
    }
    return false;
}

const AnimatorStateDefinition& AnimatorRuntime::stateDef(int layer, int state) const {
    // Callers check the state first, since -1 means that the layer plays nothing. The reference
    // lives as long as the current controller.
    assert(controller_ && state >= 0);
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

bool AnimatorRuntime::play(std::string_view stateName, int layer, float normalisedTime) {
    // A negative layer searches from layer 0 upwards and stops at the first that has the state.
    // Without a controller the search is skipped and validLayer reports the reason.
    if (controller_ && layer < 0) {
        for (int l = 0; l < layerCount() && layer < 0; ++l) {
            if (controller_->findState(l, stateName) >= 0) layer = l;
        }
        if (layer < 0) {
            log::warning("Animator \"" + controller_->name + "\": no layer has a state \"" + std::string(stateName) + "\"");
            return false;
        }
    }
    if (!validLayer(layer, "play")) return false;
    const int state = controller_->findState(layer, stateName);
    if (state < 0) {
        log::warning("Animator \"" + controller_->name + "\": state \"" + std::string(stateName) +
                     "\" does not exist in layer " + std::to_string(layer));
        return false;
    }
    LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
    // With both times equal nothing before the start point counts as passed, yet an event exactly
    // at it fires on the next forward step, whose interval includes its start. A running crossfade
    // is cut off.
    L.current = {state, normalisedTime, normalisedTime};
    L.fading = false;
    return true;
}

bool AnimatorRuntime::crossFade(std::string_view stateName, float durationSeconds, int layer, float normalisedTime) {
    // A negative layer is refused here; the search through the layers belongs to play alone.
    if (!validLayer(layer, "crossFade")) return false;
    const int state = controller_->findState(layer, stateName);
    if (state < 0) {
        log::warning("Animator \"" + controller_->name + "\": state \"" + std::string(stateName) +
                     "\" does not exist in layer " + std::to_string(layer));
        return false;
    }
    startTransition(layer, state, durationSeconds, normalisedTime);
    return true;
}

void AnimatorRuntime::advance(int layer, Playing& p, float step) {
    // Set even for an empty state, so the interval is then empty rather than left over from an
    // earlier step.
    p.previous = p.time;
    if (p.state < 0) return;
    const AnimatorStateDefinition& s = stateDef(layer, p.state);
    // Seconds become loops: a step of 0.1 s at state speed 2 in a 0.5 s clip adds 0.4. The time is
    // neither wrapped nor clamped, because events, exit times and root motion need to know which
    // loop it is in. It runs backwards when the speeds multiply to a negative.
    p.time += static_cast<double>(step) * s.speed / s.length();
}

void AnimatorRuntime::collectEvents(int layer, const Playing& p) {
    if (p.state < 0) return;
    const AnimatorStateDefinition& s = stateDef(layer, p.state);
    const AnimationClip* clip = s.clip.get();
    // A frozen playhead crosses nothing, so an event it rests on does not fire again each frame.
    if (!clip || clip->events.empty() || p.time == p.previous) return;
    const double L = clip->length;
    const double a = p.previous * L;
    const double b = p.time * L;
    const bool forward = b > a;
    // Stores pointers into the clip, so the controller must stay alive until the events have been
    // delivered.
    auto fire = [&](const AnimationEvent& e) { pendingEvents_.push_back({&e, clip, layer}); };
    const auto& events = clip->events;

    if (!s.loop) {
        // Clamped to the clip; the end counts as crossed when the playhead reaches it.
        const double ca = std::clamp(a, 0.0, L), cb = std::clamp(b, 0.0, L);
        // Once both ends clamp to the same edge the clip is finished, which keeps an end event
        // from repeating while the unclamped time runs on.
        if (ca == cb) return;
        if (forward) {
            for (const AnimationEvent& e : events) {
                // The interval includes its start and excludes its end, so two adjoining steps do
                // not both fire an event. The clip's end is the exception: in a 1 s clip, the step
                // from 0.9 to 1.0 fires an event at 1.0, as no later step would.
                if (e.time >= ca && (e.time < cb || (cb >= L && e.time <= L))) fire(e);
            }
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                // The mirror image: it includes the higher time, excludes the lower one except at
                // the clip's start, and walks the list from its end so later events fire first.
                if (it->time <= ca && (it->time > cb || cb <= 0.0)) fire(*it);
            }
        }
        return;
    }
    // Looping: an event at e fires at every unwrapped time k * L + e within [a, b) (forward)
    // or (b, a] (backward). The loop range is widened by one so an event at e == L, which
    // belongs to the seam, is found from either side.
    long long kLo = static_cast<long long>(loopIndex(std::min(a, b), L)) - 1;
    // In a 2 s clip a step from 0.9 to 1.3 loops covers 1.8 to 2.6 s and searches loops -1 to 2.
    // An event at 0.5 s lands at 2.5 s in loop 1 and fires once.
    long long kHi = static_cast<long long>(loopIndex(std::max(a, b), L)) + 1;
    if (kHi - kLo > kMaxLoopsPerStep) {
        if (!warnedLoopCap_) {
            log::warning("Animator: a step of " + std::to_string(std::abs(b - a)) + " s spans more than " +
                         std::to_string(kMaxLoopsPerStep) + " loops of clip \"" + clip->name +
                         "\"; only the events of the last loops fire");
            warnedLoopCap_ = true;
        }
        // Keeps the loops nearest the end of the step: going from loop 0 to loop 1500 gives the
        // range -1 to 1501, cut to 501 to 1501. Backwards, the upper bound moves instead.
        if (forward) kLo = kHi - kMaxLoopsPerStep;
        else kHi = kLo + kMaxLoopsPerStep;
    }
    if (forward) {
        for (long long k = kLo; k <= kHi; ++k) {
            for (const AnimationEvent& e : events) {
                const double u = static_cast<double>(k) * L + e.time;
                if (u >= a && u < b) fire(e);
            }
        }
    } else {
        for (long long k = kHi; k >= kLo; --k) {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double u = static_cast<double>(k) * L + it->time;
                if (u <= a && u > b) fire(*it);
            }
        }
    }
}

bool AnimatorRuntime::exitTimeReached(int layer, const Playing& p, float exitTime) const {
    const AnimatorStateDefinition& s = stateDef(layer, p.state);
    // Compares how many exit points lie behind each end of the step. With exit time 0.75, a step
    // from 1.7 to 1.8 goes from floor(0.95) = 0 to floor(1.05) = 1 and counts; the next step, to
    // 1.9, does not. Backward playback does not count.
    if (s.loop && exitTime < 1.0f) {
        // A looping state reaches an exit time below 1 once in every loop.
        return std::floor(p.time - exitTime) > std::floor(p.previous - exitTime);
    }
    // Compares the unwrapped time, so 2.5 on a looping state means halfway through its third loop.
    // During forward playback the test stays true once reached, and the other conditions may
    // follow later.
    return p.time >= exitTime;
}

bool AnimatorRuntime::conditionsHold(const StateTransition& t) const {
    // An empty list holds, so a transition with just an exit time is taken as soon as that is
    // reached.
    for (const TransitionCondition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
        const ParameterType type = controller_->parameters[static_cast<std::size_t>(c.parameter)].type;
        // Both int and float widen to double without loss, so equality compares the stored values
        // exactly. True and False modes ignore this number.
        const double x = type == ParameterType::Integer ? static_cast<double>(v.i) : static_cast<double>(v.f);
        const double th = c.threshold;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::True: ok = v.b; break;
            case ConditionMode::False: ok = !v.b; break;
            case ConditionMode::Greater: ok = x > th; break;
            case ConditionMode::Less: ok = x < th; break;
            case ConditionMode::Equals: ok = x == th; break;
            case ConditionMode::NotEqual: ok = x != th; break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimatorRuntime::evaluateTransitions(int layer) {
    LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
    const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layer)];
    // During a crossfade the incoming state counts as active, so any-state transitions are judged
    // against where the layer is heading.
    const int active = L.fading ? L.next.state : L.current.state;
    if (active < 0) return;
    auto take = [&](const StateTransition& t) {
        if (t.consumesTriggers) {
            // Only the conditions of the transition taken are reset. Layers are evaluated in
            // order, so a trigger consumed by layer 0 is already unset when layer 1 looks at it in
            // the same update.
            for (const TransitionCondition& c : t.conditions) {
                if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger) {
                    values_[static_cast<std::size_t>(c.parameter)].b = false;
                }
            }
        }
        const Playing& source = L.fading ? L.next : L.current;
        // A fractional duration is measured on the state being left: 0.25 of a 2 s clip is 0.5 s.
        // It must be computed before startTransition overwrites the layer's playback.
        const float seconds = t.durationInSeconds ? t.duration : t.duration * stateDef(layer, source.state).length();
        startTransition(layer, t.destination, seconds, t.offset);
    };
    // Any-state transitions come first and may interrupt a crossfade; a state's own
    // transitions wait until the crossfade into it has finished.
    if (stateDef(layer, active).acceptsAnyStateTransitions) {
        for (const StateTransition& t : def.anyStateTransitions) {
            // Without this test a condition that stays true would restart the active state on
            // every update.
            if (t.destination == active && !t.canTransitionToSelf) continue;
            if (conditionsHold(t)) {
                // The first transition in list order whose conditions hold wins, and a layer takes
                // at most one per update.
                take(t);
                return;
            }
        }
    }
    if (L.fading) return;
    for (const StateTransition& t : stateDef(layer, active).transitions) {
        // For a looping state with an exit time below 1 this is true just in the step that crosses
        // the point, so the conditions must hold in that same step or wait for the next loop.
        if (t.hasExitTime && !exitTimeReached(layer, L.current, t.exitTime)) continue;
        if (conditionsHold(t)) {
            take(t);
            return;
        }
    }
}

void AnimatorRuntime::startTransition(int layer, int destination, float durationSeconds, float offset) {
    LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
    // An interrupted crossfade continues from the state that was fading in.
    const Playing source = L.fading ? L.next : L.current;
    const Playing dest{destination, offset, offset};
    // With no duration or nothing to fade from, the layer switches at once. This also guarantees
    // that a running fade has a positive duration, which the weight divisions rely on.
    if (durationSeconds <= 0.0f || source.state < 0) {
        L.current = dest;
        L.fading = false;
        return;
    }
    L.current = source;
    L.next = dest;
    L.fading = true;
    L.fadeElapsed = 0.0f;
    L.fadeDuration = durationSeconds;
}

RootMotionDelta AnimatorRuntime::stepMotion(int layer, const Playing& p) const {
    if (p.state < 0) return {};
    const AnimatorStateDefinition& s = stateDef(layer, p.state);
    const AnimationClip* clip = s.clip.get();
    if (!clip || !clip->rootMotion.present() || p.time == p.previous) return {};
    const double L = clip->length;
    double a = p.previous * L, b = p.time * L;
    if (!s.loop) {
        // Clamping makes the motion stop at the clip's end: once both times are past it they clamp
        // to the same point and the delta is none.
        return relative(clip->rootMotionAt(static_cast<float>(std::clamp(a, 0.0, L))),
                        clip->rootMotionAt(static_cast<float>(std::clamp(b, 0.0, L))));
    }
    // Backward steps are computed as the forward motion over the same span and inverted at the
    // end, so the loop handling below needs just one direction.
    const bool backward = b < a;
    if (backward) std::swap(a, b);
    const double ka = loopIndex(a, L), kb = loopIndex(b, L);
    const float ta = static_cast<float>(a - ka * L), tb = static_cast<float>(b - kb * L);
    RootMotionDelta d;
    if (ka == kb) {
        d = relative(clip->rootMotionAt(ta), clip->rootMotionAt(tb));
    } else {
        // Motion is chained across the seams: rest of the first loop, whole loops, start of the
        // last. For 1.8 s to 4.4 s in a 2 s clip that is 0.2 s, one full loop and 0.4 s.
        // Composing, not adding, lets a turning clip bend the path of the following loops.
        const RootMotionDelta full = clip->rootMotionAt(clip->length);
        d = relative(clip->rootMotionAt(ta), full);
        // The cap bounds the work of a huge step; the motion of loops beyond it is left out.
        const long long whole = std::min(static_cast<long long>(kb - ka) - 1, kMaxLoopsPerStep);
        for (long long k = 0; k < whole; ++k) d = compose(d, full);
        d = compose(d, clip->rootMotionAt(tb));
    }
    return backward ? inverse(d) : d;
}

void AnimatorRuntime::sampleState(int layer, const Playing& p, std::vector<glm::vec4>& pose) const {
    if (p.state < 0) return;
    const int b = stateBindings_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(p.state)];
    if (b < 0) return;
    const ClipBinding& binding = clipBindings_[static_cast<std::size_t>(b)];
    const AnimationClip& clip = *binding.clip;
    const bool loop = stateDef(layer, p.state).loop;
    // Looping time wraps with floor, so 2.25 samples at 0.25 and -0.25 at 0.75. Other states hold
    // their first or last frame outside the clip.
    const double frac = loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.0, 1.0);
    const float t = static_cast<float>(frac * clip.length);
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        const int ch = binding.curveChannels[i];
        // Curves without a target are not evaluated, since writePose would discard the result.
        if (channels_[static_cast<std::size_t>(ch)].handle >= 0) pose[static_cast<std::size_t>(ch)] = sampleCurve(clip.curves[i], t);
    }
    // Root motion that is not extracted moves its object in place, relative to the rest pose.
    if (!extractRootMotion_ && (binding.rootPosition >= 0 || binding.rootRotation >= 0)) {
        const RootMotionDelta offset = clip.rootMotionAt(t);
        if (binding.rootPosition >= 0) {
            const Channel& c = channels_[static_cast<std::size_t>(binding.rootPosition)];
            // Runs after the curves, so it replaces a curve on the same property. Rest (0,1,0)
            // with an offset of (0,0,0.5) gives (0,1,0.5): the object keeps its rest height.
            pose[static_cast<std::size_t>(binding.rootPosition)] = c.rest + glm::vec4(offset.position, 0.0f);
        }
        if (binding.rootRotation >= 0) {
            const Channel& c = channels_[static_cast<std::size_t>(binding.rootRotation)];
            pose[static_cast<std::size_t>(binding.rootRotation)] = toVec4(glm::normalize(toQuat(c.rest) * offset.rotation));
        }
    }
}

void AnimatorRuntime::writePose() {
    const std::size_t n = channels_.size();
    // Every frame starts from rest rather than from the last pose, so offsets do not pile up and a
    // property that no clip animates any more returns to rest.
    for (std::size_t c = 0; c < n; ++c) pose_[c] = channels_[c].rest;
    for (int l = 0; l < layerCount(); ++l) {
        const LayerPlayback& L = layers_[static_cast<std::size_t>(l)];
        // Properties a layer's clips do not animate keep what the layers below made of them
        // (for layer 0: the rest pose).
        std::copy(pose_.begin(), pose_.end(), layerPose_.begin());
        sampleState(l, L.current, layerPose_);
        if (L.fading) {
            // The incoming state also starts from the layers below, not from the outgoing pose, so
            // a property animated only by the outgoing clip fades back to what lies beneath.
            std::copy(pose_.begin(), pose_.end(), fadePose_.begin());
            sampleState(l, L.next, fadePose_);
            // A transition taken in this update has elapsed 0 and so still shows the outgoing
            // pose; 0.1 s into a 0.4 s fade the weight is 0.25.
            const float w = std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f);
            for (std::size_t c = 0; c < n; ++c) layerPose_[c] = blend(channels_[c].kind, layerPose_[c], fadePose_[c], w);
        }
        const float weight = l == 0 ? 1.0f : controller_->layers[static_cast<std::size_t>(l)].weight;
        // Each layer is mixed over the result so far: 2 from below and 4 from a layer of weight
        // 0.5 give 3. Layer order therefore matters.
        for (std::size_t c = 0; c < n; ++c) pose_[c] = blend(channels_[c].kind, pose_[c], layerPose_[c], weight);
    }
    for (std::size_t c = 0; c < n; ++c) {
        if (channels_[c].handle >= 0) target_->apply(channels_[c].handle, toAnimated(channels_[c].kind, pose_[c]));
    }
}

void AnimatorRuntime::update(float dt) {
    // A nested update would clear the event list while the outer one is still delivering from it.
    if (updating_) {
        log::error("Animator: update called from inside an animation event; ignored (set a flag and act next frame)");
        return;
    }
    // Cleared before the controller check, so an animator without one reports no motion instead of
    // its last delta.
    rootMotionDelta_ = {};
    if (!controller_) return;
    updating_ = true;
    pendingEvents_.clear();
    const float step = dt * speed_;
    for (int l = 0; l < layerCount(); ++l) {
        LayerPlayback& L = layers_[static_cast<std::size_t>(l)];
        advance(l, L.current, step);
        if (L.fading) {
            advance(l, L.next, step);
            // The fade follows the animator's speed but not the states' own. The absolute value
            // lets it finish in reverse playback, and speed 0 holds it.
            L.fadeElapsed += std::abs(step);
        }
        // While fading, only the incoming state's events fire: an attack interrupted by a
        // hit never lands its blow, and a footstep is not heard twice.
        collectEvents(l, L.fading ? L.next : L.current);
        if (l == 0 && extractRootMotion_) {
            // Uses the interval just advanced, before the fade is closed or a new transition
            // replaces the playheads; later, this step's motion would be lost or taken from the
            // wrong state.
            const RootMotionDelta a = stepMotion(l, L.current);
            if (L.fading) {
                const RootMotionDelta b = stepMotion(l, L.next);
                const float w = std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f);
                rootMotionDelta_.position = a.position + (b.position - a.position) * w;
                rootMotionDelta_.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
            } else {
                rootMotionDelta_ = a;
            }
        }
        // The incoming playhead moves over with its previous time intact, so the state's own
        // transitions, no longer held back by the fade, can be tested right away on this step.
        if (L.fading && L.fadeElapsed >= L.fadeDuration) {
            L.current = L.next;
            L.fading = false;
        }
        // Comes after event collection, so a state left in this step still fires the events it
        // passed on the way.
        evaluateTransitions(l);
    }
    // Without a target, playback, transitions and events still run; just the pose is skipped.
    if (target_) writePose();

    // Delivered last, so the callback sees the finished step and may change anything but
    // call update. The controller (and with it every clip the events point into) is held
    // alive even if the callback swaps it.
    const std::shared_ptr<const AnimatorController> keepAlive = controller_;
    if (eventCallback_) {
        for (std::size_t i = 0; i < pendingEvents_.size(); ++i) eventCallback_(pendingEvents_[i]);
    }
    pendingEvents_.clear();
    updating_ = false;
}

// ---------------------------------------------------------------- queries

std::string_view AnimatorRuntime::currentStateName(int layer) const {
    if (!validLayer(layer, "currentStateName")) return {};
    // During a crossfade this is the state fading out; nextStateName gives the one fading in. The
    // view points into the controller's string.
    const Playing& p = layers_[static_cast<std::size_t>(layer)].current;
    return p.state < 0 ? std::string_view() : std::string_view(stateDef(layer, p.state).name);
}

float AnimatorRuntime::currentStateNormalizedTime(int layer) const {
    if (!validLayer(layer, "currentStateNormalizedTime")) return 0.0f;
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].current.time);
}

bool AnimatorRuntime::isInTransition(int layer) const {
    return validLayer(layer, "isInTransition") && layers_[static_cast<std::size_t>(layer)].fading;
}

std::string_view AnimatorRuntime::nextStateName(int layer) const {
    if (!validLayer(layer, "nextStateName")) return {};
    const LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
    // The incoming state is meaningful only while fading; afterwards the entry keeps old data,
    // hence the flag test.
    return L.fading ? std::string_view(stateDef(layer, L.next.state).name) : std::string_view();
}

std::string_view AnimatorRuntime::currentClipName(int layer) const {
    if (!validLayer(layer, "currentClipName")) return {};
    const Playing& p = layers_[static_cast<std::size_t>(layer)].current;
    if (p.state < 0) return {};
    const auto& clip = stateDef(layer, p.state).clip;
    return clip ? std::string_view(clip->name) : std::string_view();
}

float AnimatorRuntime::currentClipLength(int layer) const {
    if (!validLayer(layer, "currentClipLength")) return 0.0f;
    const Playing& p = layers_[static_cast<std::size_t>(layer)].current;
    if (p.state < 0) return 0.0f;
    const auto& clip = stateDef(layer, p.state).clip;
    // Zero for a state without a clip, although playback times such a state as one second per
    // loop.
    return clip ? clip->length : 0.0f;
}

int AnimatorRuntime::playingClipCount(int layer) const {
    if (!validLayer(layer, "playingClipCount")) return 0;
    const LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
    int n = 0;
    if (L.current.state >= 0 && stateDef(layer, L.current.state).clip) ++n;
    // Counts playing states rather than distinct clips, so a crossfade between two states on the
    // same clip gives 2.
    if (L.fading && L.next.state >= 0 && stateDef(layer, L.next.state).clip) ++n;
    return n;
}

}  // namespace engine::anim
