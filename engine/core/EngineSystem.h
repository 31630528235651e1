#pragma once
namespace engine {

/// A facility the world drives every frame (physics, animation, tweens, audio, rendering).
/// Systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// First thing in a tick, before scene loading and every component hook (unscaledDt = the
    /// frame time the tick was given). Input is complete here: what components read this frame.
    virtual void beforeFrame(float /*unscaledDt*/) {}
    /// After the components' onPhysicsStep, once per fixed step (dt = the fixed step).
    virtual void physicsStep(float /*dt*/) {}
    /// After the components' onFrame and the frame's routines (dt = scaled frame time).
    virtual void frame(float /*dt*/, float /*unscaledDt*/) {}
    /// After every component's onAfterFrame: the place to render.
    virtual void afterFrame(float /*dt*/) {}
};

}  // namespace engine
