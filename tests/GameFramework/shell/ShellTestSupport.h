#pragma once
// A world with the shell's facilities, a fresh persistent data directory and the test content
// (content/ beside this file: scenes zero, one, two and redirect, level-manager templates),
// with the class-wide state of the shell reset around each test.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/World.h"

namespace shelltest {

/// Records the order of GameStart calls of the test scenes' probes.
std::vector<std::string>& startLog();

/// A component with a "GameStart" method; logs its label.
class StartProbe : public engine::Component {
public:
    std::string label;
    void GameStart() { startLog().push_back(label); }
};

/// Counts how often its object was shown.
class EnableCounter : public engine::Component {
public:
    int enables = 0;
    void onEnable() override { ++enables; }
};

/// Stands in for the life component at a checkpoint respawn: "Revive" restores full health.
class ReviveProbe : public engine::Component {
public:
    float health = 100.0f;
    int revives = 0;
    void Revive() {
        health = 100.0f;
        ++revives;
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// One frame of `dt` seconds: input first, then the world.
    void frame(float dt = 1.0f / 60.0f);
    void frames(int n, float dt = 1.0f / 60.0f);
    /// Frames until `seconds` of (unscaled) time have passed.
    void runFor(float seconds, float dt = 1.0f / 60.0f);
    /// Loads a build scene at once (as at start-up).
    bool loadScene(int buildIndex);
    int activeScene() const;
    std::filesystem::path savePath() const { return dataDir / "save.dat"; }
    /// The Int32 under `key` in the save file on disk; -1 when missing or no file.
    int savedInt(const std::string& key) const;

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
};

/// Registers every type the tests name, once.
void registerTestTypes();

}  // namespace shelltest
