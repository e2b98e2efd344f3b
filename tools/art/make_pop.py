"""Game K's little sprites (8 x 8 each): twelve looks of pod, the player's
craft pointing up, and the hook's three-frame grab animation.

They are drawn at 1:1, so at 640 x 480 a frame is only 8 pixels: every sprite
fills its frame out to a quarter-unit margin, keeps the outline thin (0.5, the
40-unit outline scaled down) and puts its colour in big flat areas, one shadow
tone low on the right and one highlight high on the left, so the shape still
reads on the black arena."""

import math
from svgart import Sheet, OUTLINE, f, star_points

O = OUTLINE
SW = 0.5          # outline width at this frame size
s = Sheet("pop.svg", 8, 8, 4, 16, "game K pods, craft and hook")
s.generator = __file__

# main, highlight, shadow; every main tone is bright enough to stand out on black
PODS = [("#e43b44", "#f6757a", "#a22633"), ("#f77622", "#feae34", "#be4a2f"), ("#feae34", "#fee761", "#f77622"),
        ("#63c74d", "#fee761", "#3e8948"), ("#0099db", "#2ce8f5", "#124e89"), ("#b55088", "#f6757a", "#68386c"),
        ("#2ce8f5", "#ffffff", "#0099db"), ("#ff0044", "#f6757a", "#a22633"), ("#3e8948", "#63c74d", "#265c42"),
        ("#e4a672", "#ead4aa", "#b86f50"), ("#c0cbdc", "#ffffff", "#8b9bb4"), ("#f6757a", "#ead4aa", "#b55088")]

ROUND = "M4,0.25 A3.75,3.75 0 1,1 3.99,0.25 Z"
# four lobes, each a half circle pushed out from a rounded square
LUMPY = ("M2.6,1.6 Q2.6,0.3 4,0.3 Q5.4,0.3 5.4,1.6 Q5.4,2.6 6.4,2.6 Q7.7,2.6 7.7,4 Q7.7,5.4 6.4,5.4 "
         "Q5.4,5.4 5.4,6.4 Q5.4,7.7 4,7.7 Q2.6,7.7 2.6,6.4 Q2.6,5.4 1.6,5.4 Q0.3,5.4 0.3,4 "
         "Q0.3,2.6 1.6,2.6 Q2.6,2.6 2.6,1.6 Z")


def clipped(cid, outline_d, inner):
    """Shading `inner` kept inside the pod's outline, then the outline over it."""
    s.raw_def('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, outline_d))
    return '<g clip-path="url(#%s)">%s</g>' % (cid, inner)


for n, (main, light, dark) in enumerate(PODS):
    kind = n % 3
    if kind == 0:      # round pod with a seed
        d = ROUND
        extra = '<circle cx="4.7" cy="4.7" r="1.05" fill="%s"/>' % dark
    elif kind == 1:    # lumpy four-lobed pod
        d = LUMPY
        extra = '<circle cx="4" cy="4" r="1.05" fill="%s"/>' % dark
    else:              # spiky pod
        pts = star_points(4, 4, 3.7, 2.45, 6, n * 7)
        d = "M" + " L".join(pts.split(" ")) + " Z"
        extra = '<circle cx="4" cy="4" r="0.95" fill="%s"/>' % dark
    body = ('<path d="%s" fill="%s"/>' % (d, main)
            + clipped("k-pod%d" % n, d,
                      # shadow low on the right, highlight high on the left
                      '<circle cx="5.6" cy="5.6" r="3.4" fill="%s"/><circle cx="3.75" cy="3.75" r="3.35" fill="%s"/>'
                      % (dark, main))
            + extra
            + '<circle cx="2.75" cy="2.75" r="0.85" fill="%s"/>' % light
            + '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, O, f(SW)))
    s.frame(n, "pop: pod look %d" % n, body)

# The craft: a broad white dart, nose up, a cyan canopy and an orange exhaust in the notch.
CRAFT = "M4,0.3 L7.55,7.1 Q7.6,7.6 7.1,7.45 L4,6.1 L0.9,7.45 Q0.4,7.6 0.45,7.1 Z"
s.frame(12, "pop: the player's craft, pointing up",
        '<path d="M2.9,6.6 L4,7.75 L5.1,6.6 Z" fill="#feae34" stroke="#f77622" stroke-width="0.3" stroke-linejoin="round"/>'
        + '<path d="%s" fill="#ffffff"/>' % CRAFT
        + '<path d="M4,0.3 L7.55,7.1 Q7.6,7.6 7.1,7.45 L4,6.1 Z" fill="#c0cbdc"/>'
        + '<path d="M4,2.4 L4.9,4.6 L4,4.95 L3.1,4.6 Z" fill="#2ce8f5"/>'
        + '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (CRAFT, O, f(SW)))

# The hook: a ring on a short shank with two golden claws that open, half-close and grab.
for i, spread in enumerate((62, 38, 16)):
    d = ["M4,2.4 L4,4.6"]
    for side in (-1, 1):
        a = math.radians(180 + side * spread)
        x1, y1 = 4 + math.sin(a) * 2.7, 4.3 - math.cos(a) * 2.7
        tip = math.radians(180 - side * 55)
        d.append("M4,4.3 L%s,%s L%s,%s" % (f(x1), f(y1), f(x1 + math.sin(tip) * 1.4), f(y1 - math.cos(tip) * 1.4)))
    path = " ".join(d)
    s.frame(13 + i, "pop: hook, grab frame %d" % (i + 1),
            '<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>' % (path, O)
            + '<path d="%s" fill="none" stroke="#feae34" stroke-width="1.1" stroke-linecap="round" stroke-linejoin="round"/>' % path
            + '<path d="M3.6,4.4 L3.6,3" fill="none" stroke="#fee761" stroke-width="0.4" stroke-linecap="round"/>'
            + '<circle cx="4" cy="1.75" r="1.3" fill="#ffffff" stroke="%s" stroke-width="%s"/>' % (O, f(SW))
            + '<circle cx="4" cy="1.75" r="0.45" fill="%s"/>' % O)
s.write()
