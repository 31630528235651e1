/*
 * Runs keyed value animations out of a pool of reusable slots. A start goes through Impl::begin,
 * which repairs the settings, kills a live tween under the same key and fills a slot; the public
 * function then adds the end points and the typed callback. update() walks the live slots, where
 * step() turns elapsed time into progress for deliver() or ends the tween through finish().
 * Callbacks can re-enter the manager, so a depth counter holds back the release of killed slots
 * until the outermost scope closes, and creation stamps keep a walk away from tweens started
 * during it.
 */
#include "engine/tween/TweenManager.h"

#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

enum class Kind : std::uint8_t { Float, Vec3, Rotation, Colour };
enum class State : std::uint8_t {
    Free,  // on the free list
    Live,  // running or paused
    Dead,  // stopped while a callback ran; released when the outermost callback returns
};

// Owns its text, so a map entry does not depend on the string the caller built the key from.
struct StoredKey {
    std::uint64_t owner;
    std::string name;
};
// Borrowed form of the key; lookups use it to search the map without building a std::string.
struct KeyRef {
    std::uint64_t owner;
    std::string_view name;
};

// is_transparent has to be present here and in KeyEqual, or byKey.find() would not accept a
// KeyRef.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyRef& k) const {
        const std::size_t h = std::hash<std::string_view>{}(k.name);
        return h ^ (std::hash<std::uint64_t>{}(k.owner) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
    // Hashes through KeyRef so that the stored and the borrowed form of one key give the same
    // value; otherwise find() would look in the wrong bucket.
    std::size_t operator()(const StoredKey& k) const { return (*this)(KeyRef{k.owner, k.name}); }
};
struct KeyEqual {
    using is_transparent = void;
    static KeyRef ref(const StoredKey& k) { return {k.owner, k.name}; }
    static KeyRef ref(const KeyRef& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const KeyRef x = ref(a);
        const KeyRef y = ref(b);
        return x.owner == y.owner && x.name == y.name;
    }
};

struct Slot {
    State state = State::Free;
    Kind kind = Kind::Float;
    bool paused = false;
    bool reversed = false;  // ping-pong: the current cycle runs end -> start
    TweenLoop loopMode = TweenLoop::Restart;
    TweenTime time = TweenTime::Scaled;
    Ease ease = Ease::Linear;
    // Raised on every release, so a TweenId from an earlier use of the slot no longer matches.
    std::uint32_t generation = 0;
    std::uint64_t stamp = 0;  // creation order; tweens newer than an ongoing walk are skipped by it

    std::uint64_t owner = 0;
    std::string name;  // empty with owner 0: anonymous, not in the key map

    glm::vec4 from{0.0f};  // float in x, vec3 in xyz, colour in xyzw
    glm::vec4 to{0.0f};
    glm::quat rotationFrom{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotationTo{1.0f, 0.0f, 0.0f, 0.0f};

    float duration = 0.0f;   // seconds per cycle
    float delayLeft = 0.0f;  // seconds
    float cycleTime = 0.0f;  // seconds into the current cycle, [0, duration)
    int loops = 1;           // -1: forever
    // Counted only when loops is finite; an endless tween leaves it at 0, so it cannot overflow.
    int cyclesDone = 0;
    SampledCurve curve;

    std::function<void(float)> onFloat;
    std::function<void(const glm::vec3&)> onVec3;
    std::function<void(const glm::quat&)> onRotation;
    std::function<void(const glm::vec4&)> onColour;
    std::function<void()> onComplete;

    bool anonymous() const { return owner == 0 && name.empty(); }
};

// Slots live in fixed blocks so their addresses never move: a callback that starts tweens may
// grow the pool while a std::function stored in another slot is executing.
constexpr std::uint32_t kBlockShift = 6;
// A power of two, so slot() can split an index with a shift and a mask: index 70 is entry 6 of
// block 1.
constexpr std::uint32_t kBlockSize = 1u << kBlockShift;

}  // namespace

struct TweenManager::Impl {
    std::vector<std::unique_ptr<Slot[]>> blocks;
    std::uint32_t slotCount = 0;  // slots handed out at least once; all below are Free, Live or Dead
    std::vector<std::uint32_t> freeList;
    std::unordered_map<StoredKey, std::uint32_t, KeyHash, KeyEqual> byKey;
    // Counts Live slots only; a Dead slot has already been subtracted by kill().
    std::size_t liveCount = 0;
    std::uint64_t nextStamp = 1;
    int depth = 0;  // > 0 while any user callback may be running
    bool deadPending = false;
    bool updating = false;

    Slot& slot(std::uint32_t i) { return blocks[i >> kBlockShift][i & (kBlockSize - 1)]; }
    const Slot& slot(std::uint32_t i) const { return blocks[i >> kBlockShift][i & (kBlockSize - 1)]; }

    void grow() {
        blocks.push_back(std::make_unique<Slot[]>(kBlockSize));
        // Room for every slot of the pool, so the push_back in release() never has to allocate.
        freeList.reserve(blocks.size() * kBlockSize);
    }

    std::uint32_t allocate() {
        // Released slots are reused first; untouched ones are handed out in index order, and a new
        // block is added only when both have run out.
        if (freeList.empty()) {
            if (slotCount == blocks.size() * kBlockSize) grow();
            return slotCount++;
        }
        const std::uint32_t i = freeList.back();
        freeList.pop_back();
        return i;
    }

    // Index of the live tween named by `key`, or UINT32_MAX.
    std::uint32_t lookup(TweenKey key) const {
        if (key.anonymous()) return UINT32_MAX;
        const auto it = byKey.find(KeyRef{key.owner, key.name});
        return it == byKey.end() ? UINT32_MAX : it->second;
    }
    std::uint32_t lookup(TweenId id) const {
        // Also turns away a default TweenId, whose index is UINT32_MAX.
        if (id.index >= slotCount) return UINT32_MAX;
        const Slot& s = slot(id.index);
        return s.state == State::Live && s.generation == id.generation ? id.index : UINT32_MAX;
    }

    void unregister(std::uint32_t i) {
        Slot& s = slot(i);
        if (s.anonymous()) return;
        const auto it = byKey.find(KeyRef{s.owner, s.name});
        // Erases the entry only while it points at this slot, so that a key now naming another
        // tween keeps its entry.
        if (it != byKey.end() && it->second == i) byKey.erase(it);
    }

    // Drops the callbacks and whatever they captured, so it must not run while one of them is
    // executing; kill() and flushDead() see to that through depth.
    void release(std::uint32_t i) {
        Slot& s = slot(i);
        s.onFloat = nullptr;
        s.onVec3 = nullptr;
        s.onRotation = nullptr;
        s.onColour = nullptr;
        s.onComplete = nullptr;
        s.curve = SampledCurve();
        s.state = State::Free;
        ++s.generation;
        freeList.push_back(i);
    }

    // Ends the tween without callbacks. Its storage (and the std::functions that may be running
    // right now) is kept until no callback is on the stack.
    void kill(std::uint32_t i) {
        Slot& s = slot(i);
        assert(s.state == State::Live);
        unregister(i);
        --liveCount;
        if (depth == 0) {
            release(i);
        } else {
            // Lookups and walks accept Live slots only, so the tween is gone for callers at once
            // although its storage remains.
            s.state = State::Dead;
            deadPending = true;
        }
    }

    void flushDead() {
        // The flag spares the scan over all slots in the usual case where no callback stopped
        // anything.
        if (!deadPending) return;
        deadPending = false;
        for (std::uint32_t i = 0; i < slotCount; ++i) {
            if (slot(i).state == State::Dead) release(i);
        }
    }

    // Scopes nest: stop(key, true) called from an update callback takes depth from 1 to 2 and back
    // to 1, and the dead slots are released only when update() itself brings it to 0.
    struct CallbackScope {
        Impl& m;
        explicit CallbackScope(Impl& impl) : m(impl) { ++m.depth; }
        ~CallbackScope() {
            if (--m.depth == 0) m.flushDead();
        }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };

    static float blend(const Slot& s, float progress) {
        // The factor is not clamped: a curve sample of 1.1 on a tween from 0 to 10 delivers 11.
        return s.curve.empty() ? ease(s.ease, progress) : s.curve.evaluate(progress);
    }

    // Sends the value at `progress` (after the loop direction is applied) to the update callback.
    static void deliver(Slot& s, float progress) {
        const float f = blend(s, progress);
        switch (s.kind) {
            case Kind::Float:
                if (s.onFloat) s.onFloat(s.from.x + (s.to.x - s.from.x) * f);
                break;
            case Kind::Vec3:
                if (s.onVec3) s.onVec3(glm::vec3(glm::mix(s.from, s.to, f)));
                break;
            case Kind::Rotation:
                if (s.onRotation) {
                    // The end points are handed over as given: slerp may return the negated
                    // (equivalent) quaternion there.
                    const glm::quat q = f == 0.0f   ? s.rotationFrom
                                        : f == 1.0f ? s.rotationTo
                                                    : glm::slerp(s.rotationFrom, s.rotationTo, f);
                    s.onRotation(q);
                }
                break;
            case Kind::Colour:
                if (s.onColour) s.onColour(glm::mix(s.from, s.to, f));
                break;
        }
    }

    // A ping-pong tween with 2 loops ends back at the start (0), with 3 loops at the end (1). An
    // endless one has no last cycle and is given 1.
    static float finalProgress(const Slot& s) {
        if (s.loops < 0 || s.loopMode == TweenLoop::Restart) return 1.0f;
        return (s.loops - 1) % 2 == 1 ? 0.0f : 1.0f;
    }

    // Delivers the end value, then completes. Called with depth > 0.
    void finish(std::uint32_t i) {
        Slot& s = slot(i);
        deliver(s, finalProgress(s));
        if (s.state != State::Live) return;  // the last update stopped or replaced it
        kill(i);  // before the completion, so it may start a new tween under the same key
        // With depth > 0 the kill above only marked the slot Dead, so this std::function still
        // exists while it runs, even if it starts other tweens.
        if (s.onComplete) s.onComplete();
    }

    // Advances one tween by dt: the delay is used up first, then whole cycles are counted, and
    // what remains sets the progress to deliver. A single callback is made however many cycles dt
    // spans.
    void step(std::uint32_t i, float dt) {
        Slot& s = slot(i);
        // Zero, negative and NaN steps do nothing, so a zero-length tween also waits for the first
        // positive step.
        if (!(dt > 0.0f)) return;
        if (s.delayLeft > 0.0f) {
            if (dt < s.delayLeft) {
                s.delayLeft -= dt;
                return;
            }
            // Time beyond the delay counts towards the first cycle: with 0.25 s left and dt = 0.4,
            // the cycle starts 0.15 s in.
            dt -= s.delayLeft;
            s.delayLeft = 0.0f;
        }
        if (s.duration <= 0.0f) {
            finish(i);
            return;
        }
        s.cycleTime += dt;
        if (s.cycleTime >= s.duration) {
            // Example: duration 0.5, cycleTime 0.4 and dt 0.7 give 1.1, which is 2 whole cycles
            // with 0.1 left, so progress is 0.2. With loops = 2 the tween finishes here instead.
            const double cycles = std::floor(static_cast<double>(s.cycleTime) / s.duration);
            // Compared as double, so a very large cycle count is caught here before the int cast
            // below, which only sees values smaller than loops.
            if (s.loops >= 0 && s.cyclesDone + cycles >= s.loops) {
                finish(i);
                return;
            }
            if (s.loops >= 0) s.cyclesDone += static_cast<int>(cycles);
            s.cycleTime = std::fmod(s.cycleTime, s.duration);
            // Only an odd number of completed cycles changes the direction; after 2 cycles in one
            // step it is the same as before.
            if (s.loopMode == TweenLoop::PingPong && std::fmod(cycles, 2.0) == 1.0) s.reversed = !s.reversed;
        }
        const float p = s.cycleTime / s.duration;
        // Comes last because the callback may stop or replace this very tween; nothing may be
        // written to the slot after it.
        deliver(s, s.reversed ? 1.0f - p : p);
    }

    // Shared first half of every start. It corrects settings in place and moves the curve and
    // onComplete out of it, so the caller must not use those afterwards. End points and the update
    // callback are still to be set by the caller.
    std::uint32_t begin(TweenKey key, Kind kind, TweenSettings& settings) {
        // The negated comparison catches NaN as well as negative values; isfinite adds infinity.
        if (!(settings.duration >= 0.0f) || !std::isfinite(settings.duration)) {
            log::warning("Tween '" + std::string(key.name) + "': duration must be a number >= 0; using 0");
            settings.duration = 0.0f;
        }
        if (!(settings.delay >= 0.0f) || !std::isfinite(settings.delay)) {
            log::warning("Tween '" + std::string(key.name) + "': delay must be a number >= 0; using 0");
            settings.delay = 0.0f;
        }
        if (settings.loops == 0 || settings.loops < -1) {
            log::warning("Tween '" + std::string(key.name) + "': loops must be >= 1 or -1 (forever); using 1");
            settings.loops = 1;
        }
        // Has to follow the repairs above: a NaN duration with loops = -1 first becomes 0 and is
        // then caught here.
        if (settings.loops < 0 && settings.duration == 0.0f) {
            log::warning("Tween '" + std::string(key.name) + "': a zero-length tween cannot repeat forever; playing it once");
            settings.loops = 1;
        }

        const std::uint32_t old = lookup(key);
        if (old != UINT32_MAX) kill(old);  // replaced: no completion

        // Outside callbacks this is the slot just freed by the kill above, with a higher
        // generation, so the old id stays stale. Inside a callback the old slot is Dead and
        // another one is taken.
        const std::uint32_t i = allocate();
        Slot& s = slot(i);
        s.state = State::Live;
        s.kind = kind;
        s.paused = false;
        s.reversed = false;
        s.loopMode = settings.loopMode;
        s.time = settings.time;
        s.ease = settings.ease;
        s.stamp = nextStamp++;
        s.owner = key.owner;
        s.name.assign(key.name);
        s.duration = settings.duration;
        s.delayLeft = settings.delay;
        s.cycleTime = 0.0f;
        s.loops = settings.loops;
        s.cyclesDone = 0;
        s.curve = std::move(settings.curve);
        s.onComplete = std::move(settings.onComplete);
        ++liveCount;
        if (!key.anonymous()) byKey.insert_or_assign(StoredKey{key.owner, std::string(key.name)}, i);
        return i;
    }

    TweenId idOf(std::uint32_t i) const { return {i, slot(i).generation}; }

    // Accepts the UINT32_MAX of a failed lookup and reports false for it. Completing works on
    // paused and still delayed tweens too, since finish() looks at neither.
    bool stopIndex(std::uint32_t i, bool complete) {
        if (i == UINT32_MAX) return false;
        if (!complete) {
            kill(i);
            return true;
        }
        // finish() relies on depth > 0 to keep the slot's callbacks alive while they run.
        CallbackScope scope(*this);
        finish(i);
        return true;
    }

    // Applies `fn` to every tween that is live now; tweens started by `fn`'s callbacks are left.
    template <class Fn>
    void forEachLive(Fn&& fn) {
        // Both limits are taken before the first call. A callback may fill a free slot below n,
        // but its stamp is at least newer, so the walk passes over it; slots added beyond n are
        // not reached.
        const std::uint64_t newer = nextStamp;
        const std::uint32_t n = slotCount;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Slot& s = slot(i);
            if (s.state == State::Live && s.stamp < newer) fn(i);
        }
    }
};

// Capacity is rounded up to whole blocks: 100 gives 2 blocks, or 128 slots.
TweenManager::TweenManager(std::size_t capacity) : impl_(std::make_unique<Impl>()) {
    while (impl_->blocks.size() * kBlockSize < capacity) impl_->grow();
    impl_->byKey.reserve(capacity);
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TweenManager::~TweenManager() = default;

// Only stores the tween; the first value reaches onUpdate in a later step, not during this call.
// The slot reference stays valid because blocks never move.
TweenId TweenManager::tweenFloat(TweenKey key, float from, float to, TweenSettings settings,
                                 std::function<void(float)> onUpdate) {
    const std::uint32_t i = impl_->begin(key, Kind::Float, settings);
    Slot& s = impl_->slot(i);
    s.from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
    s.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    s.onFloat = std::move(onUpdate);
    return impl_->idOf(i);
}

TweenId TweenManager::tweenVec3(TweenKey key, const glm::vec3& from, const glm::vec3& to, TweenSettings settings,
                                std::function<void(const glm::vec3&)> onUpdate) {
    const std::uint32_t i = impl_->begin(key, Kind::Vec3, settings);
    Slot& s = impl_->slot(i);
    s.from = glm::vec4(from, 0.0f);
    s.to = glm::vec4(to, 0.0f);
    s.onVec3 = std::move(onUpdate);
    return impl_->idOf(i);
}

TweenId TweenManager::tweenRotation(TweenKey key, const glm::quat& from, const glm::quat& to,
                                    TweenSettings settings, std::function<void(const glm::quat&)> onUpdate) {
    const std::uint32_t i = impl_->begin(key, Kind::Rotation, settings);
    Slot& s = impl_->slot(i);
    s.rotationFrom = from;
    s.rotationTo = to;
    s.onRotation = std::move(onUpdate);
    return impl_->idOf(i);
}

TweenId TweenManager::tweenColour(TweenKey key, const glm::vec4& from, const glm::vec4& to, TweenSettings settings,
                                  std::function<void(const glm::vec4&)> onUpdate) {
    const std::uint32_t i = impl_->begin(key, Kind::Colour, settings);
    Slot& s = impl_->slot(i);
    s.from = from;
    s.to = to;
    s.onColour = std::move(onUpdate);
    return impl_->idOf(i);
}

// Slots are stepped in index order, which is not start order once slots have been reused.
void TweenManager::update(float scaledDt, float unscaledDt) {
    Impl& m = *impl_;
    assert(!m.updating && "TweenManager::update called from a tween callback");
    if (m.updating) return;
    m.updating = true;
    {
        // The inner block closes the scope, and with it releases the dead slots, before updating
        // is cleared.
        Impl::CallbackScope scope(m);
        m.forEachLive([&](std::uint32_t i) {
            Slot& s = m.slot(i);
            // Re-checked: an earlier tween's callback may have stopped or paused this one.
            if (s.state != State::Live || s.paused) return;
            m.step(i, s.time == TweenTime::Scaled ? scaledDt : unscaledDt);
        });
    }
    m.updating = false;
}

// update() skips a paused tween before step(), so its remaining delay and its cycle time both
// stand still until resume().
bool TweenManager::pause(TweenKey key) {
    const std::uint32_t i = impl_->lookup(key);
    if (i == UINT32_MAX) return false;
    impl_->slot(i).paused = true;
    return true;
}
bool TweenManager::pause(TweenId id) {
    const std::uint32_t i = impl_->lookup(id);
    if (i == UINT32_MAX) return false;
    impl_->slot(i).paused = true;
    return true;
}
bool TweenManager::resume(TweenKey key) {
    const std::uint32_t i = impl_->lookup(key);
    if (i == UINT32_MAX) return false;
    impl_->slot(i).paused = false;
    return true;
}
bool TweenManager::resume(TweenId id) {
    const std::uint32_t i = impl_->lookup(id);
    if (i == UINT32_MAX) return false;
    impl_->slot(i).paused = false;
    return true;
}

bool TweenManager::stop(TweenKey key, bool complete) { return impl_->stopIndex(impl_->lookup(key), complete); }
bool TweenManager::stop(TweenId id, bool complete) { return impl_->stopIndex(impl_->lookup(id), complete); }

bool TweenManager::isActive(TweenKey key) const { return impl_->lookup(key) != UINT32_MAX; }
bool TweenManager::isActive(TweenId id) const { return impl_->lookup(id) != UINT32_MAX; }
bool TweenManager::isPaused(TweenKey key) const {
    const std::uint32_t i = impl_->lookup(key);
    return i != UINT32_MAX && impl_->slot(i).paused;
}
TweenId TweenManager::find(TweenKey key) const {
    const std::uint32_t i = impl_->lookup(key);
    // The default id has an index that no lookup accepts, so it can be passed on to stop() or
    // pause() and simply yields false.
    return i == UINT32_MAX ? TweenId{} : impl_->idOf(i);
}

int TweenManager::stopAllOf(std::uint64_t owner, bool complete) {
    Impl& m = *impl_;
    // One scope around the walk gathers the releases into a single pass at the end, instead of a
    // scan of all slots after each completed tween.
    Impl::CallbackScope scope(m);
    int stopped = 0;
    m.forEachLive([&](std::uint32_t i) {
        Slot& s = m.slot(i);
        // With owner 0 this matches named tweens that have no owner and leaves anonymous ones
        // running.
        if (s.state != State::Live || s.owner != owner || s.anonymous()) return;
        m.stopIndex(i, complete);
        ++stopped;
    });
    return stopped;
}

// Unlike stopAllOf(), this reaches anonymous tweens as well. Tweens started by the completions it
// fires are left running.
void TweenManager::stopAll(bool complete) {
    Impl& m = *impl_;
    Impl::CallbackScope scope(m);
    m.forEachLive([&](std::uint32_t i) {
        if (m.slot(i).state == State::Live) m.stopIndex(i, complete);
    });
}

// Affects the tweens live at this moment; one started afterwards runs normally, as no global pause
// flag is kept.
void TweenManager::pauseAll() {
    impl_->forEachLive([&](std::uint32_t i) { impl_->slot(i).paused = true; });
}
void TweenManager::resumeAll() {
    impl_->forEachLive([&](std::uint32_t i) { impl_->slot(i).paused = false; });
}

std::size_t TweenManager::count() const { return impl_->liveCount; }

}  // namespace engine
