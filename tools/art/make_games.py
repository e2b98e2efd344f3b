"""Game icons for the advent calendar: one little scene per game on a rounded
door tile (frames 0..25, games A..Z), plus the two padlocks shown for days
that are not open yet (62 large, 63 small). They must read at 16 units on the
calendar and still look good blown up to 256 behind the title."""

import math
from svgart import Sheet, OUTLINE, f, star, star_points

O = OUTLINE
s = Sheet("games.svg", 32, 32, 8, 64, "game icons")
s.generator = __file__
s.raw_def('<clipPath id="tile"><rect x="2" y="2" width="28" height="28" rx="5"/></clipPath>')


def tile(bg, scene, light=None):
    """Door tile: background colour, clipped scene, top-left glint, outline on top."""
    glint = ('<path d="M3.6,12 L3.6,8 Q3.6,3.6 8,3.6 L12,3.6" fill="none" stroke="%s" stroke-width="1" '
             'stroke-linecap="round" opacity="0.8"/>' % light) if light else ""
    return ('<rect x="2" y="2" width="28" height="28" rx="5" fill="%s"/>' % bg
            + '<g clip-path="url(#tile)">%s</g>' % scene + glint
            + '<rect x="2" y="2" width="28" height="28" rx="5" fill="none" stroke="%s" stroke-width="1.6"/>' % O)


def P(d, fill, sw=1.2, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"%s/>' % (
        d, fill, O, f(sw), extra)


def L(d, colour, w, cap="round"):
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>' % (
        d, colour, f(w), cap)


def C(cx, cy, r, fill, sw=1.2):
    st = ' stroke="%s" stroke-width="%s"' % (O, f(sw)) if sw else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, st)


def R(x, y, w, h, fill, sw=1.2, rx=0):
    st = ' stroke="%s" stroke-width="%s"' % (O, f(sw)) if sw else ""
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>' % (f(x), f(y), f(w), f(h), f(rx), fill, st)


def E(cx, cy, rx, ry, fill, sw=1.2):
    st = ' stroke="%s" stroke-width="%s"' % (O, f(sw)) if sw else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), fill, st)


def eyes(x, y, gap=2.4, r=0.9):
    return C(x, y, r, O, 0) + C(x + gap, y, r, O, 0)


def snow(points):
    return "".join(C(x, y, r, "#ffffff", 0) for x, y, r in points)


icons = []

# A: a flag planted on a field
icons.append(("game A: a flag on a field", tile("#0099db",
    snow([(8, 8, 1), (24, 6, 0.8), (13, 13, 0.7)])
    + P("M0,22 Q16,17 32,21 L32,32 L0,32 Z", "#63c74d")
    + L("M3,27 Q16,23 29,26", "#3e8948", 1.2)
    + R(12.5, 7, 2, 17, "#ead4aa", 1)
    + P("M14.5,7.5 Q19,5.5 21.5,8 Q24,10.5 27,9 L25.5,15 Q22.5,16.5 20,14 Q17.5,12 14.5,14 Z", "#e43b44")
    + L("M16,9 Q19,7.5 21,9.5", "#f6757a", 1)
    + C(13.5, 6.5, 1.6, "#feae34", 1), "#2ce8f5")))

# B: a hopper riding a swinging platform
icons.append(("game B: a hopper on a swinging platform", tile("#124e89",
    snow([(6, 10, 0.9), (26, 14, 0.8), (9, 24, 0.8)])
    + L("M16,1 L21,18", O, 1.6) + L("M16,1 L21,18", "#b86f50", 0.7)
    + L("M7,11 Q8,17 11,20", "#c0cbdc", 1) + L("M5,15 Q6,19 8,21", "#c0cbdc", 1)
    + P("M11,18.5 L29,18.5 L28,22 L12,22 Z", "#b86f50") + L("M12.5,19.7 L27.5,19.7", "#e4a672", 0.9)
    + P("M15,18.3 Q15,11 20,11 Q25,11 25,18.3 Z", "#63c74d")
    + L("M16.8,16 Q17,12.8 19.5,12.6", "#fee761", 0.9)
    + C(19.5, 14.4, 1.5, "#ffffff", 0.8) + C(22.7, 14.4, 1.5, "#ffffff", 0.8)
    + C(19.9, 14.6, 0.6, O, 0) + C(23.1, 14.6, 0.6, O, 0), "#0099db")))

# C: a ball rolling along a winding painted path
icons.append(("game C: a ball on a winding painted path", tile("#265c42",
    L("M3,27 Q9,27 11,20 Q13,13 20,13 Q27,13 27,5", O, 6.5)
    + L("M3,27 Q9,27 11,20 Q13,13 20,13 Q27,13 27,5", "#feae34", 4)
    + L("M3,26.2 Q8.5,26 10.3,19.5", "#fee761", 1)
    + C(20, 12.4, 4.3, "#ffffff", 1.4) + C(21.3, 13.7, 2.2, "#c0cbdc", 0) + C(20, 12.4, 4.3, "none", 1.4)
    + C(18.6, 11, 1.1, "#ffffff", 0)
    + snow([(6, 7, 1), (25, 23, 1), (9, 14, 0.7)]), "#3e8948")))

# D: a ninja caught in a searchlight
icons.append(("game D: a ninja silhouette under a searchlight", tile("#262b44",
    '<polygon points="22,1 6,31 27,31" fill="#fee761" opacity="0.85"/>'
    + P("M19,0 L25,0 L24.5,4 L19.5,4 Z", "#8b9bb4")
    + P("M12,30 L13.5,22 Q11,21 11,17 Q11,12 16,12 Q21,12 21,17 Q21,21 18.5,22 L20,30 Z", "#181425")
    + R(12.2, 15.3, 7.6, 2.2, "#ffffff", 0, 1) + C(14.5, 16.4, 0.7, O, 0) + C(17.5, 16.4, 0.7, O, 0)
    + L("M20.5,14 Q24,12 25.5,14.5", "#181425", 1.5)
    + snow([(5, 6, 0.8), (9, 11, 0.6), (28, 10, 0.7)]), "#5a6988")))

# E: an egg resident saying what it wishes for
icons.append(("game E: an egg resident with a speech bubble", tile("#2ce8f5",
    P("M3,29 L29,29 L29,32 L3,32 Z", "#ffffff", 0) + L("M2,28.4 L30,28.4", O, 1.2)
    + P("M10,28 Q4,28 4,20.5 Q4,12 10,12 Q16,12 16,20.5 Q16,28 10,28 Z", "#ead4aa")
    + L("M6.5,17 Q7,14.2 9,13.8", "#ffffff", 1)
    + C(8.3, 19.5, 0.9, O, 0) + C(11.7, 19.5, 0.9, O, 0) + L("M8.3,23 Q10,24.4 11.7,23", O, 0.9)
    + P("M15.5,4 L28,4 Q29.5,4 29.5,5.5 L29.5,13.5 Q29.5,15 28,15 L20,15 L16.5,18 L17.5,15 L15.5,15 Q14,15 14,13.5 L14,5.5 Q14,4 15.5,4 Z", "#ffffff")
    + R(19.2, 7.5, 5.6, 5, "#e43b44", 0.9) + L("M22,7.5 L22,12.5 M19.2,10 L24.8,10", "#fee761", 1)
    + L("M22,7.4 Q20.5,5.6 20,7.2 M22,7.4 Q23.5,5.6 24,7.2", O, 0.8), "#ffffff")))

# F: a swimmer dodging a flying present
icons.append(("game F: the swimmer dodging objects", tile("#124e89",
    P("M0,12 Q4,10 8,12 Q12,14 16,12 Q20,10 24,12 Q28,14 32,12 L32,32 L0,32 Z", "#0099db")
    + L("M0,13.6 Q4,11.6 8,13.6 Q12,15.6 16,13.6 Q20,11.6 24,13.6 Q28,15.6 32,13.6", "#2ce8f5", 1)
    + C(11, 14.5, 3.6, "#e8b796") + L("M7.6,13 Q9,10 12.5,10.8", "#e43b44", 1.6)
    + C(9.8, 14.2, 0.7, O, 0) + L("M14,17 Q19,15 22,17.5", O, 2.6) + L("M14,17 Q19,15 22,17.5", "#e8b796", 1.2)
    + L("M4,20 Q7,21 8,18", O, 2.6) + L("M4,20 Q7,21 8,18", "#e8b796", 1.2)
    + R(20, 4, 7, 6, "#63c74d", 1, 0.8) + L("M23.5,4 L23.5,10 M20,7 L27,7", "#fee761", 1.1)
    + L("M15,4 L18.5,5 M15,8 L18.5,7.5", "#ffffff", 0.9)
    + C(6, 24, 1, "#2ce8f5", 0) + C(22, 26, 1.3, "#2ce8f5", 0), "#2ce8f5")))

# G: golf ball by the cup and pin
icons.append(("game G: golf cup and ball", tile("#0099db",
    P("M0,17 Q16,12 32,17 L32,32 L0,32 Z", "#63c74d") + L("M2,18.5 Q16,14 30,18.5", "#fee761", 0.9)
    + E(18, 22.5, 5, 2, "#181425", 1) + L("M13.6,22.5 Q18,25.3 22.4,22.5", "#3e8948", 0.9)
    + R(17.3, 4, 1.6, 18.5, "#ffffff", 0.9)
    + P("M18.9,4.2 L27,7 L18.9,10 Z", "#e43b44")
    + C(9, 25, 3.3, "#ffffff", 1.2) + C(9.8, 25.8, 1.5, "#c0cbdc", 0) + C(8, 24, 0.8, "#ffffff", 0)
    + snow([(6, 8, 1), (11, 5, 0.7), (26, 13, 0.8)]), "#2ce8f5")))

# H: a brown hill sheep (the flock's breed) by the open pen gate
icons.append(("game H: a sheep and the pen gate", tile("#63c74d",
    R(19, 8, 2.4, 20, "#b86f50", 1) + R(27, 8, 2.4, 20, "#b86f50", 1)
    + R(18, 12, 14, 2.6, "#e4a672", 1) + R(18, 19, 14, 2.6, "#e4a672", 1)
    + L("M3,27 L29,27", "#3e8948", 1.5)
    + R(6.5, 22, 2, 5, O, 0) + R(13, 22, 2, 5, O, 0)
    + P("M6,22.5 Q3,22.5 3.5,19 Q3,15 6.5,15 Q8,11.8 11.5,13 Q15,11.5 16.5,15 Q19.5,16 18.5,19.5 Q18.5,23 15,22.5 Q11,24.5 6,22.5 Z", "#733e39")
    + L("M6,17 Q7,14.5 9.5,14.6", "#c28569", 0.9)
    + E(17.5, 16.5, 2.8, 3.4, "#3e2731", 1.1) + C(18.4, 16, 0.7, "#ffffff", 0)
    + E(15.6, 14.4, 1.4, 0.8, "#3e2731", 0.8), "#fee761")))

# I: squares bursting in a chain
icons.append(("game I: a chain of bursting squares", tile("#262b44",
    R(4.5, 19, 8, 8, "#0099db", 1.2, 1) + L("M6,24.5 L6,20.5 L10,20.5", "#2ce8f5", 1)
    + R(13, 11.5, 7, 7, "#feae34", 1.2, 1) + L("M14.4,16.5 L14.4,13 L18,13", "#fee761", 1)
    + star(23.5, 9.5, 7.5, 3, "#fee761", 8, sw=1.1) + star(23.5, 9.5, 3.8, 1.6, "#ffffff", 8, 22.5, None)
    + "".join(C(x, y, r, "#ffffff", 0.6) for x, y, r in ((29, 17, 1.3), (16, 5, 1.2), (28, 3.5, 1)))
    + L("M9,18 L12,15.5 M17,10 L19,8.5", "#c0cbdc", 0.8), "#5a6988")))

# J: a wrestler hurling a robot
icons.append(("game J: a wrestler throwing a robot", tile("#68386c",
    '<g transform="rotate(28 21 11)">'
    + R(16, 7, 10, 8.5, "#c0cbdc", 1.2, 1.5) + R(17.2, 8.8, 7.6, 3, "#3a4466", 0, 1) + C(19.3, 10.3, 0.9, "#ff0044", 0)
    + C(22.7, 10.3, 0.9, "#ff0044", 0) + L("M21,7 L21,3.6", O, 1.1) + C(21, 3.2, 1.2, "#fee761", 0.9)
    + R(17.5, 15.5, 7, 4, "#8b9bb4", 1.1, 1) + "</g>"
    + L("M7,8 Q9,4 13,3.5 M5,12 Q6.5,8.5 9,7.5", "#b55088", 1)
    + P("M3,32 L3,27 Q3,19 10.5,19 Q18,19 18,27 L18,32 Z", "#e43b44")
    + P("M5.8,26 Q5.8,21.5 10.5,21.5 Q15.2,21.5 15.2,26 Q15.2,30 10.5,30 Q5.8,30 5.8,26 Z", "#ffffff", 0.9)
    + P("M6.7,24.2 L9.6,25 L9,26.5 L6.8,26 Z", O, 0.4) + P("M14.3,24.2 L11.4,25 L12,26.5 L14.2,26 Z", O, 0.4)
    + L("M6,22 L10.5,23 L15,22", "#fee761", 1.2), "#b55088")))

# K: a craft trailing a hook on its tether
icons.append(("game K: a craft with a hook on a tether", tile("#193c3e",
    "".join(C(x, y, r, col, 1) for x, y, r, col in ((23, 8, 3, "#b55088"), (27.5, 15, 2.2, "#63c74d"), (6, 25, 2.4, "#feae34"),
                                                    (26, 26, 2.8, "#0099db")))
    + L("M10,9.5 Q15,19 19,21", "#ffffff", 0.9)
    + '<g transform="rotate(-28 9 8)">' + P("M9,2.5 L13.5,12.5 L9,10.5 L4.5,12.5 Z", "#ffffff") + L("M9,4.5 L7,9.7", "#c0cbdc", 0.9) + "</g>"
    + L("M18,19 L20,21.5 Q20.5,24.5 18.5,25 Q17,25.2 16.5,23.5", O, 2.6) + L("M18,19 L20,21.5 Q20.5,24.5 18.5,25 Q17,25.2 16.5,23.5", "#feae34", 1.2)
    + snow([(15, 5, 0.7), (4, 17, 0.6), (13, 29, 0.7)]), "#265c42")))

# L: a runner chased by its own ghost
icons.append(("game L: a runner with a ghost behind", tile("#3a4466",
    '<g opacity="0.6">' + P("M5,26 L5,14 Q5,8.5 10,8.5 Q15,8.5 15,14 L15,26 L13.3,24 L11.6,26 L10,24 L8.4,26 L6.7,24 Z", "#c0cbdc", 1)
    + C(8.2, 14.5, 1, O, 0) + C(11.6, 14.5, 1, O, 0) + "</g>"
    + L("M26,19 L30,25 M22,19.5 L18,24", O, 3) + L("M26,19 L30,25 M22,19.5 L18,24", "#e43b44", 1.4)
    + C(23.5, 13.5, 5.5, "#feae34", 1.3) + L("M20,12 Q20.5,9.5 23,9", "#fee761", 1)
    + C(25, 12.5, 1, O, 0) + C(27.5, 12.5, 1, O, 0)
    + L("M14.5,18 L17.5,18 M15.5,21 L18,21", "#ffffff", 1)
    + L("M2,28.5 L30,28.5", "#8b9bb4", 1.5), "#5a6988")))

# M: the treasure chest and its key
icons.append(("game M: a treasure chest and key", tile("#3e2731",
    R(3, 27, 26, 5, "#5a6988", 1) + L("M11,27 L11,32 M21,27 L21,32", O, 1)
    + P("M5,18 L5,13 Q5,8 10,8 L22,8 Q27,8 27,13 L27,18 Z", "#be4a2f")
    + R(5, 17, 22, 10, "#b86f50", 1.2) + L("M7,12 Q7,10 9.5,10", "#d77643", 1)
    + R(9.5, 8, 2.5, 19, "#feae34", 1) + R(20, 8, 2.5, 19, "#feae34", 1)
    + R(14, 15, 4, 5, "#fee761", 1) + R(15.4, 16.6, 1.2, 2, O, 0)
    + '<g transform="rotate(-35 25 22)">' + C(22, 22, 2.6, "#fee761", 1.1) + C(22, 22, 0.9, "#3e2731", 0)
    + P("M24.5,21.2 L30.5,21.2 L30.5,24.8 L29.2,24.8 L29.2,22.8 L27.8,22.8 L27.8,24.2 L26.5,24.2 L26.5,22.8 L24.5,22.8 Z", "#fee761", 1) + "</g>"
    + "".join(star(x, y, r, r * 0.35, "#ffffff", 4, sw=None) for x, y, r in ((5.5, 5.5, 2.2), (28, 4.5, 1.8))), "#733e39")))

# N: a little bird flying down a tunnel
icons.append(("game N: a bird in a tunnel", tile("#124e89",
    P("M0,0 L32,0 L32,7 L26,7 L26,10 L18,10 L18,6 L8,6 L8,9 L0,9 Z", "#3e8948")
    + P("M0,32 L0,24 L6,24 L6,21 L14,21 L14,25 L24,25 L24,22 L32,22 L32,32 Z", "#3e8948")
    + L("M1,23 L5.5,23 M15,24 L23,24", "#63c74d", 1) + R(0, 27, 32, 5, "#265c42", 0)
    + E(15.5, 15.5, 5.5, 4.5, "#fee761", 1.3) + L("M11.5,14 Q12.5,12 15,11.8", "#ffffff", 0.9)
    + P("M13.5,15.5 Q11,20.5 8.5,17.5 Q10,15 13.5,15.5 Z", "#feae34", 1)
    + C(18.2, 14.3, 1.1, O, 0) + P("M20.6,15.6 L24,16.6 L20.6,17.8 Z", "#f77622", 0.9)
    + L("M2,14 L6,14 M3,18 L7,18", "#2ce8f5", 0.9), "#0099db")))

# O: a shooter ringed by crawlers
icons.append(("game O: a shooter among crawlers", tile("#3a4466",
    L("M2,11 L30,11 M2,21 L30,21 M11,2 L11,30 M21,2 L21,30", "#262b44", 0.8)
    + "".join('<g transform="translate(%s %s) rotate(%s)">%s</g>' % (f(x), f(y), f(a),
              E(0, 0, 3, 2.3, "#b55088", 1) + L("M-2,-2.3 L-3,-3.8 M0,-2.3 L0,-3.9 M2,-2.3 L3,-3.8 M-2,2.3 L-3,3.8 M0,2.3 L0,3.9 M2,2.3 L3,3.8", O, 0.8)
              + C(2, -0.8, 0.6, "#fee761", 0) + C(2, 0.8, 0.6, "#fee761", 0))
              for x, y, a in ((6.5, 7, 45), (26, 8, 140), (6.5, 25, -40), (25.5, 25.5, 210)))
    + L("M16,16 L24,11", O, 3.4) + L("M16,16 L24,11", "#8b9bb4", 1.6)
    + C(16, 16, 4.5, "#63c74d", 1.3) + C(15, 15, 2, "#fee761", 0)
    + L("M25.5,10 L28,8.5", "#fee761", 1.3), "#5a6988")))

# P: a creature hopping across coloured tiles
tiles_p = []
cols_p = ["#e43b44", "#feae34", "#63c74d", "#0099db", "#b55088", "#2ce8f5"]
for j in range(3):
    for i in range(4):
        col = cols_p[(i + j * 2) % len(cols_p)]
        x, y = 1 + i * 7.5, 14 + j * 6.5
        tiles_p.append(R(x + 0.5, y + 0.5, 6.5, 5.5, col if (i, j) != (3, 0) else "#262b44", 1, 1))
icons.append(("game P: a creature hopping on coloured tiles", tile("#262b44",
    "".join(tiles_p)
    + E(12.5, 16.5, 4, 1.2, O, 0)
    + P("M8.5,11 Q8.5,4.5 13,4.5 Q17.5,4.5 17.5,11 Q17.5,13.5 13,13.5 Q8.5,13.5 8.5,11 Z", "#f6757a")
    + L("M10.2,8.5 Q10.5,6.2 12.5,6", "#ffffff", 0.9) + C(12, 9, 0.9, O, 0) + C(15, 9, 0.9, O, 0)
    + L("M4,6 Q5,3 7,3.5 M20,4 Q22,2.5 23,5", "#ffffff", 0.8), "#5a6988")))

# Q: a ladder down through a hole in the floor
icons.append(("game Q: a ladder and a hole in a floor", tile("#3a4466",
    R(0, 15, 32, 17, "#b86f50", 0) + L("M0,15 L32,15", O, 1.2)
    + L("M0,21 L32,21 M0,27 L32,27 M9,15 L9,21 M21,21 L21,27 M13,27 L13,32", "#733e39", 0.9)
    + P("M7,22.5 Q6,18.5 11,18.5 L21,18.5 Q26,18.5 25,22.5 Q24,26.5 16,26.5 Q8,26.5 7,22.5 Z", "#181425")
    + L("M12,3 L12,24 M20,3 L20,24", O, 2.8) + L("M12,3 L12,24 M20,3 L20,24", "#feae34", 1.4)
    + L("M12,6 L20,6 M12,11 L20,11 M12,16 L20,16 M12,21 L20,21", O, 2.4)
    + L("M12,6 L20,6 M12,11 L20,11 M12,16 L20,16 M12,21 L20,21", "#fee761", 1)
    + snow([(5, 6, 0.9), (27, 9, 0.8), (4, 12, 0.6)]), "#5a6988")))

# R: balls on a felt table
icons.append(("game R: balls on a table", tile("#733e39",
    R(4, 4, 24, 24, "#3e8948", 1.2, 3) + L("M6,24 L6,8 Q6,6 8,6 L24,6", "#63c74d", 1)
    + C(5.5, 5.5, 1.6, O, 0) + C(26.5, 5.5, 1.6, O, 0) + C(5.5, 26.5, 1.6, O, 0) + C(26.5, 26.5, 1.6, O, 0)
    + "".join(C(x, y, 3.3, col, 1.1) + C(x - 1.1, y - 1.1, 0.9, "#ffffff", 0)
              for x, y, col in ((11, 12, "#e43b44"), (20, 11, "#fee761"), (16, 19.5, "#0099db"), (23, 22, "#ffffff")))
    + L("M3,31 L12,22", O, 2.2) + L("M3,31 L12,22", "#e4a672", 1), "#b86f50")))

# S: the long sea creature winding through a cave
icons.append(("game S: the long sea creature in a cave", tile("#193c3e",
    P("M0,0 L32,0 L32,6 Q26,9 22,5 Q16,2 12,7 Q6,10 0,6 Z", "#5a6988")
    + P("M0,32 L0,26 Q6,22 11,26 Q17,29 22,25 Q27,22 32,26 L32,32 Z", "#5a6988")
    + L("M2,5.5 Q6,8 11,5.8", "#8b9bb4", 1)
    + L("M3,17 Q7,12 11,17 Q15,22 19,17 Q22,13.5 24,15", O, 5.6)
    + L("M3,17 Q7,12 11,17 Q15,22 19,17 Q22,13.5 24,15", "#63c74d", 3.4)
    + L("M4.3,15.4 Q7,12.8 9.8,15.3 M13,18.7 Q15,20.4 17.4,18.7", "#fee761", 0.9)
    + E(25.5, 14.5, 4, 3.2, "#63c74d", 1.2) + C(26.5, 13.5, 1.2, "#ffffff", 0.7) + C(26.8, 13.6, 0.5, O, 0)
    + C(7, 25, 0.9, "#2ce8f5", 0) + C(27, 20, 1.1, "#2ce8f5", 0.6) + C(29, 17.5, 0.7, "#2ce8f5", 0.5), "#265c42")))

# T: a thrust ship threading a cave
icons.append(("game T: a thrust ship in a cave", tile("#262b44",
    P("M0,0 L32,0 L32,8 L25,11 L20,6 L12,9 L6,5 L0,9 Z", "#733e39")
    + P("M0,32 L0,24 L7,26 L12,21 L19,25 L25,20 L32,24 L32,32 Z", "#733e39")
    + L("M1,23.8 L6.5,25.5 M13,22 L18,24.5", "#b86f50", 1)
    + '<g transform="rotate(30 16 15)">'
    + P("M14,20 L16,25.5 L18,20 Z", "#feae34", 0.9) + P("M15,20 L16,23 L17,20 Z", "#fee761", 0)
    + P("M16,8 L20.5,20 L16,18 L11.5,20 Z", "#ffffff") + L("M16,10.5 L13.5,17.5", "#c0cbdc", 1) + "</g>"
    + star(27.5, 16, 2.6, 1, "#2ce8f5", 4, sw=0.8), "#3a4466")))

# U: a planet under a glowing shield
icons.append(("game U: a planet with a shield", tile("#181425",
    snow([(5, 5, 0.7), (27, 7, 0.9), (8, 27, 0.6), (26, 27, 0.8), (17, 3.5, 0.5)])
    + L("M6.5,16 A9.5,9.5 0 0,1 16,6.5", O, 3.2) + L("M6.5,16 A9.5,9.5 0 0,1 16,6.5", "#2ce8f5", 1.6)
    + L("M25.5,16 A9.5,9.5 0 0,1 20,24.5", O, 3.2) + L("M25.5,16 A9.5,9.5 0 0,1 20,24.5", "#2ce8f5", 1.6)
    + C(16, 16, 6, "#0099db", 1.2)
    + P("M12,13 Q14,11 16,12.5 Q17,14.5 15,15.5 Q12.5,16.5 12,13 Z M16.5,18 Q19,16.5 20.5,18.5 Q19.5,21 17.5,20.5 Z", "#63c74d", 0.7)
    + L("M11.8,17.5 Q11.5,13 14.5,11.3", "#2ce8f5", 0.8)
    + L("M27,3 L22.5,8", "#e43b44", 1.4) + C(22, 8.5, 1.3, "#fee761", 0.8), "#3a4466")))

# V: a small ship circling a whirlpool
swirl = []
for k in range(3):
    pts = []
    for i in range(28):
        t = i / 27.0
        a = math.radians(k * 120 + t * 300)
        r = 1.5 + t * 12
        pts.append((16 + math.sin(a) * r, 16 - math.cos(a) * r))
    swirl.append("M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts))
icons.append(("game V: a ship by a whirlpool", tile("#a22633",
    L(" ".join(swirl), "#733e39", 3.2) + L(" ".join(swirl), "#f6757a", 1.4)
    + C(16, 16, 2.2, "#181425", 0)
    + '<g transform="rotate(120 25 23)">' + P("M25,18.5 L28.5,27 L25,25.5 L21.5,27 Z", "#ffffff", 1.1) + "</g>"
    + C(7, 7, 1, "#fee761", 0.6) + C(26, 6, 0.8, "#fee761", 0.5), "#e43b44")))

# W: bricks, ball and paddle
bricks = []
for j, col in enumerate(("#e43b44", "#feae34", "#63c74d")):
    for i in range(4):
        if (i, j) in ((1, 2), (2, 2)):
            continue
        bricks.append(R(2.5 + i * 7 - (j % 2) * 3.5, 4 + j * 4.5, 6.5, 4, col, 0.9, 0.6))
icons.append(("game W: paddle, ball and bricks", tile("#124e89",
    "".join(bricks) + R(27 - 3.5, 13, 6.5, 4, "#63c74d", 0.9, 0.6)
    + L("M8,26 L14,19 L17,22", "#ffffff", 0.8) + C(19, 20, 2, "#ffffff", 1)
    + R(4.5, 25, 10, 3.2, "#c0cbdc", 1.1, 1.6) + L("M6,26.3 L12,26.3", "#ffffff", 0.9), "#0099db")))

# X: missiles streaking down on towers, with the crosshair
icons.append(("game X: crosshair, towers and missiles", tile("#262b44",
    snow([(6, 4, 0.6), (14, 7, 0.5), (27, 4, 0.7)])
    + P("M0,32 L0,27 L32,27 L32,32 Z", "#3e8948")
    + R(4, 20, 5, 7, "#8b9bb4", 1) + R(23, 19, 5.5, 8, "#8b9bb4", 1) + R(13.5, 22, 5, 5, "#8b9bb4", 1)
    + R(5.5, 17.5, 2, 3, "#e43b44", 0.8) + R(24.7, 16.5, 2, 3, "#e43b44", 0.8)
    + L("M3,2 L10,13 M24,2 L19,10", "#ff0044", 1.2) + C(10, 13, 1.3, "#fee761", 0.8) + C(19, 10, 1.3, "#fee761", 0.8)
    + C(19, 10, 4.2, "none", 2.4) + '<circle cx="19" cy="10" r="4.2" fill="none" stroke="#ffffff" stroke-width="1"/>'
    + L("M19,3.5 L19,6.5 M19,13.5 L19,16.5 M12.5,10 L15.5,10 M22.5,10 L25.5,10", "#ffffff", 1), "#3a4466")))

# Y: three matching gems in a row
def gem(x, y, col, light, dark):
    return (P("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(x), f(y - 4.5), f(x + 4), f(y), f(x), f(y + 4.5), f(x - 4), f(y)), col, 1.1)
            + P("M%s,%s L%s,%s L%s,%s Z" % (f(x), f(y - 4.5), f(x - 4), f(y), f(x), f(y)), light, 0)
            + P("M%s,%s L%s,%s L%s,%s Z" % (f(x), f(y + 4.5), f(x + 4), f(y), f(x), f(y)), dark, 0)
            + P("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(x), f(y - 4.5), f(x + 4), f(y), f(x), f(y + 4.5), f(x - 4), f(y)), "none", 1.1))
icons.append(("game Y: three matching tiles", tile("#3a4466",
    "".join(R(2.5 + i * 9, 2.5 + j * 9, 9, 9, "#262b44" if (i + j) % 2 else "#3a4466", 0) for i in range(3) for j in range(3))
    + gem(7, 7, "#63c74d", "#fee761", "#3e8948") + gem(25, 7, "#0099db", "#2ce8f5", "#124e89")
    + gem(7, 25, "#feae34", "#fee761", "#f77622") + gem(25, 25, "#b55088", "#f6757a", "#68386c")
    + gem(16, 25, "#0099db", "#2ce8f5", "#124e89") + gem(16, 7, "#63c74d", "#fee761", "#3e8948")
    + R(2.8, 11.8, 26.4, 8.4, "#fee761", 0, 2).replace('fill="#fee761"', 'fill="#fee761" opacity="0.35"')
    + gem(7, 16, "#e43b44", "#f6757a", "#a22633") + gem(16, 16, "#e43b44", "#f6757a", "#a22633") + gem(25, 16, "#e43b44", "#f6757a", "#a22633")
    + '<rect x="2.8" y="11.8" width="26.4" height="8.4" rx="2" fill="none" stroke="#ffffff" stroke-width="1"/>', "#5a6988")))

# Z: a gift and a bomb riding the wrapping machine's belt
icons.append(("game Z: a gift and a bomb at a wrapping machine", tile("#124e89",
    P("M20,2 L32,2 L32,20 L20,20 Z", "#8b9bb4") + R(22, 10, 10, 10, "#181425", 0) + L("M22,10 L32,10", O, 1)
    + L("M23,5 L30,5", "#c0cbdc", 1.2) + C(24, 7.5, 0.9, "#63c74d", 0) + C(27, 7.5, 0.9, "#ff0044", 0)
    + R(0, 21, 32, 5, "#5a6988", 1.1) + "".join(C(3 + i * 6.5, 23.5, 1.4, "#3a4466", 0.7) for i in range(5))
    + R(3, 12.5, 8, 8, "#e43b44", 1.1) + L("M7,12.5 L7,20.5 M3,16 L11,16", "#fee761", 1.4)
    + P("M7,12.3 Q4.5,9.2 4,11.6 Q4.2,12.8 7,12.3 Q9.5,9.2 10,11.6 Q9.8,12.8 7,12.3 Z", "#fee761", 0.9)
    + C(16, 16.6, 3.8, "#262b44", 1.2) + C(14.8, 15.3, 1, "#8b9bb4", 0)
    + R(15, 11.4, 2.2, 1.6, "#5a6988", 0.8) + L("M16.2,11.4 Q17,8.5 19.2,9", "#e4a672", 0.9)
    + star(19.5, 8.7, 2, 0.8, "#fee761", 5, sw=0.6), "#0099db")))

def font_glyph(ch):
    """Rows of the pixel font's glyph for ch ('#' ink), read from content/font/glyphs.txt."""
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "font", "glyphs.txt")
    rows, found = [], False
    with open(path) as fh:
        for line in fh:
            line = line.rstrip("\n")
            if found:
                if not line or line.startswith("@"):
                    break
                rows.append(line)
            elif line == "@" + ch:
                found = True
    return rows[:7]


def door_number(ch):
    """The game's letter on a cream plate in the lower right, like the number on an advent
    calendar door, in the menu's own pixel letters so it reads even at 16 units."""
    px = 1.9
    rows = font_glyph(ch)
    width = max(len(r) for r in rows)
    plate_w, plate_h = width * px + 3.2, 7 * px + 3.2
    x0, y0 = 29.6 - plate_w, 29.6 - plate_h
    ink = []
    for j, row in enumerate(rows):
        for i, c in enumerate(row):
            if c == "#":
                x, y = x0 + 1.6 + i * px, y0 + 1.6 + j * px
                ink.append("M%s,%sh%sv%sh-%sz" % (f(x), f(y), f(px), f(px), f(px)))
    return (R(x0, y0, plate_w, plate_h, "#ead4aa", 1.2, 2.2)
            + '<path d="%s" fill="#181425"/>' % "".join(ink))


for n, (comment, body) in enumerate(icons):
    s.frame(n, comment + ", with its letter", body + door_number(chr(ord("A") + n)))


def padlock(scale_detail):
    """Gold padlock with a silver shackle; the small one drops the glints."""
    out = [L("M9.5,15 L9.5,10 Q9.5,4.8 16,4.8 Q22.5,4.8 22.5,10 L22.5,15", O, 5.8),
           L("M9.5,15 L9.5,10 Q9.5,4.8 16,4.8 Q22.5,4.8 22.5,10 L22.5,15", "#c0cbdc", 2.8),
           R(5, 14, 22, 15.5, "#feae34", 1.8, 3),
           P("M14,19.5 Q14,17.5 16,17.5 Q18,17.5 18,19.5 Q18,20.8 17,21.3 L17.8,25.5 L14.2,25.5 L15,21.3 Q14,20.8 14,19.5 Z", "#3e2731", 0.8)]
    if scale_detail:
        out.insert(2, L("M8.3,13 L8.3,10 Q8.3,6.5 12.2,5.2", "#ffffff", 0.9))
        out += [R(7, 16, 18, 2, "#fee761", 0, 1), R(7, 26, 18, 1.8, "#f77622", 0, 0.9),
                C(8.3, 19, 0.9, "#f77622", 0), C(23.7, 19, 0.9, "#f77622", 0), C(8.3, 25, 0.9, "#f77622", 0), C(23.7, 25, 0.9, "#f77622", 0)]
    return "".join(out)


s.frame(62, "games: large padlock for a day still locked", padlock(True))
s.frame(63, "games: small padlock for a locked calendar column",
        L("M10,15 L10,10.5 Q10,5 16,5 Q22,5 22,10.5 L22,15", O, 6.5)
        + L("M10,15 L10,10.5 Q10,5 16,5 Q22,5 22,10.5 L22,15", "#c0cbdc", 3)
        + R(5, 14, 22, 14.5, "#feae34", 2, 3) + R(13.8, 18, 4.4, 6.5, "#3e2731", 0, 2))
s.write()
