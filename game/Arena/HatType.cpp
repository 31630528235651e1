/*
 * Turns a HatType into its data spelling through a switch with one case per enumerator.
 */
#include "Arena/HatType.h"

const char* HatTypeName(HatType type) {
    // Without a default case, compilers that warn about unhandled enumerators can point out a
    // newly added hat.
    switch (type) {
        case HatType::HammerHat: return "HammerHat";
        case HatType::FireHat: return "FireHat";
        case HatType::PoisonBottleHat: return "PoisonBottleHat";
        case HatType::TelekinesisHat: return "TelekinesisHat";
        case HatType::BoomerangHat: return "BoomerangHat";
        case HatType::BombsRollHat: return "BombsRollHat";
        case HatType::AirPushHat: return "AirPushHat";
        case HatType::SawsHat: return "SawsHat";
        case HatType::JumpSmashHat: return "JumpSmashHat";
        case HatType::ArrowsHat: return "ArrowsHat";
        case HatType::DigHat: return "DigHat";
        case HatType::AxeThrowHat: return "AxeThrowHat";
    }
    // Reached by a number cast from outside the list, such as 12.
    return "Unknown";
}
