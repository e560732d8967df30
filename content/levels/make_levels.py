#!/usr/bin/env python3
# Writes the prop templates, the shared one-shot sounds and black-screen controller, the
# collectables and their album (collectables.py, which also gives the hand-written scenes
# their album), Vorgo's walk and step effects (steps.py), every story level (one script per level: shed_and_area.py, ...) and the
# two bonus arenas (bonus_level.py, bonus_level2.py).
# Edit there and run again (python3 content/levels/make_levels.py); the JSON is generated.
import props as P
from common import DOOR_SOUND, PICKUP_SOUND, black_screen_animation, sound_template
from parts import write

import bonus_level
import bonus_level2
import collectables
import dungeon
import escape
import house1_floor
import mine
import house2_floor
import shed_and_area
import steps
import underground

LEVELS = (shed_and_area, house1_floor, house2_floor, dungeon, mine, escape, bonus_level, bonus_level2)

if __name__ == "__main__":
    P.all_props()
    underground.write_props()
    write("anim/black_screen.json", black_screen_animation())
    write(PICKUP_SOUND, sound_template("pickup"))
    write(DOOR_SOUND, sound_template("door_open"))
    write(collectables.SQUEAK, sound_template("squeak"))
    write(collectables.PAPER, sound_template("paper"))
    # The log pile removes its rumble itself, 12 s after it starts.
    write(shed_and_area.LOG_SOUND, {"name": "logs_roll", "components": [
        {"type": "AudioSource", "clip": "logs_roll", "playOnAwake": True, "spatialBlend": 1},
        {"type": "SoundEnder", "SelfSound": True}]})
    steps.write_all()
    collectables.write_all()
    for level in LEVELS:
        level.write_all()
    print("written")
