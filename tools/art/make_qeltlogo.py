"""The studio mark: a round blue badge with a gold star whose rim has a tail,
so the badge reads as a Q, over a red ribbon that spells QELT."""

from svgart import Sheet, OUTLINE, tube_letter, star, f

s = Sheet("common/QeltLogo.svg", 256, 256, 1, 1, "maker logo")
s.generator = __file__

cx, cy, r = 128, 100, 84
body = []
# soft drop shadow to lift the badge off the loading screen's bands
body.append('<circle cx="%d" cy="%d" r="%d" fill="%s" opacity="0.35"/>' % (cx + 6, cy + 7, r + 3, OUTLINE))
# the tail of the Q, behind the rim
tail = "M176,134 L226,158"
body.append('<path d="%s" stroke="%s" stroke-width="34" stroke-linecap="round" fill="none"/>' % (tail, OUTLINE))
body.append('<path d="%s" stroke="#f77622" stroke-width="24" stroke-linecap="round" fill="none"/>' % tail)
body.append('<path d="M175,130 L222,153" stroke="#feae34" stroke-width="14" stroke-linecap="round" fill="none"/>')
body.append('<path d="M176,125 L214,143" stroke="#fee761" stroke-width="5" stroke-linecap="round" fill="none"/>')
# rim
body.append('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (cx, cy, r + 4, OUTLINE))
body.append('<circle cx="%d" cy="%d" r="%d" fill="#f77622"/>' % (cx, cy, r))
body.append('<path d="M%d,%d a%d,%d 0 0,1 %d,%d" stroke="#feae34" stroke-width="9" fill="none" stroke-linecap="round"/>'
            % (cx - r + 6, cy + 10, r - 6, r - 6, r - 16, -(r - 6) - 10 + 4))
body.append('<path d="M%d,%d a%d,%d 0 0,1 %d,%d" stroke="#fee761" stroke-width="3" fill="none" stroke-linecap="round"/>'
            % (cx - r + 5, cy - 8, r - 5, r - 5, 40, -(r - 5) + 8 + 4))
# inner night sky
ri = r - 16
body.append('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (cx, cy, ri + 3, OUTLINE))
body.append('<circle cx="%d" cy="%d" r="%d" fill="#124e89"/>' % (cx, cy, ri))
body.append('<path d="M%d,%d A%d,%d 0 0,1 %d,%d A%d,%d 0 0,0 %d,%d Z" fill="#0099db"/>'
            % (cx - ri, cy, ri, ri, cx, cy - ri, ri * 1.25, ri * 1.25, cx - ri, cy))
# a few snow dots in the sky
for (x, y, rr) in ((92, 70, 3), (160, 62, 2.5), (170, 118, 3), (96, 128, 2), (138, 44, 2)):
    body.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (f(x), f(y), f(rr)))
# the star
body.append(star(cx, cy + 2, 46, 20, OUTLINE, stroke=OUTLINE, sw=7))
body.append(star(cx, cy + 2, 46, 20, "#feae34", stroke=None))
body.append('<polygon points="%d,%d %d,%d %d,%d" fill="#fee761"/>' % (cx, cy - 44, cx, cy + 2, cx - 43, cy - 12))
body.append('<polygon points="%d,%d %d,%d %d,%d" fill="#f77622"/>' % (cx, cy + 2, cx + 27, cy + 40, cx + 43, cy - 12))

# ribbon banner with folded ends
ry, rh = 168, 48
body.append('<path d="M14,%d L46,%d L46,%d L14,%d L26,%d Z" fill="#a22633" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (ry + 14, ry + 14, ry + rh + 12, ry + rh + 12, ry + 13 + rh / 2, OUTLINE))
body.append('<path d="M242,%d L210,%d L210,%d L242,%d L230,%d Z" fill="#a22633" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (ry + 14, ry + 14, ry + rh + 12, ry + rh + 12, ry + 13 + rh / 2, OUTLINE))
body.append('<path d="M34,%d L222,%d L222,%d L34,%d Z" fill="#e43b44" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (ry, ry, ry + rh, ry + rh, OUTLINE))
body.append('<rect x="36" y="%d" width="184" height="5" fill="#f6757a"/>' % (ry + 2))
body.append('<rect x="36" y="%d" width="184" height="6" fill="#a22633"/>' % (ry + rh - 8))
# letters Q E L T
sc = 6.2
lw = 4 * sc
gap = 12
total = 4 * lw + 3 * gap
x0 = 128 - total / 2
for i, ch in enumerate("QELT"):
    body.append(tube_letter(ch, x0 + i * (lw + gap), ry + 6, sc, "#ffffff", "#c0cbdc", light=None,
                            sw=1.15, outline=0.42))
# The menu shows the mark small in its top-right corner, right above the score panel's heading:
# keep the whole mark in the upper part of the frame so its ribbon never covers that heading.
mark = '<g transform="translate(128 6) scale(0.78) translate(-128 0)">\n%s\n</g>' % "\n".join(body)
s.frame(0, "maker logo: Q badge with a star over the QELT ribbon", mark)
s.write()
