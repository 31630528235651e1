// The hat rules every arena brain shares, as tables: what a worn hat does within and outside
// engagement distance by its depletion type and kind, and the whole tick of a brain that walks
// by intention.

#include <gtest/gtest.h>

#include "Arena/HatBrain.h"

namespace {

using D = HatStaminaDepletionType;
using Walk = HatIntention::Walk;

// Checks the decision rules as plain functions, with no world and no ticking. InRange and
// OutOfRange each answer what to do with the hat in one situation, and Decide combines such
// answers with where to walk for a whole tick. The cases go from the single rules to the combined
// one. In the last test, views are copied and changed step by step, so each expectation depends on
// the fields set above it.
struct InRangeCase {
    D type;
    bool inUse;
    bool movingFreely;
    HatUse expected;
    bool faces;
};

TEST(HatBrain, WithinReachDiscreteHatsStrikeOnceAndContinuousOnesAreHeldOnlyWhileClosingInFreely) {
    // For the discrete types only inUse matters: an idle hat strikes and one in use is let go. For
    // the continuous types only movingFreely matters: (in use, free) still gives Use, and (idle,
    // not free) still gives Release. Turning to the target goes with the discrete types alone.
    const InRangeCase cases[] = {
        {D::DiscreetOnUse, false, true, HatUse::UseAndRelease, true},
        {D::DiscreetOnUse, true, false, HatUse::Release, true},
        {D::DiscreenOnUnUse, false, false, HatUse::UseAndRelease, true},
        {D::DiscreenOnUnUse, true, true, HatUse::Release, true},
        {D::Continuous, false, true, HatUse::Use, false},
        {D::Continuous, true, false, HatUse::Release, false},
        {D::ContinuousOnUse, true, true, HatUse::Use, false},
        {D::ContinuousOnUse, false, false, HatUse::Release, false},
        {D::ContinuousOnUnuse, false, true, HatUse::Use, false},
        {D::ContinuousOnUnuse, true, false, HatUse::Release, false},
    };
    for (const InRangeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(HatBrain::InRange(c.type, c.inUse, c.movingFreely), c.expected);
        EXPECT_EQ(HatBrain::FacesTargetInRange(c.type), c.faces);
    }
}

TEST(HatBrain, OutOfReachOnlyTheDigHatBurrowsAndOnlyTheFlameStops) {
    // Goes over the whole range of hat types, so a newly added one is expected to give Keep until
    // this test says otherwise.
    for (int t = 0; t < kHatTypeCount; ++t) {
        const HatType type = static_cast<HatType>(t);
        SCOPED_TRACE(HatTypeName(type));
        const HatUse expected = type == HatType::DigHat    ? HatUse::Use
                                : type == HatType::FireHat ? HatUse::Release
                                                           : HatUse::Keep;
        EXPECT_EQ(HatBrain::OutOfRange(type), expected);
    }
}

TEST(HatBrain, ATickWalksToAPickupWithoutAHatClosesInOnTheTargetAndStandsToStrikeWithinReach) {
    HatBrainView bare;
    const HatIntention noHat = HatBrain::Decide(bare);
    EXPECT_EQ(noHat.walk, Walk::ToPickup);
    EXPECT_EQ(noHat.use, HatUse::Keep);

    HatBrainView hammer;
    hammer.wearsHat = true;
    hammer.depletionType = D::DiscreetOnUse;
    EXPECT_EQ(HatBrain::Decide(hammer).walk, Walk::Stay) << "nobody to fight";
    EXPECT_EQ(HatBrain::Decide(hammer).use, HatUse::Keep);

    // The same view gains one fact at a time: a target makes it walk, and reach then makes it
    // stand and strike.
    hammer.hasTarget = true;
    EXPECT_EQ(HatBrain::Decide(hammer).walk, Walk::ToTarget);
    EXPECT_EQ(HatBrain::Decide(hammer).use, HatUse::Keep);
    hammer.withinEngagementDistance = true;
    const HatIntention strike = HatBrain::Decide(hammer);
    EXPECT_EQ(strike.walk, Walk::Stay);
    EXPECT_EQ(strike.use, HatUse::UseAndRelease);
    EXPECT_TRUE(strike.faceTarget);

    // The copy already wears a hat, has a target and is within reach, so reach has to be taken
    // back for the walking case.
    HatBrainView dig = hammer;
    dig.hatType = HatType::DigHat;
    dig.depletionType = D::DiscreenOnUnUse;
    dig.withinEngagementDistance = false;
    EXPECT_EQ(HatBrain::Decide(dig).use, HatUse::Use) << "burrows on the way";
    dig.withinEngagementDistance = true;
    // Set because the burrowing began on the way; an idle hat of this depletion type would be
    // asked to strike instead.
    dig.hatInUse = true;
    EXPECT_EQ(HatBrain::Decide(dig).use, HatUse::Release) << "emerges at the target";

    HatBrainView telekinesis = hammer;
    telekinesis.hatType = HatType::TelekinesisHat;
    telekinesis.depletionType = D::ContinuousOnUse;
    // Reach is still set from the hammer view, so this shows that gathering takes precedence over
    // the fight.
    telekinesis.gathering = true;
    const HatIntention gather = HatBrain::Decide(telekinesis);
    EXPECT_EQ(gather.walk, Walk::ToThrowable) << "gathers before it fights, even within reach";
    EXPECT_EQ(gather.use, HatUse::Use) << "absorbing while it walks";
}

}  // namespace
