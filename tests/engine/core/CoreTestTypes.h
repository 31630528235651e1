#pragma once
// Small components used by the core tests: they record the hooks they receive.

#include <string>
#include <vector>

#include "engine/core/EventHook.h"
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

    int pokes = 0;
    int lastAmount = 0;
    void Poke() { ++pokes; }
    void AddAmount(int amount) { lastAmount += amount; }
    void Fire() { onPoke.invoke(); }
};

void registerTypes();

}  // namespace coretest
