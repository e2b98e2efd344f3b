"""The round test-card emblem in the middle of the credits window: colour bars
above, a grey step wedge below and a calm dark band through the middle where
the credit lines scroll past."""

import math
from svgart import Sheet, OUTLINE, f, star

s = Sheet("common/Testcard_Circle.svg", 256, 256, 1, 1, "credits test card")
s.generator = __file__
C = 128
s.raw_def('<clipPath id="outer"><circle cx="128" cy="128" r="120"/></clipPath>')
s.raw_def('<clipPath id="inner"><circle cx="128" cy="128" r="90"/></clipPath>')

b = []
b.append('<circle cx="%d" cy="%d" r="122" fill="%s"/>' % (C + 3, C + 4, OUTLINE))
b.append('<circle cx="%d" cy="%d" r="120" fill="#3a4466"/>' % (C, C))
# castellated rim: alternating light and dark blocks all the way round
blocks = []
for i in range(32):
    a0, a1 = math.radians(i * 11.25), math.radians((i + 1) * 11.25)
    r0, r1 = 100, 120
    pts = [(C + math.sin(a) * r, C - math.cos(a) * r) for a, r in ((a0, r0), (a0, r1), (a1, r1), (a1, r0))]
    blocks.append('<polygon points="%s" fill="%s"/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts),
                                                         "#c0cbdc" if i % 2 == 0 else "#5a6988"))
b.append('<g clip-path="url(#outer)">%s</g>' % "".join(blocks))
# inner card
inner = []
inner.append('<rect x="30" y="30" width="196" height="196" fill="#262b44"/>')
for x in range(40, 224, 16):
    inner.append('<path d="M%d,30 L%d,226 M30,%d L226,%d" stroke="#3a4466" stroke-width="1.5"/>' % (x, x, x, x))
bars = ["#ffffff", "#fee761", "#2ce8f5", "#63c74d", "#b55088", "#e43b44", "#0099db", "#181425"]
bw = 196 / len(bars)
for i, col in enumerate(bars):
    inner.append('<rect x="%s" y="30" width="%s" height="64" fill="%s"/>' % (f(30 + i * bw), f(bw + 0.3), col))
steps = ["#ffffff", "#c0cbdc", "#8b9bb4", "#5a6988", "#3a4466", "#181425"]
sw = 196 / len(steps)
for i, col in enumerate(steps):
    inner.append('<rect x="%s" y="170" width="%s" height="30" fill="%s"/>' % (f(30 + i * sw), f(sw + 0.3), col))
inner.append('<rect x="30" y="94" width="196" height="76" fill="#262b44"/>')
inner.append('<path d="M38,132 L218,132 M128,100 L128,164" stroke="#5a6988" stroke-width="2"/>')
inner.append('<rect x="30" y="200" width="196" height="30" fill="#a22633"/>')
inner.append('<path d="M30,206 L226,206" stroke="#e43b44" stroke-width="3"/>')
inner.append('<path d="M30,94 L226,94 M30,170 L226,170" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
b.append('<g clip-path="url(#inner)">%s</g>' % "".join(inner))
b.append('<circle cx="128" cy="128" r="90" fill="none" stroke="%s" stroke-width="4"/>' % OUTLINE)
b.append('<circle cx="128" cy="128" r="120" fill="none" stroke="%s" stroke-width="4"/>' % OUTLINE)
b.append('<circle cx="128" cy="128" r="100" fill="none" stroke="%s" stroke-width="2"/>' % OUTLINE)
b.append('<circle cx="128" cy="132" r="26" fill="none" stroke="#8b9bb4" stroke-width="2"/>')
b.append('<path d="M26,100 A104,104 0 0,1 100,26" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.7"/>')
# a gold star crowning the card
b.append(star(128, 14, 11, 4.5, "#feae34", sw=2))
b.append('<polygon points="128,5 128,14 119,11" fill="#fee761"/>')
s.frame(0, "test card: colour bars, grey steps, gold star", "\n".join(b))
s.write()
