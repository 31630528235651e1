#pragma once
// The joints of the shipped fighter (content/templates/fighter.json) without its meshes, as
// template text for tests and benchmarks of the humanoid IK, and the animator's "humanoidBones"
// entry that maps them. Shoulders 0.33 m either side of the spine with 0.3 m upper arms and
// forearms; hips 0.13 m either side with 0.42 m thighs and 0.33 m shins down to the ankles.

namespace rigtext {

/// The value of an Animator's "humanoidBones" field for the rig below.
inline constexpr const char* kHumanoidBones = R"([
    {"bone": "Hips", "path": "Body"}, {"bone": "Head", "path": "Body/Head"},
    {"bone": "LeftUpperArm", "path": "Body/ArmL"}, {"bone": "LeftLowerArm", "path": "Body/ArmL/ForearmL"},
    {"bone": "LeftHand", "path": "Body/ArmL/ForearmL/HandL"},
    {"bone": "RightUpperArm", "path": "Body/ArmR"}, {"bone": "RightLowerArm", "path": "Body/ArmR/ForearmR"},
    {"bone": "RightHand", "path": "Body/ArmR/ForearmR/HandR"},
    {"bone": "LeftUpperLeg", "path": "Body/LegL"}, {"bone": "LeftLowerLeg", "path": "Body/LegL/ShinL"},
    {"bone": "LeftFoot", "path": "Body/LegL/ShinL/FootL"},
    {"bone": "RightUpperLeg", "path": "Body/LegR"}, {"bone": "RightLowerLeg", "path": "Body/LegR/ShinR"},
    {"bone": "RightFoot", "path": "Body/LegR/ShinR/FootR"}])";

/// The value of a template's "children" field: the rig under its root.
inline constexpr const char* kRigChildren = R"([{"name": "Body", "position": [0, 0.9, 0], "children": [
     {"name": "Head", "position": [0, 0.72, 0]},
     {"name": "ArmL", "position": [-0.33, 0.55, 0], "children": [{"name": "ForearmL", "position": [0, -0.3, 0],
        "children": [{"name": "HandL", "position": [0, -0.3, 0]}]}]},
     {"name": "ArmR", "position": [0.33, 0.55, 0], "children": [{"name": "ForearmR", "position": [0, -0.3, 0],
        "children": [{"name": "HandR", "position": [0, -0.3, 0]}]}]},
     {"name": "LegL", "position": [-0.13, 0, 0], "children": [{"name": "ShinL", "position": [0, -0.42, 0],
        "children": [{"name": "FootL", "position": [0, -0.33, 0]}]}]},
     {"name": "LegR", "position": [0.13, 0, 0], "children": [{"name": "ShinR", "position": [0, -0.42, 0],
        "children": [{"name": "FootR", "position": [0, -0.33, 0]}]}]}]}])";

}  // namespace rigtext
