/*
 * Checks how typed entries in a template's JSON become the mode objects of a component, and how
 * one of them is selected. The fixture registers a small class family, then build() writes a
 * one-component template around the given entries and instantiates it. Creation calls
 * BuildArchetypeModes, which fills the owner's list and returns the selected mode. Entries of a
 * wrong type are refused earlier, while the template is parsed, so no owner exists then.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/Core/Archetype.h"
#include "GameFramework/EC/Core/ECSettings.h"
#include "GameTypes.h"

using namespace engine;
using GameFramework::Archetype;

namespace {
// The pure virtual Id() makes this base abstract, which the refusal test relies on. `validations`
// counts how often the callback reached an instance.
class Mode : public DataObject {
public:
    virtual int Id() const = 0;
    int validations = 0;
};
class WalkMode : public Mode {
public:
    float speed = 1;
    int Id() const override { return 1; }
};
class SwimMode : public Mode {
public:
    int Id() const override { return 2; }
};
// Registered like the modes but outside their base, so its refusal is about ancestry and not about
// an unknown name.
class Unrelated : public DataObject {};

class ModeOwner : public Component {
public:
    std::vector<Archetype<Mode>> modeEntries;
    int selectedMode = 0;
    std::vector<Mode*> modes;
    Mode* selected = nullptr;
    void onCreate() override {
        // The callback runs for the selected mode only; the others keep a count of 0.
        selected = GameFramework::BuildArchetypeModes(modeEntries, selectedMode, modes, [](Mode& m) { ++m.validations; });
    }
};

struct Archetypes : ::testing::Test {
    World world;
    void SetUp() override {
        auto& r = TypeRegistry::instance();
        RegisterAllTypes(r);
        // The base is registered under "TestMode", not its class name. The derived types name it
        // as their parent, and the error messages quote it.
        r.dataObject<Mode>("TestMode");
        r.dataObject<WalkMode>("WalkMode", "TestMode").field("speed", &WalkMode::speed);
        r.dataObject<SwimMode>("SwimMode", "TestMode");
        r.dataObject<Unrelated>("Unrelated");
        r.component<ModeOwner>("ModeOwner").field("modes", &ModeOwner::modeEntries).field("selectedMode", &ModeOwner::selectedMode);
    }
    // `modes` is a raw JSON array spliced into the text. Returns null when the template is
    // refused; otherwise the owner's onCreate has already run, so its modes can be read without a
    // tick.
    ModeOwner* build(const std::string& modes, int selected) {
        auto tmpl = Template::fromText(R"({"name": "O", "components": [{"type": "ModeOwner", "selectedMode": )" +
                                           std::to_string(selected) + R"(, "modes": )" + modes + "}]}",
                                       "owner.json");
        if (!tmpl) return nullptr;
        return world.instantiate(*tmpl)->getComponent<ModeOwner>();
    }
};
}  // namespace

TEST_F(Archetypes, EntriesBecomeTheOwnersModesWithTheSelectedOneValidatedOnce) {
    ModeOwner* owner = build(R"([{"type": "WalkMode", "speed": 2.5}, {"type": "SwimMode"}])", 1);
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->modes.size(), 2u);
    EXPECT_EQ(owner->modes[0]->Id(), 1);
    EXPECT_FLOAT_EQ(static_cast<WalkMode*>(owner->modes[0])->speed, 2.5f);
    EXPECT_EQ(owner->selected, owner->modes[1]);
    EXPECT_EQ(owner->selected->validations, 1);
    EXPECT_EQ(owner->modes[0], owner->modeEntries[0].Instance()) << "the designer's instance, not a copy";

    ModeOwner* second = build(R"([{"type": "WalkMode"}])", 0);
    EXPECT_NE(second->modes[0], owner->modes[0]) << "owners never share modes";
}

TEST_F(Archetypes, ASelectedIndexAtTheEntryCountSelectsNothing) {
    // Two entries make 0 and 1 the valid indices, so 2 is one past the end. Both modes are still
    // built, but none is selected or validated.
    ModeOwner* owner = build(R"([{"type": "WalkMode"}, {"type": "SwimMode"}])", 2);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->selected, nullptr);
    EXPECT_EQ(owner->modes[0]->validations + owner->modes[1]->validations, 0);
}

TEST_F(Archetypes, ATypeOutsideTheBaseIsRefused) {
    LogCapture log;
    EXPECT_EQ(build(R"([{"type": "Unrelated"}])", 0), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "owner.json: /O:ModeOwner.modes[0]: \"Unrelated\" is not a TestMode"));
    EXPECT_EQ(build(R"([{"type": "TestMode"}])", 0), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "owner.json: /O:ModeOwner.modes[0]: \"TestMode\" is abstract"));
}

TEST_F(Archetypes, TypeOnlyEntriesNameEntityComponentsOnly) {
    struct Holder : Component {
        GameFramework::EC::ECSettings settings;
    };
    TypeRegistry::instance().component<Holder>("SettingsHolder").field("settings", &Holder::settings);
    auto ok = Template::fromText(R"({"name": "S", "components": [{"type": "SettingsHolder",
        "settings": {"defaultEntityComponents": ["FactionComponent"]}}]})", "settings.json");
    ASSERT_TRUE(ok);
    LogCapture log;
    // "Entity" is a registered component but does not derive from EntityComponent. The refusal
    // comes from parsing alone; nothing is instantiated.
    EXPECT_FALSE(Template::fromText(R"({"name": "S", "components": [{"type": "SettingsHolder",
        "settings": {"defaultEntityComponents": ["Entity"]}}]})", "settings.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "settings.json: /S:SettingsHolder.settings.defaultEntityComponents[0]: \"Entity\" is not a EntityComponent"));
}
