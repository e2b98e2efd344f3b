"""The 256 particle frames (8 x 8 each): specks, snowflakes, stars, shards and
sparkles in white and light greys. The game picks frames at random and tints,
turns and fades them, so every frame is centred, reads at 4 to 8 units and
carries no colour of its own. A fixed seed keeps the sheet stable between runs."""

import math
import random
from svgart import Sheet, f, star_points

W, G1, G2 = "#ffffff", "#c0cbdc", "#8b9bb4"
rng = random.Random(1225)
s = Sheet("parts.svg", 8, 8, 16, 256, "particles")
s.generator = __file__
CX = CY = 4.0


def speck(n):
    r = 1.2 + (n % 8) * 0.24
    out = '<circle cx="4" cy="4" r="%s" fill="%s"/>' % (f(r), G1)
    out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(4 - r * 0.15), f(4 - r * 0.15), f(r * 0.8), W)
    if r > 1.8:
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(4 + r * 0.35), f(4 + r * 0.35), f(r * 0.3), G1)
    return out, "round speck"


def flake(n):
    arms = 6
    r = rng.uniform(2.2, 2.65)
    w = rng.uniform(0.45, 0.7)
    twig = rng.choice((0.0, 0.35, 0.5))
    rot = rng.uniform(0, 60)
    d = []
    for k in range(arms):
        a = math.radians(rot + k * 60)
        ux, uy = math.sin(a), -math.cos(a)
        d.append("M4,4 L%s,%s" % (f(CX + ux * r), f(CY + uy * r)))
        if twig:
            bx, by = CX + ux * r * 0.55, CY + uy * r * 0.55
            for side in (-1, 1):
                t = a + side * math.radians(50)
                d.append("M%s,%s L%s,%s" % (f(bx), f(by), f(bx + math.sin(t) * r * twig), f(by - math.cos(t) * r * twig)))
    body = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (" ".join(d), W, f(w))
    if rng.random() < 0.5:
        body += '<circle cx="4" cy="4" r="%s" fill="%s"/>' % (f(w * 1.1), G1)
    return body, "snowflake"


def starf(n):
    pts = rng.choice((4, 5, 5, 6, 8))
    ro = rng.uniform(2.4, 3.0)
    ri = ro * rng.uniform(0.32, 0.5)
    rot = rng.uniform(0, 360 / pts)
    body = '<polygon points="%s" fill="%s"/>' % (star_points(CX, CY, ro, ri, pts, rot), G1)
    body += '<polygon points="%s" fill="%s"/>' % (star_points(CX - 0.2, CY - 0.2, ro * 0.8, ri * 0.8, pts, rot), W)
    return body, "%d-point star" % pts


def shard(n):
    k = rng.choice((3, 3, 4))
    # keep the pieces chunky: spread the corners out round the circle
    a0 = rng.uniform(0, 2 * math.pi)
    angs = [a0 + i * 2 * math.pi / k + rng.uniform(-0.4, 0.4) for i in range(k)]
    pts = [(CX + math.sin(a) * rng.uniform(1.9, 2.8), CY - math.cos(a) * rng.uniform(1.9, 2.8)) for a in angs]
    poly = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
    body = '<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.4" stroke-linejoin="round"/>' % (poly, W, G2)
    # one darker facet for the lit-from-the-top-left look
    a, b = pts[0], pts[1]
    body += '<polygon points="4,4 %s,%s %s,%s" fill="%s"/>' % (f(a[0]), f(a[1]), f(b[0]), f(b[1]), G1)
    return body, "shard"


def sparkle(n):
    r = 2.6
    body = ('<path d="M4,%s L4,%s M%s,4 L%s,4" stroke="%s" stroke-width="0.7" stroke-linecap="round"/>'
            % (f(4 - r), f(4 + r), f(4 - r), f(4 + r), W))
    if n % 2:
        body += ('<path d="M2.4,2.4 L5.6,5.6 M5.6,2.4 L2.4,5.6" stroke="%s" stroke-width="0.5" stroke-linecap="round"/>' % G1)
    body += '<circle cx="4" cy="4" r="1" fill="%s"/>' % W
    return body, "sparkle"


def ring(n):
    r = 1.8 + (n % 3) * 0.4
    return ('<circle cx="4" cy="4" r="%s" fill="none" stroke="%s" stroke-width="0.8"/>'
            '<circle cx="3.6" cy="3.6" r="0.6" fill="%s"/>' % (f(r), W, G1)), "ring"


for n in range(256):
    if n < 48:
        body, what = speck(n)
    elif n < 112:
        body, what = flake(n)
    elif n < 176:
        body, what = starf(n)
    elif n < 240:
        body, what = shard(n)
    elif n < 250:
        body, what = sparkle(n)
    else:
        body, what = ring(n)
    s.frame(n, "parts: " + what, body)
s.write()
