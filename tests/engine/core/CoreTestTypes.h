#pragma once
// Small components used by the core tests: they record the hooks they receive.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

namespace coretest {

/// Every hook appends "<name>.<hook>" to the shared journal.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& journal();
    std::string label = "r";
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onAfterFrame() override { note("afterFrame"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
};

/// A value whose reader counts how often data is read into one.
struct ReadCount {
    int value = 0;
    static int& reads();
};
bool readField(const nlohmann::json& j, ReadCount& value, engine::LoadContext& ctx);

/// A record the loader fills in field by field: what data leaves out keeps its value.
struct ProbeRange {
    float low = 1.0f;
    float high = 2.0f;
};

/// A data object holding a hook (the loader defers the hook's target into it).
class ProbeMode : public engine::DataObject {
public:
    int level = 0;
    engine::EventHook<> onPick;
};

/// Fields of every kind the data loader reads, and methods callable from data.
class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    std::string title;
    bool flag = false;
    glm::vec3 offset{0};
    std::vector<int> numbers;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> otherProbe;
    engine::EventHook<> onPoke;
    std::shared_ptr<const engine::Template> spawn;
    ReadCount tally;
    ProbeRange range{3.0f, 4.0f};  // not the record's own defaults
    std::unique_ptr<ProbeMode> mode;

    int pokes = 0;
    int lastAmount = 0;
    void Poke() { ++pokes; }
    void AddAmount(int amount) { lastAmount += amount; }
    std::string lastTitle;
    void Retitle(const std::string& text) { lastTitle = text; }
    void Fire() { onPoke.invoke(); }
    /// Answers for "resultOf" arguments: the count, and the object `other` refers to.
    int Count() const { return count; }
    engine::SceneObject* Other() const { return other.get(); }
    engine::SceneObject* lastNamed = nullptr;
    void Name(engine::SceneObject* o) { lastNamed = o; }
};

/// A Probe whose "Poke" is bound on its own (as a subclass overriding a method would).
class LoudProbe : public Probe {};

void registerTypes();

}  // namespace coretest
