/*
 * Registers the core tests' components, record and data object with the engine's type registry
 * under the names that data uses, and holds the journal and the read counter. Both of those are
 * function-local statics, so they exist once per process and keep their content from one test to
 * the next; a test that compares them has to clear them or note their state first.
 */
#include "CoreTestTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace coretest {

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> j;
    return j;
}

int& ReadCount::reads() {
    static int n = 0;
    return n;
}

// Counts before it reads, so an attempt that fails is counted as well.
bool readField(const nlohmann::json& j, ReadCount& value, engine::LoadContext& ctx) {
    ++ReadCount::reads();
    return engine::readField(j, value.value, ctx);
}

void registerTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.record<ProbeRange>("ProbeRange").field("low", &ProbeRange::low).field("high", &ProbeRange::high);
    r.dataObject<ProbeMode>("ProbeMode").field("level", &ProbeMode::level).field("onPick", &ProbeMode::onPick);
    r.component<Recorder>("Recorder").field("label", &Recorder::label);
    // Poke is bound under two names, "Poke" and "GameStart", and either one raises the same
    // counter. The members pokes, lastAmount, lastTitle and lastNamed are not registered, as they
    // hold results for tests to read.
    r.component<Probe>("Probe")
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("title", &Probe::title)
        .field("flag", &Probe::flag)
        .field("offset", &Probe::offset)
        .field("numbers", &Probe::numbers)
        .field("other", &Probe::other)
        .field("otherProbe", &Probe::otherProbe)
        .field("onPoke", &Probe::onPoke)
        .field("spawn", &Probe::spawn)
        .field("tally", &Probe::tally)
        .field("range", &Probe::range)
        .field("mode", &Probe::mode)
        .method("Poke", &Probe::Poke)
        .method("AddAmount", &Probe::AddAmount)
        .method("Retitle", &Probe::Retitle)
        .method("GameStart", &Probe::Poke)
        .method("Name", &Probe::Name)
        .queryFn("Count", engine::HookArgumentKind::Int, [](Probe& p) { return engine::HookArgument{p.Count()}; })
        .queryFn("Other", engine::HookArgumentKind::Object, [](Probe& p) {
            engine::SceneObject* o = p.Other();
            // The object is handed on by its id, and a null object becomes an empty argument, so
            // id() is not called on null.
            return o ? engine::HookArgument{o->id()} : engine::HookArgument{};
        });
    // Adds 10 where Probe's own binding adds 1, so the value of pokes after one call tells which
    // of the two bindings ran.
    r.component<LoudProbe>("LoudProbe", "Probe").methodFn("Poke", engine::HookArgumentKind::None,
                                                          [](LoudProbe& p, const engine::HookArgument&) { p.pokes += 10; });
}

}  // namespace coretest
