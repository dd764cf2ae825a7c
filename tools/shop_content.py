#!/usr/bin/env python3
"""Writes the shop's content files: the shop window template (content/templates/
w_shop.json), the four shop scenes, and the templates that their repeated parts (an
entry, a jellyfish's panels, a backdrop's card) are instances of. The item tables
below feed all of them, so they are made here; edit this script and run it again
rather than the JSON (`make test` fails when the JSON is not what it writes).

  python3 tools/shop_content.py [CONTENT_DIR]

CONTENT_DIR (default: the repository's content/) must hold scenes/ and templates/;
`make test` writes into a scratch one and checks the committed files against it.
"""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

WHITE = "#f4f1ea"
GOLD = "#ffd54f"
CORAL = "#ff8a65"
SAND = "#f6d7a7"
DEEP = [0.043, 0.239, 0.431, 0.85]
CARD = [0.11, 0.37, 0.56, 0.9]
MUTED = "#4f7fa6"
TURQ = "#5fd3e0"

JELLY = [  # name ja, name en, tint, line ja, line en
    ("ももいろクラゲ", "Pink Bell", "#ff9ec7", "まるい桃色のかさ。", "A round pink bell."),
    ("のっぽクラゲ", "Tall Blue", "#7fc8ff", "背の高い青いかさ。", "A tall blue bell."),
    ("ふんわりクラゲ", "Lavender Saucer", "#c3a6ff", "平たいうす紫のかさ。", "A flat lavender saucer."),
    ("はなびらクラゲ", "Peach Petal", "#ffb38a", "花びらのようなふち。", "A bell with petal edges."),
    ("しまミントクラゲ", "Mint Stripes", "#8ff0c8", "ミント色のしまもよう。", "Mint with soft stripes."),
    ("レモンつぶクラゲ", "Lemon Sparkle", "#ffe27a", "きらきらの粒もよう。", "Lemon with bright specks."),
    ("ひかりクラゲ", "Glow Cyan", "#6ff7ff", "暗い水でほのかに光る。", "Glows softly in dark water."),
    ("つきのわクラゲ", "Moon Rings", "#dbe9ff", "四つの輪が透ける。", "Four rings shine through."),
    ("べにながクラゲ", "Crimson Trail", "#ff6b7d", "長い触手をなびかせる。", "Trails long crimson threads."),
    ("こがねクラゲ", "Golden Fan", "#ffcf5a", "金色のおうぎ形。", "A golden fan of a bell."),
    ("よぞらクラゲ", "Violet Night", "#b67cff", "星のように光る粒。", "Specks that glow like stars."),
    ("にじいろクラゲ", "Rainbow", "#ff8ad8", "ゆっくり色が変わる。", "Its colours slowly change."),
]
POOLS = [
    ("青タイルのプール", "Blue Tile Pool", "#5fa8e0", "はじまりのまるいプール。", "The round pool you began in."),
    ("木のたらい", "Wooden Tub", "#c49a6c", "あたたかい木の香り。", "Warm, honey-coloured wood."),
    ("ガラスの水そう", "Glass Tank", "#bfe9f2", "どこからでもよく見える。", "Clear glass on every side."),
    ("岩のプール", "Rock Pool", "#8d8a84", "ごつごつした海辺の岩。", "Rough rocks by the sea."),
    ("サンゴのプール", "Coral Reef", "#ff8a65", "色とりどりのサンゴ。", "Corals in many colours."),
    ("砂のラグーン", "Sandy Lagoon", "#f6d7a7", "白い砂の浅い入り江。", "A shallow bay of pale sand."),
    ("氷のプール", "Ice Pool", "#d8f4ff", "ひんやり光る氷。", "Cool, glittering ice."),
    ("竹のプール", "Bamboo Pool", "#9fcf6a", "竹でかこんだ静かな池。", "A quiet pond ringed by bamboo."),
    ("大理石のプール", "Marble Pool", "#e6e1da", "なめらかな白い石。", "Smooth pale stone."),
    ("ちょうちんの夜", "Lantern Night", "#ffb347", "ちょうちんが水にゆれる。", "Lanterns glow over the water."),
    ("にじのタイル", "Rainbow Tiles", "#c58cff", "七色のタイル。", "Tiles in seven colours."),
    ("黄金のプール", "Golden Pool", "#ffd54f", "いちばんぜいたくなプール。", "The grandest pool of all."),
]
BACKGROUNDS = [  # name ja, name en, tint, price
    ("夕焼けの空", "Sunset Sky", "#ff9e7a", 3000),
    ("星の夜", "Starry Night", "#3b4f9e", 5000),
    ("春の花", "Spring Blossoms", "#ffc4dc", 8000),
    ("夏の雲", "Summer Clouds", "#9fd8ff", 10000),
    ("秋の森", "Autumn Woods", "#e0a050", 15000),
    ("雪の日", "Snowy Day", "#e8f1f5", 20000),
    ("オーロラ", "Aurora", "#7ff0c0", 30000),
    ("深海", "The Deep", "#1b3f7e", 50000),
    ("虹の橋", "Rainbow Bridge", "#ff8ad8", 100000),
]


# ---- building blocks -------------------------------------------------------------

def node(name, pos=None, comps=None, children=None, active=True, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = [pos[0], pos[1], 0]
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def label(text, font, size, color=WHITE, align=None, group=None):
    c = {"type": "Label", "text": text, "font_size": font, "color": color, "size": list(size)}
    if align:
        c["align"] = align
    if group:
        c["size_group"] = group
    return c


def loc(name, path, ja, en, font=24, size=(300, 40), color=WHITE, pos=None, active=True, ja_group=None):
    """A text in both languages: UISpriteLocalize picks the child. The Japanese names
    of a list share ja_group, so they are drawn at one size."""
    p = f"{path}/{name}"
    return node(name, pos, [{"type": "UISpriteLocalize", "objJPN": p + "/ja", "objENG": p + "/en"}],
                [node("ja", comps=[label(ja, font, size, color, group=ja_group)]),
                 node("en", comps=[label(en, font, size, color)])],
                active=active)


NEXT_JA = "次は「{name}」、{price}ポイント。\nおなかいっぱいのジンベイザメが食べるとポイントがたまります。"
NEXT_EN = "Next: {name}, {price} points.\nA full shark that eats earns points."


def hint_next(name, path, ja, en, kind, items, first, size, pos, font=22, prices=None):
    """A shop's hint that, while nothing for sale is affordable, names the cheapest item."""
    p = f"{path}/{name}"
    def lang(text, names, pattern):
        comp = {"type": "store_tsugi", "kind": kind, "first": first, "last": first + len(items) - 1,
                "names": names, "hint": text, "next": pattern}
        if prices:
            comp["prices"] = prices
        return [label(text, font, size, SAND), comp]
    return node(name, pos, [{"type": "UISpriteLocalize", "objJPN": p + "/ja", "objENG": p + "/en"}], [
        node("ja", comps=lang(ja, [it[0] for it in items], NEXT_JA)),
        node("en", comps=lang(en, [it[1] for it in items], NEXT_EN))])


def button(name, path, pos, size, ja, en, comps, color=CORAL, font=24, active=True, extra=None):
    p = f"{path}/{name}"
    kids = [loc("text", p, ja, en, font, size)] + (extra or [])
    return node(name, pos, [{"type": "Button", "size": list(size), "color": color}] + comps, kids, active=active)


def panel(size, color=DEEP, radius=16):
    return {"type": "Panel", "size": list(size), "color": color, "corner_radius": radius}


def animator():
    return {"type": "Animator", "states": ["open", "close"], "default_state": "open"}


def closing_panel():
    """A panel's animator whose "close" ends with the panel hidden."""
    return [{"type": "Animator", "states": ["open", "close"], "default_state": "open",
             "events": [{"state": "close", "time": 0.5, "call": "hide"}]},
            {"type": "pane_off"}]


def pill(name, path, pos, ja, en, color, text_color=WHITE, active=True):
    p = f"{path}/{name}"
    return node(name, pos, [panel((136, 34), color, 17)], [loc("text", p, ja, en, 22, (136, 34), text_color)],
                active=active)


def coin_price(name, pos, label_name, font=24, active=True, extra=None):
    """A gold coin and a price label beside it."""
    return node(name, pos, None, [
        node("coin", (-40 - font, 0), [{"type": "Image", "size": [font, font], "color": GOLD, "sprite": "coin"}]),
        node(label_name, (12, 0), [label("0", font, (130, font + 8), GOLD)] + (extra or [])),
    ], active=active)


def sound(comp):
    comp.setdefault("open_se", "open_se")
    comp.setdefault("close_se", "close_se")
    return comp


def mark_windows(n):
    """A panel that opens and closes with an animator is a window: it holds the player
    (a veil behind it, the whole screen its own) until it closes."""
    if isinstance(n, dict):
        comps = n.get("components") or []
        if any(c.get("type") == "Animator" for c in comps):
            for c in comps:
                if c.get("type") == "Panel":
                    c["modal"] = True
        for v in n.values():
            mark_windows(v)
    elif isinstance(n, list):
        for v in n:
            mark_windows(v)


def write(rel, data):
    mark_windows(data)
    with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- variants: one template, and each copy as its differences ----------------------
#
# A part that repeats with other numbers and texts (a jellyfish's card and panels) is
# built in full for each copy as before; the first copy becomes a template with its
# paths written from its own root ("./..."), and every copy is written as an instance
# of it with an override of what differs. The loader builds exactly the full form.

OBJECT_KEYS = ("tag", "active", "anchor", "position", "rotation", "scale")
OBJECT_DEFAULTS = {"tag": "", "active": True, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}


def walk_fields(n, fn):
    """fn(component, key) for every field of every component under n."""
    for c in n.get("components") or []:
        for k in list(c):
            if k != "type":
                fn(c, k)
    for ch in n.get("children") or []:
        walk_fields(ch, fn)


def relative(n, path, outside=None):
    """A copy of n (at `path`) with paths inside it written from its root; paths that
    start with one of `outside` are left out (the copies set them)."""
    n = json.loads(json.dumps(n))
    def fix(c, k):
        v = c[k]
        if not isinstance(v, str):
            return
        if v == path:
            c[k] = "."
        elif v.startswith(path + "/"):
            c[k] = "./" + v[len(path) + 1:]
        elif outside and v.startswith(outside):
            del c[k]
    walk_fields(n, fix)
    return n


def template_of(full, path, outside):
    mark_windows(full)
    t = relative(full, path, outside)
    del t["name"]
    return {"object": t}


def instance_of(tname, base_full, base_path, full, path):
    """The instance of `tname` (made from base_full at base_path) that builds `full`."""
    mark_windows(base_full)
    mark_windows(full)
    base = relative(base_full, base_path, outside=("Canvas/", "w_shop/"))
    mine = relative(full, path)
    override = {}

    def object_keys(b, f, changes):
        for k in OBJECT_KEYS:
            bv, fv = b.get(k, OBJECT_DEFAULTS.get(k)), f.get(k, OBJECT_DEFAULTS.get(k))
            assert fv is not None or bv is None, (path, k)
            if bv != fv:
                changes[k] = fv

    def walk(b, m, f, key):
        changes = {}
        if key != ".":
            if b["name"] != f["name"]:
                changes["name"] = f["name"]
            object_keys(b, f, changes)
        bc, mc, fc = b.get("components") or [], m.get("components") or [], f.get("components") or []
        assert [c["type"] for c in bc] == [c["type"] for c in fc], (path, key)
        types = [c["type"] for c in fc]
        for i, (cb, cm, cf) in enumerate(zip(bc, mc, fc)):
            t = cf["type"]
            which = t if types.count(t) == 1 else f"{t}#{types[:i + 1].count(t)}"
            assert all(k in cm for k in cb), (path, key, t)  # an override cannot take a field away
            fields = {k: cf[k] for k in cf if k != "type" and cm[k] != cb.get(k)}
            if fields:
                changes[which] = fields
        if changes:
            override[key] = changes
        bk, mk, fk = b.get("children") or [], m.get("children") or [], f.get("children") or []
        assert len(bk) == len(fk), (path, key)
        for cb, cm, cf in zip(bk, mk, fk):
            walk(cb, cm, cf, cb["name"] if key == "." else f"{key}/{cb['name']}")

    walk(base, mine, full, ".")
    out = {"instance": tname, "name": full["name"]}
    object_keys(base, full, out)
    if override:
        out["override"] = override
    return out


# ---- the shop window ---------------------------------------------------------------

# An item's detail window, between the title row and the buttons at the bottom.
DETAIL_AT = (0, -4)
DETAIL_SIZE = (760, 440)

SHOP_CARD = "shop_card"
SHOP_PICTURE = "shop_picture"


def shop_card(root, kind, i):
    """Entry i of a list: picture, marks, name and price."""
    jelly = kind == "jelly"
    ja, en, tint, _lj, _le = (JELLY if jelly else POOLS)[i]
    letter = "o" if jelly else "p"
    lp = f"{root}/{'obj_t' if jelly else 'obj_p'}"
    dp = f"{lp}/soubi"
    n = i + 1
    x = -425 + (i % 6) * 170
    y = 81 if i < 6 else -129
    cp = f"{lp}/scroll/{letter}{n}"
    entry = {"type": "store_c", "store_o": lp, "kou": f"{dp}/kou", "sou": f"{dp}/sou", "sou2": f"{dp}/sou2",
             "open_se": "open_se"}
    for k in range(1, 13):
        entry[f"oo{k}"] = f"{dp}/oo{k}"
    return node(f"{letter}{n}", (x, y), [{"type": "Button", "size": [156, 196], "color": CARD}, entry], [
        node("pic", (0, 16), [{"type": "Image", "size": [94, 94], "color": tint,
                              "sprite": ("jellyfish_" if jelly else "pool_") + str(n)}]),
        pill(f"mikou{n}", cp, (0, 80), "販売中", "For sale", SAND, "#0b3d6e"),
        pill(f"kou{n}", cp, (0, 80), "購入済み", "Owned", TURQ, "#0b3d6e", active=False),
        pill(f"soubi{n}", cp, (0, 80), "使用中", "In use", CORAL, active=False),
        loc("name", cp, ja, en, 22, (152, 30), WHITE, (0, -42), ja_group=f"{kind}_names"),
        coin_price(f"kakaku{n}", (0, -72), f"o_nedan{n}", 22),
    ])


def shop_picture(root, kind, i):
    """Item i's picture and words in the detail window."""
    jelly = kind == "jelly"
    ja, en, tint, lj, le = (JELLY if jelly else POOLS)[i]
    n = i + 1
    pp = f"{root}/{'obj_t' if jelly else 'obj_p'}/soubi/oo{n}"
    return node(f"oo{n}", None, None, [
        node("card", (-180, 20), [panel((260, 260), CARD, 20)], [
            node("pic", None, [{"type": "Image", "size": [220, 220], "color": tint,
                                "sprite": ("jellyfish_" if jelly else "pool_") + str(n)}])]),
        loc("name", pp, ja, en, 32, (360, 48), GOLD, (150, 150)),
        loc("line", pp, lj, le, 22, (360, 64), WHITE, (150, 96)),
        coin_price(f"kakaku{n}_2", (150, 40), f"o_nedan{n}_2", 32),
    ], active=False)


def shop_list(root, lname, kind, active):
    """One list: the entries, and the detail window with pictures and confirm buttons."""
    jelly = kind == "jelly"
    items = JELLY if jelly else POOLS
    letter = "o" if jelly else "p"
    lp = f"{root}/{lname}"
    dp = f"{lp}/soubi"
    # Every entry and picture is an instance of the first jellyfish's.
    card_base, picture_base = shop_card(root, "jelly", 0), shop_picture(root, "jelly", 0)
    card_path, picture_path = f"{root}/obj_t/scroll/o1", f"{root}/obj_t/soubi/oo1"
    cards = [instance_of(SHOP_CARD, card_base, card_path, shop_card(root, kind, i), f"{lp}/scroll/{letter}{i + 1}")
             for i in range(len(items))]
    pictures = [instance_of(SHOP_PICTURE, picture_base, picture_path, shop_picture(root, kind, i), f"{dp}/oo{i + 1}")
                for i in range(len(items))]
    what = "クラゲ" if jelly else "プール"
    ask = [
        loc("kou", dp, f"この{what}を買いますか？", "Buy this jellyfish?" if jelly else "Buy this pool?",
            24, (380, 40), WHITE, (150, -30)),
        loc("sou", dp, "ジンベイザメといっしょに泳がせますか？" if jelly else "このプールに引っこしますか？",
            "Let it swim with your shark?" if jelly else "Move your shark to this pool?",
            22, (400, 40), WHITE, (150, -30), active=False),
        loc("sou2", dp, "いっしょに泳ぐのをやめますか？" if jelly else "いま使っているプールです。",
            "Stop it swimming with your shark?" if jelly else "Your shark lives here now.",
            22, (400, 40), WHITE, (150, -30), active=False),
    ]
    confirm = "yes_o" if jelly else "yes_p"
    buy_panel = f"{root}/kounyu_o" if jelly else f"{root}/kounyu_p"
    detail = node("soubi", DETAIL_AT, [panel(DETAIL_SIZE, [0.05, 0.26, 0.46, 1.0], 20), animator()], pictures + ask + [
        button(confirm, dp, (60, -155), (180, 64), "はい", "Yes",
               [sound({"type": "n_kounyu", "store_o": lp, "no_coin": f"{root}/coin_w", "kounyu": buy_panel,
                       "oya": dp, "kounyu_se": "kounyu_se"})]),
        button("no_o", dp, (250, -155), (180, 64), "やめる", "Cancel",
               [sound({"type": "n_kounyu", "store_o": lp, "oya": dp})], color=MUTED),
    ], active=False)
    store = {"type": "store_o", "scroll": f"{lp}/scroll", "soubi": dp}
    for n in range(1, 13):
        cp = f"{lp}/scroll/{letter}{n}"
        store[f"o_nedan{n}"] = f"{cp}/kakaku{n}/o_nedan{n}"
        store[f"o_nedan{n}_2"] = f"{dp}/oo{n}/kakaku{n}_2/o_nedan{n}_2"
        store[f"mikou{n}"] = f"{cp}/mikou{n}"
        store[f"kou{n}"] = f"{cp}/kou{n}"
        store[f"soubi{n}"] = f"{cp}/soubi{n}"
        store[f"kakaku{n}"] = f"{cp}/kakaku{n}"
        store[f"kakaku{n}_2"] = f"{dp}/oo{n}/kakaku{n}_2"
    hint = hint_next("hint", f"{lp}/scroll", "クラゲはジンベイザメのそばを泳ぎます" if jelly else "使用中のプールがジンベイザメの家になります",
                     "A jellyfish in use swims beside your shark" if jelly else "The pool in use is your shark's home",
                     kind, items, 1, (620, 56), (-170, -256))
    return node(lname, None, [store], [node("scroll", None, None, cards + [hint]), detail], active=active)


def shop_window():
    r = "w_shop"
    switch = {"type": "store_mc", "obj_t": f"{r}/obj_t", "obj_t2": f"{r}/obj_p", "pool_f_r": f"{r}/pool_f_r",
              "pool_f_l": f"{r}/pool_f_l", "open_se": "open_se"}
    def dialog(name, title_ja, title_en, body_ja, body_en, buttons):
        """Opens over an item's detail window, on the same rectangle, and hides it whole."""
        p = f"{r}/{name}"
        return node(name, DETAIL_AT, [panel(DETAIL_SIZE, [0.07, 0.31, 0.53, 1.0], 20), animator()], [
            loc("title", p, title_ja, title_en, 32, (560, 48), GOLD, (0, 110)),
            loc("body", p, body_ja, body_en, 22, (540, 80), WHITE, (0, 30)),
        ] + [b(p) for b in buttons], active=False)

    def yes_no(yes_name, store_list, yes_ja, yes_en, panel_name):
        return [
            lambda p: button(yes_name, p, (-130, -110), (220, 64), yes_ja, yes_en,
                             [sound({"type": "n_kounyu", "store_o": store_list, "oya": p})]),
            lambda p: button("soubi_no", p, (130, -110), (220, 64), "あとで", "Later",
                             [sound({"type": "n_kounyu", "store_o": store_list, "oya": p})], color=MUTED),
        ]

    points = node("points", (-330, 255), [panel((300, 52), [0.06, 0.29, 0.5, 0.9], 16)], [
        node("coin", (-118, 0), [{"type": "Image", "size": [26, 26], "color": GOLD, "sprite": "coin"}]),
        node("score_label", (20, 0), [label("0", 28, (220, 40), GOLD), {"type": "score_label"}]),
    ])
    children = [
        loc("title", r, "ショップ", "Shop", 36, (300, 56), GOLD, (0, 255)),
        points,
        button("pool_f_r", r, (380, 255), (230, 56), "プールを見る", "See the pools", [switch], font=22),
        button("pool_f_l", r, (380, 255), (230, 56), "クラゲを見る", "See the jellyfish", [switch], font=22,
               active=False),
        button("shop", r, (250, -256), (220, 52), "ほかのお店へ", "More shops",
               [sound({"type": "push_ui"})], color=MUTED, font=22),
        button("retun_store", r, (440, -256), (150, 52), "もどる", "Back", [sound({"type": "push_ui"})], font=22),
        shop_list(r, "obj_t", "jelly", True),
        shop_list(r, "obj_p", "pool", False),
        dialog("coin_w", "ポイントが足りません", "Not enough points",
               "ジンベイザメと遊んでポイントを貯めよう。", "Play with your shark to earn more points.",
               [lambda p: button("no_coin", p, (0, -110), (220, 64), "OK", "OK",
                                 [sound({"type": "n_kounyu", "store_o": f"{r}/obj_t", "oya": p})])]),
        dialog("kounyu_o", "買いました！", "It's yours!",
               "このクラゲをジンベイザメと\nいっしょに泳がせますか？", "Let this jellyfish swim with your shark now?",
               yes_no("soubi_yes", f"{r}/obj_t", "泳がせる", "Yes, now", "kounyu_o")),
        dialog("kounyu_p", "買いました！", "It's yours!",
               "このプールにジンベイザメを引っこしさせますか？", "Move your shark to this pool now?",
               yes_no("seti_yes", f"{r}/obj_p", "引っこす", "Yes, move", "kounyu_p")),
    ]
    # Tall enough to hide the menu page behind it (780x580), short enough to stay clear
    # of the panels' captions at the top and of the banner at the bottom of a 720 screen.
    # The shop is a window of its own, wider than the menu it opens from.
    return {"object": node(r, None, [dict(panel((1100, 594), [0.043, 0.239, 0.431, 0.97], 20), modal=True)], children)}


# ---- the shop scenes ---------------------------------------------------------------

def scene_base(title_ja, title_en, children):
    c = "Canvas"
    points = node("points", (-470, 300), [panel((260, 52), [0.06, 0.29, 0.5, 0.9], 16)], [
        node("coin", (-98, 0), [{"type": "Image", "size": [26, 26], "color": GOLD, "sprite": "coin"}]),
        node("score_label", (20, 0), [label("0", 28, (200, 40), GOLD), {"type": "score_label"}]),
    ])
    return {"objects": [
        node("Main Camera", None, [{"type": "Camera", "fov": 60, "near": 0.3, "far": 1000, "background": "#0b3d6e"},
                                   {"type": "AudioListener"}, {"type": "sound_onoff"}], tag="MainCamera"),
        {"instance": "bgm_player", "name": "bgm"},
        node(c, None, [{"type": "Canvas", "reference_height": 720}], [
            node("background", None, [panel((2560, 1440), "#0f4f86ff", 0)]),
            loc("title", c, title_ja, title_en, 44, (700, 64), GOLD, (0, 300)),
            points,
        ] + children),
    ]}


def back_button(name, path):
    """The way home, top right, clear of the banner at the bottom."""
    return button(name, path, (450, 300), (300, 60), "水そうへ戻る", "Back to the aquarium",
                  [sound({"type": "push_ui"})], color=CORAL, font=22)


def shop_main():
    c = "Canvas"
    doors = [
        ("main_kura", (-360, 20), "クラゲのお店 1", "Jellyfish shop 1", "ピンク・青・むらさき・ピーチ",
         "Pink, blue, lavender, peach", JELLY[0][2]),
        ("main_kura2", (0, 20), "クラゲのお店 2", "Jellyfish shop 2", "ミント・レモン・ひかり・つきのわ",
         "Mint, lemon, glow, moon", JELLY[4][2]),
        ("main_bg", (360, 20), "背景のお店", "Backdrop shop", "かざって楽しむ絵はがき", "Picture cards to collect",
         BACKGROUNDS[0][2]),
    ]
    kids = []
    for i, (name, pos, ja, en, lj, le, tint) in enumerate(doors):
        p = f"{c}/{name}"
        kids.append(node(name, pos, [{"type": "Button", "size": [300, 340], "color": CARD}, sound({"type": "push_ui"})], [
            node("pic", (0, 50), [{"type": "Image", "size": [180, 180], "color": tint, "sprite": f"shopfront_{i + 1}"}]),
            loc("text", p, ja, en, 28, (280, 44), GOLD, (0, -70), ja_group="shop_names"),
            loc("line", p, lj, le, 22, (280, 56), WHITE, (0, -120)),
        ]))
    kids.append(loc("hint", c, "買ったクラゲは水そうのショップで泳がせられます",
                    "Jellyfish you buy here can join your shark from the aquarium's shop", 22, (1000, 36), SAND,
                    (0, -230)))
    kids.append(back_button("s_modori", c))
    return scene_base("ショップの街", "Shop street", kids)


def jelly_panels(c, n):
    """Jellyfish n's item panel, its not-enough and purchase-done panels."""
    ja, en, tint, lj, le = JELLY[n - 1]
    box = [0.07, 0.31, 0.53, 1.0]
    pn = f"k_panel{n}"
    tn = f"k_tarinai{n}"
    dn = f"k_kounyu{n}"
    an = f"k_name_ask{n}"
    en_ = f"k_end{n}"
    inn = f"k_name_in{n}"
    P = lambda x: f"{c}/{x}"
    def dlg(name, kids, size=(640, 380)):
        return node(name, (0, -10), [panel(size, box, 20)] + closing_panel(), kids, active=False)
    item = dlg(pn, [
        node("pic", (-170, 30), [{"type": "Image", "size": [200, 200], "color": tint, "sprite": f"jellyfish_{n}"}]),
        loc("name", P(pn), ja, en, 30, (340, 48), GOLD, (130, 110)),
        loc("line", P(pn), lj, le, 22, (340, 60), WHITE, (130, 55)),
        coin_price("price", (130, 0), f"kakaku{n}n", 30, extra=[{"type": "label_m"}]),
        loc("ask", P(pn), "このクラゲを買いますか？", "Buy this jellyfish?", 24, (340, 40), WHITE, (130, -50)),
        button(f"kura{n}_yn", P(pn), (-120, -140), (220, 64), "買う", "Buy",
               [sound({"type": "push_ui", "k_o_pane": P(pn), "kura_tarinai": P(tn), "kura_kounyu": P(dn),
                       "sumi": P(f"row/kura{n}n")})]),
        button("kura_n", P(pn), (120, -140), (220, 64), "やめる", "Cancel",
               [sound({"type": "push_ui", "k_o_pane": P(pn)})], color=MUTED),
    ])
    short = dlg(tn, [
        loc("title", P(tn), "ポイントが足りません", "Not enough points", 32, (580, 48), GOLD, (0, 110)),
        loc("body", P(tn), "ジンベイザメと遊んでポイントを貯めよう。", "Play with your shark to earn more points.", 22,
            (560, 80), WHITE, (0, 30)),
        button("kura_n", P(tn), (0, -120), (220, 64), "OK", "OK", [sound({"type": "push_ui", "k_o_pane": P(tn)})]),
    ])
    done = dlg(dn, [
        loc("title", P(dn), "買いました！", "It's yours!", 32, (580, 48), GOLD, (0, 110)),
        loc("body", P(dn), "水そうのショップで「使用中」にすると\nいっしょに泳ぎます。",
            "Put it into use in the aquarium's shop and it swims with your shark.", 22, (580, 90), WHITE, (0, 30)),
        button("ok_name", P(dn), (0, -120), (220, 64), "OK", "OK",
               [sound({"type": "push_ui", "k_o_pane": P(dn), "kura_kounyu": P(an)})]),
    ])
    ask = dlg(an, [
        loc("title", P(an), "新しいなかま", "A new friend", 32, (580, 48), GOLD, (0, 110)),
        loc("body", P(an), "ジンベイザメの名前も新しくしますか？", "Give your whale shark a new name too?", 22,
            (560, 80), WHITE, (0, 30)),
        button("kura_name_y", P(an), (-120, -120), (220, 64), "名前を変える", "Rename",
               [sound({"type": "push_ui", "k_o_pane": P(an), "name_in": P(inn)})], font=22),
        button("kura_name_n", P(an), (120, -120), (220, 64), "このままで", "Keep it",
               [sound({"type": "push_ui", "k_o_pane": P(an), "kura_kounyu": P(en_)})], color=MUTED, font=22),
    ])
    end = dlg(en_, [
        loc("title", P(en_), "よかったね！", "Lovely!", 32, (580, 48), GOLD, (0, 90)),
        loc("body", P(en_), "また来てね。", "Come again soon.", 22, (560, 60), WHITE, (0, 20)),
        button("kura_n", P(en_), (0, -110), (220, 64), "とじる", "Close", [sound({"type": "push_ui", "k_o_pane": P(en_)})]),
    ])
    name_in = dlg(inn, [
        loc("title", P(inn), "ジンベイザメの名前", "Your whale shark's name", 30, (580, 48), GOLD, (0, 110)),
        # As the menu's naming page: the stored name to start from, the same limit, and
        # "Save" puts the page away (its c_push2) once the name is stored.
        node("field", (0, 30), [{"type": "TextInput", "size": [460, 60], "character_limit": 16,
                                 "placeholder": "Name"}, {"type": "f_name"}]),
        button("ok_name2", P(inn), (-120, -110), (220, 64), "決める", "Save",
               [sound({"type": "push_ui", "name_input": P(f"{inn}/field"), "c_push2": P(inn)})]),
        button("kura_n", P(inn), (120, -110), (220, 64), "とじる", "Close",
               [sound({"type": "push_ui", "k_o_pane": P(inn)})], color=MUTED),
    ])
    return [item, short, done, ask, end, name_in]


def kura_card(c, i, n):
    ja, en, tint, lj, le = JELLY[n - 1]
    bp = f"{c}/row/kura{n}n"
    return node(f"kura{n}n", (-450 + i * 300, 20),
                [{"type": "Button", "size": [260, 360], "color": CARD},
                 sound({"type": "push_ui", "k1_panel": f"{c}/k_panel{n}"}),
                 {"type": "sumi", "nedan": f"{bp}/price", "sumi_g": f"{bp}/kura{n}_sumi"}], [
        node("pic", (0, 60), [{"type": "Image", "size": [170, 170], "color": tint, "sprite": f"jellyfish_{n}"}]),
        loc("name", bp, ja, en, 24, (250, 40), WHITE, (0, -60), ja_group="jelly_names"),
        node("price", (0, -120), None, [
            node("coin", (-50, 0), [{"type": "Image", "size": [26, 26], "color": GOLD, "sprite": "coin"}]),
            node(f"kakaku{n}n", (16, 0), [label("0", 28, (120, 40), GOLD), {"type": "label_m"}]),
        ]),
        pill(f"kura{n}_sumi", bp, (0, -120), "購入済み", "Owned", TURQ, "#0b3d6e", active=False),
    ])


# A jellyfish shop's card and panels are templates, made from the first jellyfish's.
KURA_CARD = "kura_card"
KURA_PANELS = ["kura_panel", "kura_tarinai", "kura_kounyu", "kura_name_ask", "kura_end", "kura_name_in"]


def kurage_templates():
    c = "Canvas"
    out = {KURA_CARD: template_of(kura_card(c, 0, 1), f"{c}/row/kura1n", f"{c}/")}
    for tname, p in zip(KURA_PANELS, jelly_panels(c, 1)):
        out[tname] = template_of(p, f"{c}/{p['name']}", f"{c}/")
    return out


def shop_kurage(first, title_ja, title_en):
    c = "Canvas"
    row = []
    panels = []
    for i, n in enumerate(range(first, first + 4)):
        row.append(instance_of(KURA_CARD, kura_card(c, 0, 1), f"{c}/row/kura1n", kura_card(c, i, n),
                               f"{c}/row/kura{n}n"))
        for tname, base, p in zip(KURA_PANELS, jelly_panels(c, 1), jelly_panels(c, n)):
            panels.append(instance_of(tname, base, f"{c}/{base['name']}", p, f"{c}/{p['name']}"))
    kids = [node("row", None, None, row),
            hint_next("hint", c, "クラゲをえらんでね", "Choose a jellyfish", "jelly", JELLY[first - 1:first + 3], first,
                      (1000, 66), (0, 236), font=24),
            back_button("s_modori", c)] + panels
    return scene_base(title_ja, title_en, kids)


BG_CARD, BG_PANEL, BG_KOUNYU = "backdrop_card", "backdrop_panel", "backdrop_bought"
BG_BOX = [0.07, 0.31, 0.53, 1.0]


def bg_card(c, i):
    """Backdrop i's card on the shop's wall."""
    ja, en, tint, price = BACKGROUNDS[i]
    n = i + 1
    x = -360 + (i % 3) * 360
    y = 180 - (i // 3) * 165
    bp = f"{c}/cards/bgkou_{n}"
    pn = f"{c}/bg_panel{n}"
    return node(f"bgkou_{n}", (x, y), [
        {"type": "Button", "size": [330, 150], "color": CARD},
        sound({"type": "push_ui", "k1_panel": pn, "kakaku": f"{bp}/bg{n}_kakaku", "kakaku_n": f"{bp}/bg{n}_sumi"})], [
        node("pic", (-100, 0), [{"type": "Image", "size": [116, 112], "color": tint, "sprite": f"backdrop_{n}"}]),
        loc("name", bp, ja, en, 24, (200, 40), WHITE, (55, 30), ja_group="bg_names"),
        node(f"bg{n}_kakaku", (55, -25), None, [
            node("coin", (-64, 0), [{"type": "Image", "size": [24, 24], "color": GOLD, "sprite": "coin"}]),
            node("value", (16, 0), [label(str(price), 26, (130, 36), GOLD)]),
        ]),
        pill(f"bg{n}_sumi", bp, (55, -25), "購入済み", "Owned", TURQ, "#0b3d6e", active=False),
    ])


def bg_panel(c, i):
    """Backdrop i's panel: its picture, price and the buy button."""
    ja, en, tint, price = BACKGROUNDS[i]
    n = i + 1
    bp = f"{c}/cards/bgkou_{n}"
    pn = f"{c}/bg_panel{n}"
    tn = f"{c}/bg_tarinai"
    dn = f"{c}/bg_kounyu{n}"
    return node(f"bg_panel{n}", (0, -10), [panel((640, 380), BG_BOX, 20)] + closing_panel(), [
        node("pic", (-170, 30), [{"type": "Image", "size": [240, 200], "color": tint, "sprite": f"backdrop_{n}"}]),
        loc("name", pn, ja, en, 30, (340, 48), GOLD, (130, 110)),
        loc("line", pn, "飾って楽しむ絵はがきです。水そうの見た目は変わりません。",
            "A picture card to keep. It does not change your aquarium.", 22, (340, 80), WHITE, (130, 40)),
        node("price", (130, -30), None, [
            node("coin", (-70, 0), [{"type": "Image", "size": [28, 28], "color": GOLD, "sprite": "coin"}]),
            node("value", (16, 0), [label(str(price), 30, (140, 40), GOLD)]),
        ]),
        button(f"bg_yes{n}", pn, (-120, -140), (220, 64), "買う", "Buy",
               [sound({"type": "push_ui", "k_o_pane": pn, "k_o_pane2": bp, "kura_tarinai": tn,
                       "kura_kounyu": dn}), {"type": "bg_kounyu_b", "kakaku": price, "syurui": n}]),
        button("retun3", pn, (120, -140), (220, 64), "やめる", "Cancel",
               [sound({"type": "push_ui", "k_o_pane": pn})], color=MUTED),
    ], active=False)


def bg_kounyu(c, i):
    """The notice that backdrop i is bought."""
    n = i + 1
    dn = f"{c}/bg_kounyu{n}"
    return node(f"bg_kounyu{n}", (0, -10), [panel((600, 320), BG_BOX, 20)] + closing_panel(), [
        loc("title", dn, "買いました！", "It's yours!", 32, (560, 48), GOLD, (0, 90)),
        loc("body", dn, "絵はがきのコレクションに入りました。", "It is in your card collection now.", 22,
            (540, 60), WHITE, (0, 20)),
        button("retun3", dn, (0, -100), (220, 64), "OK", "OK", [sound({"type": "push_ui", "k_o_pane": dn})]),
    ], active=False)


# A backdrop's card, panel and notice are templates, made from the first backdrop's.
BG_PARTS = [(BG_CARD, bg_card, lambda c, n: f"{c}/cards/bgkou_{n}"),
            (BG_PANEL, bg_panel, lambda c, n: f"{c}/bg_panel{n}"),
            (BG_KOUNYU, bg_kounyu, lambda c, n: f"{c}/bg_kounyu{n}")]


def bg_templates():
    c = "Canvas"
    return {name: template_of(make(c, 0), path(c, 1), f"{c}/") for name, make, path in BG_PARTS}


def shop_bg():
    c = "Canvas"
    def part(k, i):
        name, make, path = BG_PARTS[k]
        return instance_of(name, make(c, 0), path(c, 1), make(c, i), path(c, i + 1))
    kids = [part(0, i) for i in range(len(BACKGROUNDS))]
    panels = []
    for i in range(len(BACKGROUNDS)):
        panels += [part(1, i), part(2, i)]
    tn = f"{c}/bg_tarinai"
    panels.append(node("bg_tarinai", (0, -10), [panel((600, 320), BG_BOX, 20)] + closing_panel(), [
        loc("title", tn, "ポイントが足りません", "Not enough points", 32, (560, 48), GOLD, (0, 90)),
        loc("body", tn, "ジンベイザメと遊んでポイントを貯めよう。", "Play with your shark to earn more points.", 22,
            (540, 60), WHITE, (0, 20)),
        button("retun3", tn, (0, -100), (220, 64), "OK", "OK", [sound({"type": "push_ui", "k_o_pane": tn})]),
    ], active=False))
    out = [node("cards", None, None, kids),
           hint_next("hint", c, "絵はがきは飾って楽しむだけのものです", "Picture cards are just for collecting", "bg",
                     BACKGROUNDS, 1, (1000, 54), (0, -262), prices=[b[3] for b in BACKGROUNDS]),
           back_button("s_modori_bg", c)] + panels
    return scene_base("背景のお店", "Backdrop shop", out)


def journal_window():
    """The journal window; it names the shop's items in its timeline, so it is made here."""
    w = "w_journal"
    card = [0.11, 0.37, 0.56, 0.9]
    stats = []
    for n, x, ja, en in (("j_days", -435, "いっしょにすごした日", "Days together"),
                         ("j_meals", -145, "ごはんの回数", "Meals"),
                         ("j_longest", 145, "いちばん長いとき", "Longest"),
                         ("j_items", 435, "もっているもの", "Items owned")):
        stats.append(loc(n + "_c", f"{w}/stats", ja, en, 22, (270, 30), WHITE, (x, 22)))
        stats.append(node(n, (x, -14), [label("", 30, (270, 40), SAND)]))
    comps = [panel((1160, 640), [0.043, 0.239, 0.431, 0.94], 20), animator(), {
        "type": "nikki",
        "len_plot": f"{w}/len_plot", "full_plot": f"{w}/full_plot", "strip": f"{w}/photos",
        "moments": f"{w}/moments", "days": f"{w}/stats/j_days", "meals": f"{w}/stats/j_meals",
        "longest": f"{w}/stats/j_longest", "items": f"{w}/stats/j_items",
        "kurage_ja": [j[0] for j in JELLY], "kurage_en": [j[1] for j in JELLY],
        "pool_ja": [p[0] for p in POOLS], "pool_en": [p[1] for p in POOLS]}]
    # Drawn a little high, so the banner at the bottom of the screen never covers its close button.
    return {"object": node(w, (0, 10), comps, [
        loc("j_title", w, "にっき", "Journal", 32, (560, 48), GOLD, (0, 282)),
        node("stats", (0, 218), None, stats),
        node("len_plot", (-290, 30), [panel((540, 300), card, 12)], [
            loc("caption", f"{w}/len_plot", "体長のうつりかわり", "Body length over the days", 22, (500, 30), WHITE,
                (0, 130))]),
        node("full_plot", (290, 30), [panel((540, 300), card, 12)], [
            loc("caption", f"{w}/full_plot", "この3日のおなか（●はごはん）", "Fullness, last three days (dots: meals)",
                22, (500, 30), WHITE, (0, 130))]),
        node("moments", (-290, -193), [label("", 22, (540, 120), WHITE, "top_left")]),
        node("photos", (290, -193), [panel((540, 120), card, 12)]),
        node("journal_close", (0, -282), [{"type": "Button", "size": [220, 56], "color": SAND},
                                          {"type": "nikki_b", "close": True, "open_se": "close_se"}],
             [loc("text", f"{w}/journal_close", "とじる", "Close", 24, (220, 56), "#0b3d6e")]),
    ], active=True)}


def main():
    write("templates/w_journal.json", journal_window())
    write(f"templates/{SHOP_CARD}.json", template_of(shop_card("w_shop", "jelly", 0), "w_shop/obj_t/scroll/o1", "w_shop/"))
    write(f"templates/{SHOP_PICTURE}.json",
          template_of(shop_picture("w_shop", "jelly", 0), "w_shop/obj_t/soubi/oo1", "w_shop/"))
    write("templates/w_shop.json", shop_window())
    write("templates/kounyu_se.json", {"object": node("kounyu_se", None, [
        {"type": "AudioSource", "clip": "coin", "play_on_create": True}])})
    write("scenes/shop_main.json", shop_main())
    for name, doc in kurage_templates().items():
        write(f"templates/{name}.json", doc)
    write("scenes/shop_kurage.json", shop_kurage(1, "クラゲのお店 1", "Jellyfish shop 1"))
    write("scenes/shop_kurage2.json", shop_kurage(5, "クラゲのお店 2", "Jellyfish shop 2"))
    for name, doc in bg_templates().items():
        write(f"templates/{name}.json", doc)
    write("scenes/shop_bg.json", shop_bg())


if __name__ == "__main__":
    main()
