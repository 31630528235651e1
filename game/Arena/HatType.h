#pragma once
#include <cstdint>

/// The kind of a hat. Every hit a hat causes carries it as the first damage parameter, so the
/// struck fighter can tell what hit it. Values are stored in data and saved tables: never renumber.
enum class HatType : int32_t {
    HammerHat = 0,
    FireHat = 1,
    PoisonBottleHat = 2,
    TelekinesisHat = 3,
    BoomerangHat = 4,
    BombsRollHat = 5,
    AirPushHat = 6,
    SawsHat = 7,
    JumpSmashHat = 8,
    ArrowsHat = 9,
    DigHat = 10,
    AxeThrowHat = 11,
};

inline constexpr int kHatTypeCount = 12;

/// The name as written in data ("HammerHat"); "Unknown" outside the enumeration.
const char* HatTypeName(HatType type);
