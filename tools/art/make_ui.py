"""Interface pictures: the in-game icons, the option gear buttons, the
on-screen pad arrows and the life heart.

Icons that the game tints (quit, resume, highlight ring) are drawn in white
and light greys over the dark outline, so the tint gives them their colour."""

import math
from svgart import Sheet, OUTLINE, f, star, gear_path, circle_path, star_points

W, G1, G2 = "#ffffff", "#c0cbdc", "#8b9bb4"


def round_button(cx, cy, r, sw=2.0):
    """Grey round button: outline, pale rim lit from the upper left, mid-grey face."""
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
            % (f(cx), f(cy), f(r), G1, OUTLINE, f(sw), f(cx + 1.2), f(cy + 1.2), f(r - sw / 2 - 1.6), G2))


def fat_stroke(d, w, colour=W, shade=G1, ow=2.0):
    """A thick rounded stroke with an outline and a lower-right shade."""
    cap = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return ('<path d="%s" %s stroke="%s" stroke-width="%s"/>'
            '<path d="%s" %s stroke="%s" stroke-width="%s"/>'
            '<path d="%s" %s stroke="%s" stroke-width="%s" transform="translate(-0.6 -0.6)"/>'
            % (d, cap, OUTLINE, f(w + 2 * ow), d, cap, shade, f(w), d, cap, colour, f(w * 0.6)))


def shape(d, fill=W, sw=2.0, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>' % (
        d, fill, OUTLINE, f(sw), extra)


# ---------------------------------------------------------------- icons
icons = Sheet("common/icons.svg", 32, 32, 4, 16, "interface icons")
icons.generator = __file__
icons.symbol("button", round_button(16, 16, 14), 32, 32)
use_button = '<use xlink:href="#button" href="#button" x="0" y="0" width="32" height="32"/>'

icons.frame(0, "icons: pause", "\n".join([
    '<rect x="7" y="6" width="7" height="20" rx="2" fill="%s" stroke="%s" stroke-width="2"/>' % (W, OUTLINE),
    '<rect x="18" y="6" width="7" height="20" rx="2" fill="%s" stroke="%s" stroke-width="2"/>' % (W, OUTLINE),
    '<rect x="11" y="8" width="2" height="17" fill="%s"/>' % G1,
    '<rect x="22" y="8" width="2" height="17" fill="%s"/>' % G1,
]))
icons.frame(1, "icons: quit button, a cross", use_button + fat_stroke("M11,11 L21,21 M21,11 L11,21", 4.5))
icons.frame(2, "icons: options, a small gear", use_button + shape(gear_path(16, 16, 10.5, 8, 8, hole=3.5), W, 1.5, ' fill-rule="evenodd"'))
icons.frame(3, "icons: resume button, a play arrow", use_button + shape("M12.5,9 L23,16 L12.5,23 Z", W, 2))
icons.frame(4, "icons: sound on, a loudspeaker", use_button + shape("M8,13 L11,13 L15.5,9 L15.5,23 L11,19 L8,19 Z", W, 1.5)
            + '<path d="M18.5,12.5 Q20.5,16 18.5,19.5 M21,10 Q24.5,16 21,22" fill="none" stroke="%s" stroke-width="3.2" stroke-linecap="round"/>' % OUTLINE
            + '<path d="M18.5,12.5 Q20.5,16 18.5,19.5 M21,10 Q24.5,16 21,22" fill="none" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>' % W)
icons.frame(5, "icons: music, a note", use_button + fat_stroke("M19,21 L19,9 L23,11", 2.2)
            + '<ellipse cx="15.5" cy="21.5" rx="4" ry="3.2" fill="%s" stroke="%s" stroke-width="1.5"/>' % (W, OUTLINE))
icons.frame(6, "icons: highlight ring around a chosen button",
            '<circle cx="16" cy="16" r="13.6" fill="none" stroke="%s" stroke-width="2.6"/>' % OUTLINE
            + '<circle cx="16" cy="16" r="13.6" fill="none" stroke="%s" stroke-width="1.5"/>' % W
            + '<path d="M5.2,12 A11.6,11.6 0 0,1 12,5.2" fill="none" stroke="%s" stroke-width="0.8" stroke-linecap="round"/>' % G1
            + "".join('<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.8"/>' % (
                star_points(16 + math.sin(math.radians(a)) * 13.6, 16 - math.cos(math.radians(a)) * 13.6, 2.2, 0.9, 4), W, OUTLINE)
                for a in (45, 135, 225, 315)))
icons.frame(7, "icons: back, a left arrow", use_button + fat_stroke("M22,16 L10.5,16 M15,11 L10,16 L15,21", 3.2))
icons.frame(8, "icons: home, a little house", use_button + shape("M8,16 L16,8.5 L24,16 L21.5,16 L21.5,23 L10.5,23 L10.5,16 Z", W, 1.6)
            + '<rect x="14.2" y="18" width="3.6" height="5" fill="%s"/>' % G2)
icons.frame(9, "icons: star", use_button + star(16, 16.5, 10, 4.3, W, sw=1.6))
icons.frame(10, "icons: trophy", use_button + shape("M10.5,8.5 L21.5,8.5 L21,14 Q20,19 16,19 Q12,19 11,14 Z", W, 1.5)
            + shape("M13,24 L19,24 L18,21 L14,21 Z", G1, 1.3) + '<rect x="15" y="18.5" width="2" height="3" fill="%s"/>' % OUTLINE
            + '<path d="M10.8,10.5 Q7,10.5 8,13.5 Q9,15.5 11.5,15.2 M21.2,10.5 Q25,10.5 24,13.5 Q23,15.5 20.5,15.2" fill="none" stroke="%s" stroke-width="1.5"/>' % OUTLINE)
icons.frame(11, "icons: tick", use_button + fat_stroke("M10,16.5 L14.5,21 L22.5,11", 3.5))
icons.frame(12, "icons: info, a letter i", use_button + fat_stroke("M16,15 L16,22", 3.5) + '<circle cx="16" cy="10" r="2.6" fill="%s" stroke="%s" stroke-width="1.5"/>' % (W, OUTLINE))
icons.frame(13, "icons: help, a question mark", use_button + fat_stroke("M12,12.5 Q12,8.5 16,8.5 Q20,8.5 20,12 Q20,14.5 16,16 L16,18", 3)
            + '<circle cx="16" cy="22.5" r="2" fill="%s" stroke="%s" stroke-width="1.5"/>' % (W, OUTLINE))
icons.frame(14, "icons: up, an arrow", use_button + fat_stroke("M16,22.5 L16,10.5 M11,15 L16,10 L21,15", 3.2))
icons.frame(15, "icons: restart, a curled arrow", use_button + fat_stroke("M20.5,11 A6.5,6.5 0 1,0 22.5,16", 3)
            + shape("M17.5,7.5 L24,9 L20.5,14.5 Z", W, 1.4))
icons.write()

# ---------------------------------------------------------------- Buttons
bt = Sheet("common/Buttons.svg", 64, 64, 4, 16, "buttons")
bt.generator = __file__
C = 32


def big_round(r, face, light, shadow):
    return ('<circle cx="32" cy="33.5" r="%s" fill="%s"/>' % (f(r), OUTLINE)
            + '<circle cx="32" cy="32" r="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (f(r), shadow, OUTLINE)
            + '<circle cx="31" cy="30.5" r="%s" fill="%s"/>' % (f(r - 4), face)
            + '<path d="M%s,31 A%s,%s 0 0,1 31,%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
            % (f(31 - r + 8), f(r - 8), f(r - 8), f(30.5 - r + 8), light))


def big_square(face, light, shadow):
    return ('<rect x="6" y="8" width="52" height="52" rx="10" fill="%s"/>' % OUTLINE
            + '<rect x="6" y="5" width="52" height="52" rx="10" fill="%s" stroke="%s" stroke-width="2.5"/>' % (shadow, OUTLINE)
            + '<rect x="9" y="7.5" width="45" height="45" rx="8" fill="%s"/>' % face
            + '<path d="M13,40 L13,19 Q13,12 20,12 L40,12" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % light)


COLS = [("#e43b44", "#f6757a", "#a22633", "red"), ("#63c74d", "#fee761", "#3e8948", "green"),
        ("#0099db", "#2ce8f5", "#124e89", "blue"), ("#feae34", "#fee761", "#f77622", "gold")]
for i, (face, light, shadow, name) in enumerate(COLS):
    bt.frame(i, "Buttons: plain round %s button" % name, big_round(27, face, light, shadow))
    bt.frame(4 + i, "Buttons: plain square %s button" % name, big_square(face, light, shadow))

# The options gear is three layers stacked on one spot, each turning at its
# own speed: a silver toothed rim, a red ring with portholes and a gold hub.
rim = gear_path(C, C, 29.2, 24, 12, tooth_frac=0.55, hole=19)
bt.frame(8, "Buttons: options gear, layer 1: silver toothed rim", "\n".join([
    '<path d="%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (rim, G1, OUTLINE),
    '<path d="M10,40 A23,23 0 0,1 40,10" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % W,
    '<path d="M54,24 A23,23 0 0,1 24,54" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % G2,
]))
holes = "".join(circle_path(C + math.sin(math.radians(a)) * 15, C - math.cos(math.radians(a)) * 15, 2.6) for a in range(0, 360, 60))
ring2 = circle_path(C, C, 20) + circle_path(C, C, 10.5) + holes
bt.frame(9, "Buttons: options gear, layer 2: red ring with portholes", "\n".join([
    '<path d="%s" fill="#e43b44" fill-rule="evenodd" stroke="%s" stroke-width="2.5"/>' % (ring2, OUTLINE),
    '<path d="M13.3,36 A19,19 0 0,1 36,13.3" fill="none" stroke="#f6757a" stroke-width="1.4" stroke-linecap="round"/>',
    '<path d="M43.3,34 A11.8,11.8 0 0,1 34,43.3" fill="none" stroke="#a22633" stroke-width="2" stroke-linecap="round"/>',
]))
spokes = " ".join("M32,32 L%s,%s" % (f(C + math.sin(math.radians(a)) * 17), f(C - math.cos(math.radians(a)) * 17)) for a in range(0, 360, 72))
bt.frame(10, "Buttons: options gear, layer 3: gold hub with spokes", "\n".join([
    '<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (spokes, OUTLINE),
    '<path d="%s" fill="none" stroke="#feae34" stroke-width="3.5" stroke-linecap="round"/>' % spokes,
    '<circle cx="32" cy="32" r="9" fill="#feae34" stroke="%s" stroke-width="2.5"/>' % OUTLINE,
    '<circle cx="32" cy="32" r="3.5" fill="#f77622" stroke="%s" stroke-width="1.5"/>' % OUTLINE,
    '<path d="M26.5,32 A5.5,5.5 0 0,1 32,26.5" fill="none" stroke="#fee761" stroke-width="2" stroke-linecap="round"/>',
]))
bt.frame(11, "Buttons: spare gear wheel, red",
         '<path d="%s" fill="#e43b44" fill-rule="evenodd" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
         % (gear_path(C, C, 27, 21, 10, hole=8), OUTLINE))
small = gear_path(C, C, 21, 16, 9, tooth_frac=0.55, hole=5)
bt.frame(12, "Buttons: small gear badge", "\n".join([
    '<path d="%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="2.5" stroke-linejoin="round" transform="translate(1.5 1.5)"/>' % (small, OUTLINE, OUTLINE),
    '<path d="%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (small, G1, OUTLINE),
    '<circle cx="32" cy="32" r="11" fill="#feae34" stroke="%s" stroke-width="2"/>' % OUTLINE,
    '<circle cx="32" cy="32" r="5" fill="%s" stroke="%s" stroke-width="2"/>' % (G2, OUTLINE),
    '<path d="M24.5,31 A7.5,7.5 0 0,1 31,24.5" fill="none" stroke="#fee761" stroke-width="2" stroke-linecap="round"/>',
]))
for i, (name, d) in enumerate((("left", "M40,32 L22,32 M29,24 L21,32 L29,40"),
                               ("right", "M24,32 L42,32 M35,24 L43,32 L35,40"),
                               ("up", "M32,42 L32,22 M24,29 L32,21 L40,29"))):
    bt.frame(13 + i, "Buttons: %s arrow button" % name,
             big_round(27, "#0099db", "#2ce8f5", "#124e89") + fat_stroke(d, 6, W, G1, 2.5))
bt.write()

# ---------------------------------------------------------------- dpad
dp = Sheet("common/dpad.svg", 32, 32, 4, 16, "on-screen pad")
dp.generator = __file__
cross = "M12,4 L20,4 L20,12 L28,12 L28,20 L20,20 L20,28 L12,28 L12,20 L4,20 L4,12 L12,12 Z"
dp.symbol("cross", shape(cross, G2, 2) + '<path d="M13,5 L13,13 L5,13" fill="none" stroke="%s" stroke-width="1.5"/>' % G1, 32, 32)
use_cross = '<use xlink:href="#cross" href="#cross" x="0" y="0" width="32" height="32"/>'
arrows = {"up": "M16,5.5 L19,10 L13,10 Z", "right": "M26.5,16 L22,19 L22,13 Z",
          "down": "M16,26.5 L13,22 L19,22 Z", "left": "M5.5,16 L10,13 L10,19 Z"}
dp.frame(0, "dpad: the pad at rest", use_cross + "".join(shape(d, W, 1) for d in arrows.values()))
for i, name in enumerate(("up", "right", "down", "left")):
    d = arrows[name]
    dp.frame(1 + i, "dpad: %s pressed" % name, use_cross + "".join(
        shape(dd, "#fee761" if n == name else W, 1) for n, dd in arrows.items()))
    dp.frame(5 + i, "dpad: lone %s arrow" % name, shape(
        {"up": "M16,4 L27,17 L20,17 L20,28 L12,28 L12,17 L5,17 Z",
         "right": "M28,16 L15,27 L15,20 L4,20 L4,12 L15,12 L15,5 Z",
         "down": "M16,28 L5,15 L12,15 L12,4 L20,4 L20,15 L27,15 Z",
         "left": "M4,16 L17,5 L17,12 L28,12 L28,20 L17,20 L17,27 Z"}[name], W, 2))
for i, (face, light, shadow, name) in enumerate(COLS):
    dp.frame(9 + i, "dpad: round %s fire button" % name,
             '<circle cx="16" cy="16.8" r="13" fill="%s"/>' % OUTLINE
             + '<circle cx="16" cy="16" r="13" fill="%s" stroke="%s" stroke-width="2"/>' % (shadow, OUTLINE)
             + '<circle cx="15.5" cy="15" r="10" fill="%s"/>' % face
             + '<path d="M9,15 A6.5,6.5 0 0,1 15.5,8.5" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % light)
dp.frame(13, "dpad: stick base", '<circle cx="16" cy="16" r="14" fill="%s" stroke="%s" stroke-width="2"/>' % (G2, OUTLINE)
         + '<circle cx="16" cy="16" r="9" fill="none" stroke="%s" stroke-width="1.5"/>' % G1)
dp.frame(14, "dpad: stick knob", '<circle cx="16" cy="16" r="10" fill="%s" stroke="%s" stroke-width="2"/>' % (W, OUTLINE)
         + '<circle cx="17" cy="17" r="6" fill="%s"/>' % G1 + '<circle cx="13.5" cy="13.5" r="2.5" fill="%s"/>' % W)
dp.frame(15, "dpad: pause key", '<rect x="4" y="6" width="24" height="20" rx="5" fill="%s" stroke="%s" stroke-width="2"/>' % (G2, OUTLINE)
         + '<rect x="11" y="10" width="3.5" height="12" fill="%s"/><rect x="17.5" y="10" width="3.5" height="12" fill="%s"/>' % (W, W))
dp.write()

# ---------------------------------------------------------------- heart
ht = Sheet("heart.svg", 32, 32, 1, 1, "life heart")
ht.generator = __file__
heart = "M16,27.5 C10,23 3.5,18 3.5,11.5 C3.5,7 6.8,4 10.5,4 C13,4 15,5.5 16,7.5 C17,5.5 19,4 21.5,4 C25.2,4 28.5,7 28.5,11.5 C28.5,18 22,23 16,27.5 Z"
# The heart sits low in its frame: game U draws it three times as large centred on the top
# edge's shield counter, so the frame's upper quarter falls off the screen. Outline included it
# spans y 8..31, clear of the cut and of the frame's edges.
ht.frame(0, "heart: a life", "\n".join([
    '<g transform="translate(16 9) scale(0.88) translate(-16 -4)">',
    '<path d="%s" fill="#a22633" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>' % (heart, OUTLINE),
    '<path d="M16,24.5 C11,20.5 5.8,16.5 5.8,11.6 C5.8,8.4 8,6.2 10.7,6.2 C13,6.2 14.6,7.8 16,10.2 C17.4,7.8 19,6.2 21.3,6.2 C24,6.2 25.2,8.6 25,11 C24,15.5 20,20 16,24.5 Z" fill="#e43b44"/>',
    '<path d="M7.5,12 C7.5,9.5 9,8.2 11,8.2" fill="none" stroke="#ffffff" stroke-width="2.4" stroke-linecap="round"/>',
    '<circle cx="8" cy="15" r="1.2" fill="#ffffff"/>',
    '</g>',
]))
ht.write()
