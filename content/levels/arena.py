# What the two bonus arenas share: the pieces of their interfaces (rectangles, canvases,
# labels, panels, texts in the eight languages) and the edits of the level HUD, whose lose
# panel makes room for the run's result.
from parts import settings_hud_edits


def localised(en, es, ru, fr, pt, zh, de, no):
    return {"type": "Localisation", "EnglishText": en, "SpanishText": es, "RussianText": ru, "FrenchText": fr,
            "PortugalText": pt, "ChineseText": zh, "DeutschText": de, "NorwegianText": no, "Language": 1}


# ---------------------------------------------------------------- interface pieces

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def canvas(name, order, children, active=None):
    o = {"name": name, "layer": 5,
         "components": [rect(stretch=True),
                        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                         "sortingOrder": order}],
         "children": children}
    if active is not None:
        o["active"] = active
    return o


def label(name, text, r, size=30, color="#f3e9d2", bold=False, align=None, extra=()):
    t = {"type": "Text", "text": text, "fontSize": size, "color": color}
    if bold:
        t["bold"] = True
    if align:
        t["alignment"] = align
    return {"name": name, "layer": 5, "components": [r, t] + list(extra)}


def panel(name, r, color, children, active=None):
    o = {"name": name, "layer": 5, "components": [r, {"type": "Image", "color": color, "raycastTarget": False}],
         "children": children}
    if active is not None:
        o["active"] = active
    return o


def hud_edits():
    def click(*calls):
        return [{"type": "Button", "onClick": [{"target": "GameManager", "call": c} for c in calls]}]
    def moved(y):
        return [{"type": "RectTransform", "anchoredPosition": [0, y]}]
    return dict({"PauseButton": click("GameManager.Pause"),
                 "PauseMenu/Resume": click("GameManager.Resume"),
                 "PauseMenu/Restart": click("GameManager.Resume", "GameManager.Restart"),
                 "PauseMenu/ToMenu": click("GameManager.ToMenu"),
                 # Room on the lose panel for the run's result (ResultUI, shown with it).
                 "LosePanel": [{"type": "ObjStarter", "Obj": "ResultUI/Result"}],
                 "LosePanel/Heading": moved(210),
                 "LosePanel/Restart": click("GameManager.Restart") + moved(-90),
                 "LosePanel/ToMenu": click("GameManager.ToMenu") + moved(-170)}, **settings_hud_edits())
