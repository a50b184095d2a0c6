"""How a picture is shown smaller than it is, worked out from the rule itself: each pixel of the
smaller picture covers a box of the larger one, rows and columns split as evenly as whole
pixels allow, and takes the colour that covers the fewest pixels of that box (of two as rare,
the later in the palette), the background only where nothing else is. So a line one pixel
wide never drops out, as it does when pixels are merely left out."""

from picture_bytes import PALETTE


def _span(i, small, large):
    first, last = i * large // small, (i + 1) * large // small
    return first, max(last, first + 1)


def reduce_rgb(rgb, width, height, w, h, background=(0, 0, 0)):
    """rgb (width x height, 3 bytes a pixel) shown at w x h; background is the colour that
    palette index 0 shows."""
    def index(k):
        colour = tuple(rgb[k:k + 3])
        return 0 if colour == background else PALETTE.index(colour)

    indices = [index(k) for k in range(0, width * height * 3, 3)]
    shown = {0: bytes(background)}
    shown.update({i: bytes(PALETTE[i]) for i in range(1, 16)})
    columns = [_span(x, w, width) for x in range(w)]
    out = bytearray()
    for y in range(h):
        y0, y1 = _span(y, h, height)
        for x0, x1 in columns:
            count = [0] * 16
            for sy in range(y0, y1):
                row = sy * width
                for sx in range(x0, x1):
                    count[indices[row + sx]] += 1
            found = [c for c in range(1, 16) if count[c]]
            best = min(found, key=lambda c: (count[c], -c)) if found else 0
            out += shown[best]
    return bytes(out)


def on_black(rgb, w, h, width, height):
    """rgb (w x h) centred in a black picture of width x height, as a window shows it."""
    left, top = (width - w) // 2, (height - h) // 2
    black = b"\0\0\0"
    out = bytearray(black * width * top)
    for y in range(h):
        out += black * left + rgb[y * w * 3:(y + 1) * w * 3] + black * (width - w - left)
    out += black * width * (height - h - top)
    return bytes(out)
