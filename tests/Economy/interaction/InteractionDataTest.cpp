// Areas and hand-over spots built from designer data, and the data checks that refuse them.

#include "Economy/Area.h"
#include "Economy/UserInteractionHandler.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Template.h"
#include "tests/Economy/stacks/StacksFixture.h"

using namespace engine;
using stackstest::StacksWorld;

namespace {

class InteractionDataTest : public stackstest::ContentStacksWorld {
protected:
    // The content directory is needed because the case data refers to shipped item files.
    InteractionDataTest() : ContentStacksWorld(HAT_CONTENT_DIR) {}
};

}  // namespace

// A designer must be able to find the mistake from the message, so both the field and the source
// file have to appear in it.
TEST_F(InteractionDataTest, BrokenAreaAndSpotDataIsRefusedWithItsPlace) {
    // The expected text is a fragment of the message; for the unknown kind just the field name is
    // checked.
    struct Case {
        const char* name;
        const char* component;
        const char* expected;
    } cases[] = {
        {"repeated requirement",
         R"({"type": "Area", "itemsRequiredToUnlock": [{"itemDesc": "items/plank.json", "amount": 1},
                                                       {"itemDesc": "items/plank.json", "amount": 2}]})",
         "itemsRequiredToUnlock: expected each item description at most once"},
        {"negative interval", R"({"type": "UserInteractionHandler", "interactionTime": -1})",
         "interactionTime: expected seconds >= 0"},
        {"unknown kind", R"({"type": "UserInteractionHandler", "storageUseType": "Give"})", "storageUseType"},
    };
    for (const Case& c : cases) {
        // Cleared so that the first error belongs to this case.
        log.clear();
        auto tmpl = Template::fromText(std::string(R"({"name": "Spot", "components": [)") + c.component + "]}", "spot.json");
        // Bad data may be refused while the text is read or when the object is built, so both
        // steps run before the errors are checked.
        if (tmpl) world.instantiate(*tmpl);
        // Stops the test here if nothing was reported, since the next lines read the first error.
        ASSERT_FALSE(Errors().empty()) << c.name;
        EXPECT_NE(Errors().front().find(c.expected), std::string::npos) << c.name << ": " << Errors().front();
        EXPECT_NE(Errors().front().find("spot.json"), std::string::npos) << c.name << ": " << Errors().front();
    }
}
