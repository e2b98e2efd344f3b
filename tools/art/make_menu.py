"""Menu backdrops: large light patterns that the menu turns slowly behind
everything at low alpha. Frame 0 is the swirl with a snowflake heart that
the main menu (and game V's whirlpool) shows; frames 1..3 are spare
variations in the same spirit."""

import math
from svgart import Sheet, f, star_points

S = 256
C = S / 2
s = Sheet("menu.svg", S, S, 2, 4, "menu backdrops")
s.generator = __file__
s.raw_def('<clipPath id="cell"><rect x="1" y="1" width="254" height="254"/></clipPath>')


def spiral_arm(a0, width_deg, twist, r0, r1, steps=40):
    """A band between two spirals from radius r0 to r1; widening outward."""
    outer, inner = [], []
    for i in range(steps + 1):
        r = r0 + (r1 - r0) * i / steps
        a = a0 + twist * (r / r1)
        w = width_deg * (0.25 + 0.75 * i / steps)
        for lst, ang in ((outer, a), (inner, a + w)):
            t = math.radians(ang)
            lst.append((C + math.sin(t) * r, C - math.cos(t) * r))
    pts = outer + inner[::-1]
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts) + " Z"


def snowflake(cx, cy, r, colour, sw):
    """Six arms with two pairs of twigs each."""
    d = []
    for k in range(6):
        t = math.radians(k * 60)
        ux, uy = math.sin(t), -math.cos(t)
        d.append("M%s,%s L%s,%s" % (f(cx), f(cy), f(cx + ux * r), f(cy + uy * r)))
        for frac, tw in ((0.45, 0.3), (0.72, 0.22)):
            bx, by = cx + ux * r * frac, cy + uy * r * frac
            for side in (-1, 1):
                tt = t + side * math.radians(45)
                d.append("M%s,%s L%s,%s" % (f(bx), f(by), f(bx + math.sin(tt) * r * tw), f(by - math.cos(tt) * r * tw)))
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            % (" ".join(d), colour, f(sw)))


def dots_ring(r, n, rad, colour, offset=0.0):
    out = []
    for i in range(n):
        t = math.radians(offset + i * 360.0 / n)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(C + math.sin(t) * r), f(C - math.cos(t) * r), f(rad), colour))
    return "".join(out)


# frame 0: the swirl
body = ['<g clip-path="url(#cell)">']
for i in range(12):
    col = "#ffffff" if i % 2 == 0 else "#c0cbdc"
    body.append('<path d="%s" fill="%s"/>' % (spiral_arm(i * 30, 17, 95, 14, 190), col))
body.append(dots_ring(58, 24, 3, "#ffffff", 7))
body.append(dots_ring(100, 36, 2.5, "#ffffff", 3))
body.append('<circle cx="%s" cy="%s" r="40" fill="#ffffff" opacity="0.8"/>' % (f(C), f(C)))
body.append(snowflake(C, C, 34, "#8b9bb4", 5))
body.append('<circle cx="%s" cy="%s" r="6" fill="#ffffff" stroke="#8b9bb4" stroke-width="3"/>' % (f(C), f(C)))
body.append("</g>")
s.frame(0, "menu: swirling backdrop with a snowflake heart", "\n".join(body))

# frame 1: starburst
body = ['<g clip-path="url(#cell)">']
for i in range(24):
    t0 = math.radians(i * 15 - 4)
    t1 = math.radians(i * 15 + 4)
    R = 190
    col = "#ffffff" if i % 2 == 0 else "#c0cbdc"
    body.append('<polygon points="%s,%s %s,%s %s,%s" fill="%s"/>' % (
        f(C), f(C), f(C + math.sin(t0) * R), f(C - math.cos(t0) * R), f(C + math.sin(t1) * R), f(C - math.cos(t1) * R), col))
body.append('<polygon points="%s" fill="#ffffff"/>' % star_points(C, C, 70, 30, 8))
body.append(dots_ring(86, 16, 5, "#ffffff", 11.25))
body.append('<circle cx="%s" cy="%s" r="18" fill="#c0cbdc"/>' % (f(C), f(C)))
body.append("</g>")
s.frame(1, "menu: starburst", "\n".join(body))

# frame 2: snowflake mandala
body = ['<g clip-path="url(#cell)">']
body.append('<circle cx="%s" cy="%s" r="124" fill="none" stroke="#c0cbdc" stroke-width="4"/>' % (f(C), f(C)))
body.append(snowflake(C, C, 110, "#ffffff", 9))
for k in range(6):
    t = math.radians(30 + k * 60)
    body.append(snowflake(C + math.sin(t) * 84, C - math.cos(t) * 84, 22, "#c0cbdc", 4))
body.append(dots_ring(124, 48, 3, "#ffffff"))
body.append("</g>")
s.frame(2, "menu: snowflake mandala", "\n".join(body))

# frame 3: wrapping-paper stars in rings
body = ['<g clip-path="url(#cell)">']
for ring, (r, n, size) in enumerate(((0, 1, 30), (62, 8, 16), (112, 14, 12), (162, 20, 10))):
    for i in range(n):
        t = math.radians(i * 360.0 / n + ring * 11)
        body.append('<polygon points="%s" fill="%s"/>' % (
            star_points(C + math.sin(t) * r, C - math.cos(t) * r, size, size * 0.45, 5, i * 360.0 / n),
            "#ffffff" if ring % 2 == 0 else "#c0cbdc"))
body.append(dots_ring(88, 24, 3, "#ffffff", 7.5))
body.append(dots_ring(138, 32, 3, "#ffffff"))
body.append("</g>")
s.frame(3, "menu: rings of stars", "\n".join(body))
s.write()
