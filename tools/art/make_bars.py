"""Menu bars (128 x 32 each): rounded candy-coloured bars, plain and striped,
for menu rows and meters."""

from svgart import Sheet, OUTLINE, f

s = Sheet("bars.svg", 128, 32, 4, 16, "menu bars")
s.generator = __file__
COLS = [("#e43b44", "#f6757a", "#a22633", "red"), ("#63c74d", "#fee761", "#3e8948", "green"),
        ("#0099db", "#2ce8f5", "#124e89", "blue"), ("#feae34", "#fee761", "#f77622", "gold"),
        ("#b55088", "#f6757a", "#68386c", "purple"), ("#c0cbdc", "#ffffff", "#8b9bb4", "silver"),
        ("#5a6988", "#8b9bb4", "#3a4466", "slate"), ("#262b44", "#3a4466", "#181425", "night")]
s.raw_def('<clipPath id="bar"><rect x="3" y="4" width="122" height="23" rx="11.5"/></clipPath>')


def bar(main, light, dark, stripes):
    out = ['<rect x="3" y="6" width="122" height="23" rx="11.5" fill="%s"/>' % OUTLINE,
           '<rect x="3" y="4" width="122" height="23" rx="11.5" fill="%s"/>' % dark,
           '<rect x="5" y="5" width="118" height="18" rx="9" fill="%s"/>' % main]
    if stripes:
        out.append('<g clip-path="url(#bar)">%s</g>' % "".join(
            '<path d="M%s,4 L%s,4 L%s,27 L%s,27 Z" fill="#ffffff" opacity="0.9"/>' % (f(x), f(x + 7), f(x - 5), f(x - 12))
            for x in range(6, 150, 20)))
    out.append('<path d="M12,9 L110,9" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % light)
    out.append('<rect x="3" y="4" width="122" height="23" rx="11.5" fill="none" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
    return "\n".join(out)


for i, (main, light, dark, name) in enumerate(COLS):
    s.frame(i, "bars: plain %s bar" % name, bar(main, light, dark, False))
    s.frame(8 + i, "bars: candy-striped %s bar" % name, bar(main, light, dark, True))
s.write()
