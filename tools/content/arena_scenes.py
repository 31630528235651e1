#!/usr/bin/env python3
"""Writes the four arena scenes (content/scenes/arena_1.json .. arena_4.json).

The arenas share their shell (lighting, camera rig, music, menu, pause and end screens, game
manager) and differ in layout: floor size and colours, the edges and obstacles, where the
player starts, the spawn circle, the throwable spots and the crowd. The shell is kept in
arena_1.json; this script takes it from there, so an edit to a shared screen is made once in
arena_1.json and copied to the other arenas by running:

    tools/content/arena_scenes.py

`--check` writes nothing and fails when a scene file differs from what the table gives (a hand
edit that the next run would undo). Everything an arena owns (floor, edges, obstacles, fighters, session, crowd, HUD) is rebuilt
from the layout table below on every run.
"""

import copy
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "content", "scenes")

# Objects of arena_1.json copied unchanged to every arena.
SHELL = ["Lighting", "Main Camera", "Cameras", "CameraManager", "Music", "UI", "DebugKeys", "GameManager"]
# UI canvases rebuilt per arena (the rest of the UI is shell).
ARENA_CANVASES = ["HUD", "GameOver", "LevelComplete", "Funds"]

# Every hat type the level tables name; each has its template in templates/hats/<type>.json.
HATS = ["HammerHat", "FireHat", "AirPushHat", "DigHat", "JumpSmashHat", "ArrowsHat", "BombsRollHat", "AxeThrowHat",
        "BoomerangHat", "SawsHat", "TelekinesisHat", "PoisonBottleHat"]

# Per arena: floor [width, depth] in metres; edges and obstacles as (name, position, size, colour).
LAYOUTS = [
    {
        "file": "arena_1.json", "title": "Training Yard", "clear": "#34405E",
        "floor": [12, 12], "floorColour": "#C9A26B",
        "edges": [("Rail N", [0, 0.2, 6.1], [12.4, 0.4, 0.2], "#8A5A33"),
                  ("Rail S", [0, 0.2, -6.1], [12.4, 0.4, 0.2], "#8A5A33")],
        "obstacles": [("Hay Bale", [-3.5, 0.4, 2.5], [1.4, 0.8, 0.9], "#E3C26A"),
                      ("Crate", [3.5, 0.4, -2.0], [0.9, 0.8, 0.9], "#9C6B3D")],
        "player": [0, 0, -2.5], "spawn": [0, 0, 1.5], "spawnWidth": 6,
        "dummy": [0, 0, 2.0], "tutorialHat": [-1.8, 0, -1.0],
        "throwables": [[-4.5, 0.3, -4.5], [4.5, 0.3, 4.5]],
        "crowd": [[-7.5, 0, 3], [-7.5, 0, 0], [-7.5, 0, -3], [7.5, 0, 3], [7.5, 0, 0], [7.5, 0, -3]],
    },
    {
        "file": "arena_2.json", "title": "Frozen Rink", "clear": "#1E3A5F",
        "floor": [10, 15], "floorColour": "#DDEFFC",
        "edges": [],
        "obstacles": [("Ice Pillar W", [-2.2, 0.9, 0], [1.0, 1.8, 1.0], "#8FD3FF"),
                      ("Ice Pillar E", [2.2, 0.9, 0], [1.0, 1.8, 1.0], "#8FD3FF"),
                      ("Snow Bank", [0, 0.3, 4.8], [3.0, 0.6, 0.8], "#FFFFFF")],
        "player": [0, 0, -5.0], "spawn": [0, 0, 2.5], "spawnWidth": 7,
        "dummy": [0, 0, 3.0],
        "throwables": [[-3.5, 0.3, -5.5], [3.5, 0.3, -5.5], [-3.5, 0.3, 5.5], [3.5, 0.3, 5.5]],
        "crowd": [[-6.5, 0, 5], [-6.5, 0, 0], [-6.5, 0, -5], [6.5, 0, 5], [6.5, 0, 0], [6.5, 0, -5]],
    },
    {
        "file": "arena_3.json", "title": "Grass Island", "clear": "#4A7FB5",
        "floor": [13, 13], "floorColour": "#7CC46A",
        "edges": [("Stone NW", [-5.9, 0.3, 5.9], [1.2, 0.6, 1.2], "#8C8C8C"),
                  ("Stone NE", [5.9, 0.3, 5.9], [1.2, 0.6, 1.2], "#8C8C8C"),
                  ("Stone SW", [-5.9, 0.3, -5.9], [1.2, 0.6, 1.2], "#8C8C8C"),
                  ("Stone SE", [5.9, 0.3, -5.9], [1.2, 0.6, 1.2], "#8C8C8C")],
        "obstacles": [("Rock", [0, 0.6, 0.8], [1.6, 1.2, 1.6], "#6E6259"),
                      ("Log", [-3.6, 0.25, -1.5], [2.4, 0.5, 0.6], "#7A4E2D")],
        "player": [0, 0, -4.0], "spawn": [0, 0, 1.5], "spawnWidth": 9,
        "dummy": [0, 0, 3.5],
        "throwables": [[-4.0, 0.3, 4.0], [4.0, 0.3, 4.0], [4.0, 0.3, -4.0]],
        "crowd": [[-8, 0, 4], [-8, 0, 0], [-8, 0, -4], [8, 0, 4], [8, 0, 0], [8, 0, -4]],
    },
    {
        "file": "arena_4.json", "title": "Lava Cross", "clear": "#3B1A1A",
        "floor": [16, 6], "floorColour": "#4A4A52", "crossArm": [6, 16],
        "edges": [("Brazier NW", [-2.6, 0.5, 2.6], [0.6, 1.0, 0.6], "#FF7A1A"),
                  ("Brazier NE", [2.6, 0.5, 2.6], [0.6, 1.0, 0.6], "#FF7A1A"),
                  ("Brazier SW", [-2.6, 0.5, -2.6], [0.6, 1.0, 0.6], "#FF7A1A"),
                  ("Brazier SE", [2.6, 0.5, -2.6], [0.6, 1.0, 0.6], "#FF7A1A")],
        "obstacles": [("Altar", [0, 0.35, 0], [1.2, 0.7, 1.2], "#2B2B30")],
        "player": [0, 0, -6.0], "spawn": [0, 0, 2.0], "spawnWidth": 5,
        "dummy": [0, 0, 4.0],
        "throwables": [[-6.5, 0.3, 0], [6.5, 0.3, 0]],
        "crowd": [[-7, 0, 6], [-4, 0, 7], [4, 0, 7], [7, 0, 6], [-7, 0, -6], [7, 0, -6]],
    },
]


def box(name, position, size, colour, layer=None, collider=True):
    obj = {"name": name, "position": position, "components": [
        {"type": "MeshRenderer", "shape": "box", "boxSize": size, "material": {"color": colour}, "castShadow": False}]}
    if collider:
        obj["components"].append({"type": "BoxCollider", "size": size})
    if layer:
        obj["layer"] = layer
    return obj


def rect(anchor, position, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def full_rect():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(value, size, colour="#FFFFFF", bold=True):
    return {"type": "UiText", "text": value, "fontSize": size, "bold": bold, "color": colour, "raycastTarget": False}


def floor_objects(layout):
    # The floor's names are scene contract: a poison bottle breaks into a puddle only on an object
    # named "Arena" or "Stage" (walls, obstacles and fighters leave none).
    w, d = layout["floor"]
    objects = [box("Arena", [0, -0.5, 0], [w, 1, d], layout["floorColour"], layer="Floor")]
    if "crossArm" in layout:
        aw, ad = layout["crossArm"]
        objects.append(box("Stage", [0, -0.5, 0], [aw, 1, ad], layout["floorColour"], layer="Floor"))
        objects.append(box("Lava", [0, -3, 0], [40, 0.2, 40], "#FF4D00", collider=False))
    else:
        objects.append(box("Water", [0, -3, 0], [40, 0.2, 40], "#2F6FA8", collider=False))
    for name, pos, size, colour in layout["edges"] + layout["obstacles"]:
        objects.append(box(name, pos, size, colour))
    return objects


def player(layout):
    return {
        "name": "Player", "tag": "Player", "layer": "Fighter", "template": "templates/fighter.json",
        "position": layout["player"],
        "set": {
            "FactionComponent": {"factionIdx": 0},
            "FightingComponent1": {"autoEvaluateTargets": False, "autoControlMovement": False,
                                   "turnTowardsEnemy": False, "canAttackWhileNotFighting": True,
                                   "performAttacksOnAllTargets": True,
                                   "useTriggerEntitiesInsteadOfTargets": True,
                                   "canAttackWithoutTargets": True},
        },
        "components": [
            {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [
                # 0: the stick steers the fighter.
                {"type": "DraggingInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
                 "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"]},
                # 1: a tap (a press that ends without travelling) uses the hat once.
                {"type": "TapInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
                 "connectedInputEvents": ["EndInput"],
                 "onTap": [{"target": ".", "component": "PropComponent", "method": "UseProp"},
                           {"target": ".", "component": "PropComponent", "method": "UnuseProp"}]},
            ]},
            {"type": "HatPlayerController", "rb": ".", "targetCollider": ".", "lifeComponent": ".",
             "inputTranslationComponent": ".", "serializeFunds": True, "playerNameField": "/UI/Menu/NameField"},
        ],
        "children": [
            {"name": "Ring", "position": [0, 0.01, 0], "components": [
                {"type": "MeshRenderer", "shape": "cylinder", "radius": 0.55, "height": 0.02,
                 "material": {"color": "#33E0FF"}, "castShadow": False}]},
            {"name": "Label", "components": [
                {"type": "Canvas", "sortOrder": -10, "scaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "followOrientation": True}],
             "children": [{"name": "Name", "components": [
                 {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0], "sizeDelta": [420, 70]},
                 text("You", 44, "#33E0FF"),
                 {"type": "ScreenAnchor", "worldOffset": [0, 2.3, 0]}]}]},
        ],
    }


def session(layout):
    spawn = layout["spawn"]
    return {
        "name": "Session",
        "components": [
            {"type": "SessionManager",
             "enemyNames": ["BonkBot", "xX_Hatter_Xx", "CapnCrunch", "Beanie99"],
             "enemyMaterials": [{"color": "#E74C3C"}, {"color": "#9B59B6"}, {"color": "#F39C12"},
                                {"color": "#1ABC9C"}],
             "defeatedEnemyCountText": "/UI/HUD/Defeated/Count",
             "unlockableImgeImageDataList": unlock_pictures(),
             "hatPrefabs": [{"hatType": h, "hatPrefab": "templates/hats/%s.json" % h} for h in HATS],
             # A win: the unlock screen takes the level's progress, then shows in place of the HUD.
             "onGameEnd": [{"target": "/UI/LevelComplete/Unlock", "component": "ItemUnlockCanvas",
                            "method": "TakeSessionProgress"},
                           {"target": "/UI", "component": "UIManager", "method": "LevelCompleted"}]},
        ],
        "children": [
            {"name": "Spawner", "position": spawn, "components": [
                {"type": "SessionSpawner", "enemyPrefab": "templates/opponent.json",
                 "pickupPrefab": "templates/pickup.json", "minPickupInLevel": 3,
                 "spawnCircle": "/Session/Spawner/SpawnCircle", "dummyReference": "/Dummy"}],
             "children": [
                 {"name": "SpawnCircle", "components": [{"type": "CircleMarker", "width": layout["spawnWidth"]}]}]},
            {"name": "Throwables", "components": [
                {"type": "ThrowableSpawner", "throwablePrefab": "templates/throwable.json",
                 "throwableSpawnLocations": ["/Session/Throwables/Spot %d" % i
                                             for i in range(len(layout["throwables"]))]}],
             "children": [{"name": "Spot %d" % i, "position": p} for i, p in enumerate(layout["throwables"])]},
        ] + practice_hat(layout),
    }


def practice_hat(layout):
    """The practice yard's hammer beside the player, put back 1.5 s after each pick, so the first
    level never runs out of hats. The other arenas offer only the level's own hats."""
    if "tutorialHat" not in layout:
        return []
    return [
        {"name": "Practice Hat", "position": layout["tutorialHat"], "template": "templates/practice_pickup.json"},
        {"name": "Practice Hat Replenisher", "components": [
            {"type": "TutorialHatReplenisher", "tutorialHatPickupPrefab": "templates/practice_pickup.json",
             "currentHatPickup": "/Session/Practice Hat"}]},
    ]


def dummy(layout):
    # The session ignores the dummy's death; knocking it over ends a practice level as a won
    # match ends (the session's end hook then shows the unlock screen and its next button).
    won = [{"target": "/Session", "component": "SessionManager", "method": "EndPracticeMatch"}]
    return {"name": "Dummy", "template": "templates/dummy.json", "position": layout["dummy"],
            "rotation": [0, 180, 0], "active": False, "set": {"LifeComponent": {"onDeath": won}}}


def crowd(layout):
    members = []
    for i, p in enumerate(layout["crowd"]):
        yaw = 90 if p[0] < 0 else -90
        members.append({"name": "Spectator %d" % i, "template": "templates/spectator.json",
                        "position": p, "rotation": [0, yaw, 0]})
    return {"name": "Crowd", "children": members}


def hud():
    attack = {"name": "AttackButton", "components": [
        rect((1, 0), (-200, 260), (300, 300)),
        {"type": "UiImage", "color": "#FF5A4ECC", "cornerRadius": 150},
        # Any finger holds it, so one thumb can steer while the other swings.
        {"type": "HoldButton",
         "onPress": [{"target": "/Player", "component": "PropComponent", "method": "UseProp"}],
         "onRelease": [{"target": "/Player", "component": "PropComponent", "method": "UnuseProp"}]}],
        "children": [{"name": "Label", "components": [rect((0.5, 0.5), (0, 0), (300, 300)), text("HIT", 90)]}]}
    stick = {"name": "Stick", "components": [rect((0, 0), (0, 0), (260, 260)),
                                             {"type": "VirtualStickView", "knob": "Knob"}],
             "children": [
                 {"name": "Base", "components": [full_rect(), {"type": "UiImage", "color": "#FFFFFF40",
                                                              "cornerRadius": 130, "raycastTarget": False}]},
                 {"name": "Knob", "components": [rect((0.5, 0.5), (0, 0), (120, 120)),
                                                 {"type": "UiImage", "color": "#FFFFFFB0", "cornerRadius": 60,
                                                  "raycastTarget": False}]}]}
    return {"name": "HUD", "components": [full_rect(), {"type": "HUDCanvas", "uIManager": "/UI"}], "children": [
        {"name": "Defeated", "components": [rect((0, 1), (30, -330), (280, 200), pivot=(0, 1)),
                                            {"type": "UiImage", "color": "#00000050", "cornerRadius": 30,
                                             "raycastTarget": False}], "children": [
            {"name": "Caption", "components": [rect((0, 1), (0, 0), (280, 70), pivot=(0, 1)), text("DEFEATED", 46, "#FFE8A3")]},
            {"name": "Count", "components": [rect((0, 1), (0, -70), (280, 130), pivot=(0, 1)), text("0", 110)]}]},
        {"name": "Stamina", "template": "templates/ui/stamina_gauge.json"},
        {"name": "Hint", "components": [rect((0, 0), (370, 70), (640, 90)),
                                        text("Drag to move - tap or HIT to swing", 44, "#FFFFFFC0", bold=False)]},
        {"name": "Markers", "components": [full_rect(), {"type": "EnemyDrawer",
                                                         "enemyMarkerPrefab": "templates/marker.json"}]},
        stick,
        attack,
    ]}


def funds():
    return {"name": "Funds", "template": "templates/ui/funds_canvas.json"}


def landscape_at(y):
    """Where a centred element sits on a landscape screen (its portrait size is kept)."""
    return {"type": "UiLandscapeRect", "anchorMin": [0.5, y], "anchorMax": [0.5, y]}


def game_over():
    return {"name": "GameOver", "components": [
        full_rect(), {"type": "GameOverCanvas", "uIManager": "/UI"},
        {"type": "AudioSource", "mixerGroup": "SFX"},
        {"type": "ScreenSound", "clip": {"generate": "tone", "name": "defeat", "waveform": "Triangle", "frequency": 440,
                                         "endFrequency": 180, "duration": 0.6, "amplitude": 0.5}}], "children": [
        {"name": "Backdrop", "components": [full_rect(), {"type": "UiImage", "color": "#000000B0"}]},
        {"name": "Heading", "components": [rect((0.5, 0.66), (0, 0), (1000, 200)), landscape_at(0.74),
                                           text("KNOCKED OUT", 120, "#FF8A80")]},
        {"name": "Reward", "components": [rect((0.5, 0.55), (0, 0), (1000, 110)), landscape_at(0.57),
                                          text("+50 coins", 70, "#FFD54F")]},
        {"name": "RetryButton", "components": [
            rect((0.5, 0.35), (0, 0), (700, 220)), landscape_at(0.3),
            {"type": "UiImage", "color": "#F2A93B", "cornerRadius": 36},
            {"type": "UiButton", "onClick": [{"target": "/UI/GameOver", "component": "GameOverCanvas",
                                              "method": "OnRetryButtonPressed"}]}],
         "children": [{"name": "Label", "components": [rect((0.5, 0.5), (0, 0), (700, 220)), text("Retry", 80, "#1B1B2F")]}]},
    ]}


def level_complete():
    """The win screen: the unlock picture fills from the level's start to its target fraction, then
    its button (interactable once the fill is done) loads the next level."""
    return {"name": "LevelComplete", "components": [full_rect(), {"type": "LevelCompleteCanvas", "uIManager": "/UI"}],
            "children": [{"name": "Unlock", "template": "templates/ui/unlock_canvas.json"}]}


# The item each level's unlock screen fills towards: the next item a level completes, by colour.
UNLOCK_ITEMS = [(1, "#E74C3C"), (4, "#2ECC71"), (6, "#95A5A6"), (8, "#1ABC9C"), (10, "#9B59B6"), (13, "#FF8FC7"),
                (15, "#F39C12"), (17, "#2C3E50"), (20, "#8D6E63"), (22, "#D7B98E"), (24, "#7D8C3C")]


def unlock_pictures():
    pictures = []
    for level in range(25):
        colour = next(c for last, c in UNLOCK_ITEMS if level <= last)
        pictures.append({"imageBGCover": {"color": "#FFFFFF30"}, "image": {"color": colour}})
    return pictures


def arena_ui(shell_ui, layout):
    ui = copy.deepcopy(shell_ui)
    for canvas in ui["children"]:
        if canvas["name"] == "Menu":
            for child in canvas["children"]:
                if child["name"] == "Subtitle":
                    next(c for c in child["components"] if c["type"] == "UiText")["text"] = layout["title"]
            # After the tap-to-start area, so their presses do not start the match: the player's
            # name below the fighter, and the skin shop's button at the bottom.
            canvas["children"] = [c for c in canvas["children"] if c["name"] not in ("NameField", "Shop")]
            canvas["children"].append({"name": "NameField", "template": "templates/ui/name_field.json",
                                       "set": {"UiRect": {"anchoredPosition": [0, -380]}}})
            canvas["children"].append({"name": "Shop", "template": "templates/ui/shop_canvas.json"})
    kept = [c for c in ui["children"] if c["name"] not in ARENA_CANVASES]
    by_name = {c["name"]: c for c in kept}
    order = ["Menu", "LevelNumber", "HUD", "Funds", "Debug", "LevelComplete", "GameOver", "Pause"]
    built = {"HUD": hud(), "GameOver": game_over(), "LevelComplete": level_complete(), "Funds": funds()}
    ui["children"] = [built.get(n) or by_name[n] for n in order if n in built or n in by_name]
    # The funds sit top left in their screen, so the pause button moves to the top right.
    for canvas in ui["children"]:
        if canvas["name"] == "Debug":
            for child in canvas["children"]:
                if child["name"] == "PauseButton":
                    child["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1],
                                                   "anchoredPosition": [-130, -130]})
    for c in ui["components"]:
        if c["type"] == "UIManager":
            names = [e["canvasName"] for e in c["allUICanvases"]]
            if "Funds" not in names:
                c["allUICanvases"].append({"canvasName": "Funds", "canvas": "/UI/Funds", "shouldUseForRecording": True})
            c["needsFunds"] = True
    return ui


# A fighter's perception volume only looks for other fighters: its layer meets no other, so the
# physics step never tests a 3 m sphere against the floor, the walls, crates and projectiles.
PERCEPTION_IGNORES = ["Default", "Floor", "Projectile", "Throwable", "Perception"]


def physics_settings():
    return {"name": "Physics", "components": [
        {"type": "PhysicsSettings", "ignoredLayerPairs": [["Perception", other] for other in PERCEPTION_IGNORES]}]}


def build(layout, shell):
    objects = []
    for name in SHELL:
        obj = copy.deepcopy(shell[name])
        if name == "UI":
            obj = arena_ui(obj, layout)
        if name == "Main Camera":
            for c in obj["components"]:
                if c["type"] == "CameraComponent":
                    c["clearColor"] = layout["clear"]
        if name == "Cameras":
            obj["children"][1]["components"][0]["lookAt"] = "/Arena"
        objects.append(obj)
    objects[1:1] = floor_objects(layout)
    # First, so the layer rules hold before the first body of the scene is made.
    objects.insert(0, physics_settings())
    objects.append({"name": "InputManager", "tag": "InputManager", "components": [
        {"type": "InputManager", "inputModeArchetypes": [
            # The stick reads the pointer wherever it is; over the HIT button it only pauses.
            {"type": "Dragging"},
            # Taps are strokes released short of a swipe; those on a button belong to the button.
            {"type": "Swiping", "uiHandleMode": "IgnoreIfOverUI"}]}]})
    objects.append(player(layout))
    objects.append(dummy(layout))
    objects.append(crowd(layout))
    # Creation runs in scene order: the game manager finds the UI and the player by their tags
    # when it is created, and the session asks the level manager it brings for the level.
    game_manager = next(o for o in objects if o["name"] == "GameManager")
    objects.remove(game_manager)
    objects.append(game_manager)
    objects.append(session(layout))
    return {"objects": objects}


def main():
    check = "--check" in sys.argv[1:]
    with open(os.path.join(SCENES, "arena_1.json")) as f:
        base = json.load(f)
    shell = {o["name"]: o for o in base["objects"] if o["name"] in SHELL}
    missing = [n for n in SHELL if n not in shell]
    if missing:
        sys.exit("arena_1.json lacks the shell objects %s" % ", ".join(missing))
    stale = []
    for layout in LAYOUTS:
        text = json.dumps(build(layout, shell), indent=1) + "\n"
        path = os.path.join(SCENES, layout["file"])
        if check:
            with open(path) as f:
                if f.read() != text:
                    stale.append(layout["file"])
            continue
        with open(path, "w") as f:
            f.write(text)
        print("wrote content/scenes/%s (%s)" % (layout["file"], layout["title"]))
    if stale:
        sys.exit("content/scenes/%s differ from tools/content/arena_scenes.py; edit the table or arena_1's shell "
                 "and run the script" % ", ".join(stale))


if __name__ == "__main__":
    main()
