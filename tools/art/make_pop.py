"""Game K's little sprites (8 x 8 each): twelve looks of pod, the player's
craft pointing up, and the hook's three-frame grab animation."""

import math
from svgart import Sheet, OUTLINE, f, star_points

O = OUTLINE
s = Sheet("pop.svg", 8, 8, 4, 16, "game K pods, craft and hook")
s.generator = __file__

PODS = [("#e43b44", "#f6757a", "#a22633"), ("#f77622", "#feae34", "#be4a2f"), ("#feae34", "#fee761", "#f77622"),
        ("#63c74d", "#fee761", "#3e8948"), ("#0099db", "#2ce8f5", "#124e89"), ("#b55088", "#f6757a", "#68386c"),
        ("#2ce8f5", "#ffffff", "#0099db"), ("#ff0044", "#f6757a", "#a22633"), ("#3e8948", "#63c74d", "#265c42"),
        ("#e4a672", "#ead4aa", "#b86f50"), ("#c0cbdc", "#ffffff", "#8b9bb4"), ("#68386c", "#b55088", "#3e2731")]
for n, (main, light, dark) in enumerate(PODS):
    kind = n % 3
    if kind == 0:      # round pod with a seed
        body = ('<circle cx="4" cy="4" r="2.7" fill="%s" stroke="%s" stroke-width="0.6"/>' % (main, O)
                + '<circle cx="4.6" cy="4.6" r="1" fill="%s"/>' % dark)
    elif kind == 1:    # lumpy four-lobed pod
        body = ('<path d="M4,1.3 Q5.6,1.3 5.6,2.6 Q6.9,2.6 6.7,4 Q6.9,5.4 5.4,5.6 Q5.4,6.8 4,6.7 Q2.6,6.8 2.6,5.5 '
                'Q1.2,5.4 1.3,4 Q1.2,2.6 2.5,2.5 Q2.5,1.3 4,1.3 Z" fill="%s" stroke="%s" stroke-width="0.6"/>' % (main, O)
                + '<circle cx="4" cy="4" r="0.9" fill="%s"/>' % dark)
    else:              # spiky pod
        body = ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.55" stroke-linejoin="round"/>'
                % (star_points(4, 4, 2.55, 1.7, 6, n * 7), main, O)
                + '<circle cx="4.4" cy="4.4" r="0.8" fill="%s"/>' % dark)
    body += '<circle cx="3.1" cy="3.1" r="0.6" fill="%s"/>' % light
    s.frame(n, "pop: pod look %d" % n, body)

s.frame(12, "pop: the player's craft, pointing up",
        '<path d="M4,1.5 L6.4,6.3 L4,5.4 L1.6,6.3 Z" fill="#ffffff" stroke="%s" stroke-width="0.6" stroke-linejoin="round"/>' % O
        + '<path d="M4,2.6 L4.7,4.6 L3.3,4.6 Z" fill="#2ce8f5"/>'
        + '<path d="M3.4,5.9 L4,6.6 L4.6,5.9 Z" fill="#feae34"/>')

# the hook's claws open, half-close and grab
for i, spread in enumerate((55, 35, 15)):
    d = []
    for side in (-1, 1):
        a = math.radians(180 + side * spread)
        x1, y1 = 4 + math.sin(a) * 1.8, 3.4 - math.cos(a) * 1.8
        tip = math.radians(180 - side * 35)
        d.append("M4,3.2 L%s,%s L%s,%s" % (f(x1), f(y1), f(x1 + math.sin(tip) * 0.9), f(y1 - math.cos(tip) * 0.9)))
    path = " ".join(d)
    s.frame(13 + i, "pop: hook, grab frame %d" % (i + 1),
            '<path d="%s" fill="none" stroke="%s" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round"/>' % (path, O)
            + '<path d="%s" fill="none" stroke="#feae34" stroke-width="0.8" stroke-linecap="round" stroke-linejoin="round"/>' % path
            + '<circle cx="4" cy="2.5" r="1.2" fill="#c0cbdc" stroke="%s" stroke-width="0.5"/>' % O)
s.write()
