"""The contrast of text on a screenshot: per region, its background (the
commonest colour) against the colour farthest from it in luminance (the
text's), as WCAG measures contrast. A region fails below the least ratio
given, or where it holds a colour it must not (a shadow).
  contrast.py IMAGE.png LEAST-RATIO NAME:X,Y,W,H[:NOT-R,G,B] ...
"""
import subprocess
import sys
from collections import Counter


def luminance(rgb):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def region(image, x, y, w, h):
    ppm = subprocess.run(['convert', image, '-crop', f'{w}x{h}+{x}+{y}', '+repage', '-depth', '8',
                          'ppm:-'], check=True, capture_output=True).stdout
    # P6, width, height, maxval, then the pixels.
    fields = ppm.split(maxsplit=4)
    data = fields[4]
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - len(data) % 3, 3)]


def main():
    image, least = sys.argv[1], float(sys.argv[2])
    failed = False
    for area in sys.argv[3:]:
        parts = area.split(':')
        name, (x, y, w, h) = parts[0], map(int, parts[1].split(','))
        pixels = Counter(region(image, x, y, w, h))
        background = pixels.most_common(1)[0][0]
        text = max(pixels, key=lambda c: ratio(c, background))
        measured = ratio(text, background)
        line = f'{name}: text {text} on {background}, {measured:.2f}:1'
        if measured < least:
            line += f' (below {least}:1)'
            failed = True
        if len(parts) > 2:
            banned = tuple(map(int, parts[2].split(',')))
            if pixels[banned]:
                line += f', {pixels[banned]} pixels of {banned}'
                failed = True
        print(line)
    sys.exit(1 if failed else 0)


main()
