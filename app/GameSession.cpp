#include "GameSession.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"
#include "RunRecording.h"

GameSession::GameSession(const RunOptions& options, engine::render::Window* window) : options_(options), window_(window) {
    engine::setContentRoot(options_.contentDir);
    // Before the world exists: its save manager reads the file of the directory set here.
    if (options_.level > 0 && !levelSave_.begin(options_.level)) levelSaveRefused_ = true;
    // A rumble device where there is one (phones, game pads); otherwise plays are logged.
    if (window_) haptics_.openDefaultDevice();
    RegisterAllTypes(engine::TypeRegistry::instance());
    world_ = std::make_unique<engine::World>();
    // The switches are the world's: point its vibrations at the device once it exists.
    GameFramework::GameState::SetHaptics(&haptics_);
    world_->random().setSeed(options_.seed);

    auto& input = world_->getOrAddSystem<engine::input::InputSystem>();
    if (window_) {
        world_->getOrAddSystem<engine::render::RenderSystem>(*window_);
        const glm::ivec2 size = window_->drawableSize();
        input.state().setScreenSize(glm::vec2(size));
        // A desktop pointer plays the one finger a phone would have: the input modes that read
        // touches (tap, swipe) see the left button as touch 0.
        input.sdlSource().setMouseAsTouch(true);
    } else {
        const glm::ivec2 size(options_.width, options_.height);
        // Without a window nothing is ever shown: the frames' draw lists would be built for nobody.
        world_->getOrAddSystem<engine::render::RenderSystem>(size).setDrawsEveryFrame(false);
        input.state().setScreenSize(glm::vec2(size));
    }
    auto& ui = engine::ui::UiSystem::of(*world_);
    world_->getOrAddSystem<engine::render::RenderSystem>().addContributor(ui);
    // A script that cannot be played as written ends the run before its first frame: a run
    // that ignored it would report success for input it never received.
    if (!options_.autopilot.empty() && !input.script().loadFile(options_.autopilot)) {
        engine::log::error("Autopilot " + options_.autopilot + " was refused; the run stops before its first frame.");
        autopilotRefused_ = true;
    }
}

GameSession::~GameSession() {
    finishRecording();  // a run loop that ended without it still leaves its replay
    world_.reset();  // the world's switches, and its pointer to haptics_, go with it
}

bool GameSession::start() {
    if (autopilotRefused_ || levelSaveRefused_) return false;
    if (!world_->scenes().loadBuildList()) return false;
    if (!options_.record.empty()) {
        // Before the first scene: its set-up reads the save file and may write it.
        auto& input = world_->getOrAddSystem<engine::input::InputSystem>();
        auto runStart = captureRunStart(options_, input.state().screenSize());
        if (!runStart) return false;
        input.startRecording(std::move(*runStart), static_cast<std::size_t>(options_.frames));
        recording_ = true;
    }
    if (world_->scenes().loadSceneNow(options_.scene)) return true;
    if (recording_) world_->getOrAddSystem<engine::input::InputSystem>().finishRecording();  // nothing ran: no file
    recording_ = false;
    return false;
}

void GameSession::frame(float seconds) {
    auto& input = world_->getOrAddSystem<engine::input::InputSystem>();
    // Ageing last frame's input comes first: events fed before it would lose their
    // pressed-this-frame and released-this-frame flags, so a click between two frames would
    // never reach a button.
    input.advance(seconds);
    if (window_) window_->pollEvents([&input](const SDL_Event& e) { input.handleEvent(e); });
    {
        engine::World::Scope scope(*world_);  // a pause acts on this world's game manager
        focusPause_.update(input.state());
    }
    world_->tick(seconds);
    haptics_.update(seconds);
}

void GameSession::present() { world_->getOrAddSystem<engine::render::RenderSystem>().present(); }

bool GameSession::screenshot(const std::string& path) {
    return world_->getOrAddSystem<engine::render::RenderSystem>().screenshot(path);
}

bool GameSession::recordingFull() {
    const auto* input = world_->system<engine::input::InputSystem>();
    return recording_ && input && input->recorder() && input->recorder()->full();
}

bool GameSession::finishRecording() {
    if (!recording_) return true;
    recording_ = false;
    return finishRunRecording(*world_, options_);
}

bool GameSession::autopilotFinished() {
    auto* input = world_->system<engine::input::InputSystem>();
    return !input || input->script().finished();
}
