"""The title logo: ZANDROLUX in bouncing candy-tube letters with snow on top,
alternating the red, green and gold of the decorations."""

from svgart import Sheet, OUTLINE, tube_letter, star, f, LETTERS

s = Sheet("logo.svg", 256, 128, 1, 1, "title logo")
s.generator = __file__

COLOURS = [  # main, shade, glint
    ("#e43b44", "#a22633", "#f6757a"),
    ("#63c74d", "#3e8948", "#fee761"),
    ("#feae34", "#f77622", "#fee761"),
]
# where snow lies on top of each letter, in letter units
SNOW = {
    "Z": [(-0.5, 4.5)], "A": [(0.2, 3.8)], "N": [(-0.7, 0.7), (3.3, 4.7)], "D": [(-0.6, 2.8)],
    "R": [(-0.6, 3.2)], "O": [(0.4, 3.6)], "L": [(-0.7, 0.7)], "U": [(-0.7, 0.7), (3.3, 4.7)],
    "X": [(-0.7, 0.7), (3.3, 4.7)],
}


def snow(x0, x1):
    w = x1 - x0
    d = ("M%s,0.15 C%s,-1.1 %s,-1.25 %s,-0.95 C%s,-1.3 %s,-1.05 %s,0.15 "
         "Q%s,0.75 %s,0.3 Q%s,0.9 %s,0.25 Z" % (
             f(x0), f(x0), f(x0 + w * 0.3), f(x0 + w * 0.5), f(x0 + w * 0.75), f(x1), f(x1),
             f(x1 - w * 0.2), f(x0 + w * 0.55), f(x0 + w * 0.2), f(x0)))
    return ('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="0.32" stroke-linejoin="round"/>'
            % (d, OUTLINE))


body = []
word = "ZANDROLUX"
sc = 5.0
adv = 27.0
x0 = 128 - (8 * adv + 4 * sc) / 2
base_y = 30
st = 1.3
for i, ch in enumerate(word):
    main, shade, glint = COLOURS[i % 3]
    dy = -5 if i % 2 == 0 else 3
    rot = (-5, 4, -3, 5, -4, 3, -5, 4, -3)[i]
    x = x0 + i * adv
    y = base_y + dy
    body.append("<!-- letter %s -->" % ch)
    body.append(tube_letter(ch, x, y, sc, main, shade, light="#ffffff", sw=1.4, outline=0.42,
                            rot=rot, depth=(0.35, 0.4), stretch=st))
    caps = "".join(snow(a, b) for a, b in SNOW[ch])
    body.append('<g transform="translate(%s %s) scale(%s %s) rotate(%s 2 3)">%s</g>' % (f(x), f(y), f(sc), f(sc * st), f(rot), caps))

# a ribbon of fairy lights swinging under the word
wire = "M8,98 Q50,118 92,100 Q130,84 168,102 Q210,120 248,96"
body.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (wire, OUTLINE))
bulbs = [(20, 104, "#ff0044"), (46, 109, "#2ce8f5"), (72, 106, "#fee761"), (100, 97, "#63c74d"),
         (128, 92, "#ff0044"), (156, 97, "#2ce8f5"), (184, 107, "#fee761"), (210, 110, "#63c74d"),
         (236, 101, "#ff0044")]
for (bx, by, col) in bulbs:
    body.append('<rect x="%s" y="%s" width="5" height="4" rx="1" fill="#5a6988" stroke="%s" stroke-width="1.2"/>'
                % (f(bx - 2.5), f(by - 2), OUTLINE))
    body.append('<ellipse cx="%s" cy="%s" rx="4.2" ry="5.6" fill="%s" stroke="%s" stroke-width="1.6"/>'
                % (f(bx), f(by + 7), col, OUTLINE))
    body.append('<ellipse cx="%s" cy="%s" rx="1.3" ry="2" fill="#ffffff"/>' % (f(bx - 1.4), f(by + 5.5)))
# sparkles
for (sx, sy, r) in ((10, 12, 6), (246, 18, 7), (122, 8, 4.5), (236, 70, 4)):
    body.append(star(sx, sy, r, r * 0.35, "#fee761", n=4, sw=1.2))
s.frame(0, "title logo: ZANDROLUX with snow caps and fairy lights", "\n".join(body))
s.write()
