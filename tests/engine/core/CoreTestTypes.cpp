#include "CoreTestTypes.h"

#include "engine/core/TypeRegistry.h"

namespace coretest {

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> j;
    return j;
}

void registerTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.component<Recorder>("Recorder").field("label", &Recorder::label);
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
        .method("Poke", &Probe::Poke)
        .method("AddAmount", &Probe::AddAmount)
        .method("GameStart", &Probe::Poke);
}

}  // namespace coretest
