"""Checks the colours a renderer drew for chosen cells of a display file.

Usage: render_colours.py DISPLAY_FILE PNG GEOMETRY
GEOMETRY is "left,top,cell_width,cell_height" in pixels.

The display file is read here on its own (the @XY@ codes, @PAUSE@ dropped,
80 columns), the cells are found by texts of the bundled example's page, and
at each the rendered pixels must show the VGA colours its code asks for: the
centre is nearest to the background or the foreground colour, and the middle of the
cell holds the background and, for a letter, the foreground. Exit 1 on a
wrong colour. Standard library only (zlib for the PNG).
"""
import struct
import sys
import zlib

VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
NEAR = 48  # how far an anti-aliased pixel may stand from the colour it is


def read_png(path):
    """Width, height and rows of (r, g, b) pixels of an 8-bit RGB(A) or palette PNG."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    at, idat, palette = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert interlace == 0, 'interlaced PNG'
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour_type == 3:
            per_byte = 8 // depth
            indexes = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            rows.append([palette[i] for i in indexes])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows


def read_page(path):
    """The page's rows of (character, attribute) cells, 80 columns."""
    rows = []
    attribute = 0x07
    text = open(path, 'rb').read().split(b'\x1a')[0].decode('cp437')
    for line in text.replace('\r\n', '\n').split('\n')[:-1]:
        line = line.replace('@PAUSE@', '')
        cells, at = [], 0
        while at < len(line):
            code = line[at:at + 4]
            if len(code) == 4 and code[0] == code[3] == '@' and all(c in '0123456789ABCDEF' for c in code[1:3]):
                attribute = int(code[1:3], 16)
                at += 4
                continue
            cells.append((line[at], attribute))
            at += 1
        rows.extend(cells[i:i + 80] for i in range(0, max(len(cells), 1), 80))
    return rows


def find(rows, text, after=0):
    """Row and column (from 0) of the first cell of `text` at or below row `after`."""
    for r in range(after, len(rows)):
        found = ''.join(c for c, _ in rows[r]).find(text)
        if found >= 0:
            return r, found
    sys.exit('FAIL: the page has no "%s"' % text)


def chosen_cells(rows):
    """(what, row, column) of the cells to look at, found by their texts."""
    cells = [('title box corner', 0, 0)]
    r, c = find(rows, 'G U L L W I N G')
    cells += [('title box letter', r, c), ('title box blank', r, c - 2)]
    r, c = find(rows, 'N - New!')
    cells.append(('legend letter N', r, c))
    for letter, text in (('C', 'C - Dropped'), ('X', 'X - Exceeded'), ('S', 'S - Sleep')):
        r, c = find(rows, text)
        cells.append(('legend letter ' + letter, r, c))
    r, c = find(rows, 'WALLACE PENDERGRAST')
    cells += [('caller name', r, c), ('caller row bar', r, c - 1)]
    r, c = find(rows, 'AUGUSTINE')
    cells.append(('caller name on red', r, c + 1))
    r, c = find(rows, 'Total Calls')
    line = ''.join(ch for ch, _ in rows[r + 1])
    digit = next(i for i in range(c, c + 12) if line[i].isdigit())
    cells.append(('statistics count', r + 1, digit))
    return cells


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def check_cell(image, geometry, rows, what, r, c):
    width, height, pixels = image
    left, top, cell_width, cell_height = geometry
    character, attribute = rows[r][c]
    foreground, background = VGA[attribute & 15], VGA[(attribute >> 4) & 7]
    x0, y0 = left + c * cell_width, top + r * cell_height
    centre = pixels[int(y0 + cell_height / 2)][int(x0 + cell_width / 2)]
    middle = [pixels[int(y0 + cell_height * fy / 10)][int(x0 + cell_width * fx / 10)]
              for fy in range(2, 9) for fx in range(2, 9)]
    where = '%s (row %d, column %d, "%s", code @%02X@)' % (what, r + 1, c + 1, character, attribute)
    problems = []
    nearest = min(VGA, key=lambda colour: distance(centre, colour))
    if nearest not in (background, foreground):
        problems.append('centre is %s, nearest VGA colour %s' % (centre, nearest))
    if not any(distance(p, background) <= NEAR for p in middle):
        problems.append('no background %s' % (background,))
    if character != ' ' and not any(distance(p, foreground) <= NEAR for p in middle):
        problems.append('no foreground %s' % (foreground,))
    if problems:
        print('FAIL: %s: %s' % (where, '; '.join(problems)))
        return False
    print('ok: %s' % where)
    return True


def main():
    page, png, geometry = sys.argv[1], sys.argv[2], [float(v) for v in sys.argv[3].split(',')]
    rows = read_page(page)
    image = read_png(png)
    results = [check_cell(image, geometry, rows, *cell) for cell in chosen_cells(rows)]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
