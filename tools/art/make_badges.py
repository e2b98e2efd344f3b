"""Badge pictures (64 x 64 each). Frame 0 is the test badge, a gold rosette
with a star; the other badges have no picture of their own yet and show a
plain silver medal so a notice never comes up empty."""

import math
from svgart import Sheet, OUTLINE, f, star, star_points

O = OUTLINE
s = Sheet("BadgesA.svg", 64, 64, 8, 64, "badges")
s.generator = __file__


def medal(face, light, dark, ribbon_a, ribbon_b, emblem):
    out = ['<path d="M22,4 L30,4 L36,26 L28,26 Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (ribbon_a, O),
           '<path d="M42,4 L34,4 L28,26 L36,26 Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (ribbon_b, O),
           '<polygon points="%s" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (
               star_points(32, 39, 22, 18.5, 16), dark, O),
           '<circle cx="32" cy="39" r="15" fill="%s" stroke="%s" stroke-width="2"/>' % (face, O),
           '<path d="M21,41 A11,11 0 0,1 30,28.2" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % light,
           emblem]
    return "\n".join(out)


s.frame(0, "badges: the test badge, a gold rosette with a star",
        medal("#feae34", "#fee761", "#f77622", "#e43b44", "#0099db", star(32, 39.5, 9, 3.8, "#ffffff", sw=1.5)))
s.symbol("blank", medal("#c0cbdc", "#ffffff", "#8b9bb4", "#5a6988", "#3a4466",
                        '<circle cx="32" cy="39" r="5" fill="#8b9bb4" stroke="%s" stroke-width="1.5"/>' % O), 64, 64)
for n in range(1, 64):
    s.frame(n, "badges: badge %d, plain silver medal" % n,
            '<use xlink:href="#blank" href="#blank" x="0" y="0" width="64" height="64"/>')
s.write()
