"""Checks TVNHIST's HTML page, its JSON document and its screenshots.

Usage: check_history_html.py page PAGE.html HISTORY JSON
       check_history_html.py picture SHOT.png
The page: parsed by html.parser with every element closed and nothing
fetched, no script and no control byte; its day table's figures those of the
history file, its bars' lengths those of the figures, its callers those of
the JSON document, its colours of a contrast of 4.5:1 at least in light and
dark. The picture: nothing drawn in the page's right margin (no overflow),
and the charts' bars drawn. Exit 1 with the reasons on a fault. Standard
library only.
"""
import html.parser
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_colours import read_png  # noqa: E402

VOID = {'meta', 'br', 'hr', 'img', 'input', 'link', 'wbr'}
faults = []


def check(condition, what):
    if not condition:
        faults.append(what)


class Page(html.parser.HTMLParser):
    """The elements' nesting, and the texts of the tables' cells and the bars."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.tables = []   # each a list of rows, each a list of cell texts
        self.cell = None
        self.rects = []    # (attributes, title) of each bar
        self.title = None

    def handle_starttag(self, tag, attrs):
        check(tag not in ('script', 'link', 'img', 'iframe', 'object', 'embed'), f'a <{tag}> element')
        for name, value in attrs:
            check(name not in ('src', 'href') and not name.startswith('on'), f'<{tag} {name}=...>')
        if tag in VOID:
            return
        self.open.append(tag)
        if tag == 'table':
            self.tables.append([])
        elif tag == 'tr':
            self.tables[-1].append([])
        elif tag in ('td', 'th') and self.tables:
            self.cell = ''
        elif tag == 'rect':
            self.rects.append([dict(attrs), ''])
        elif tag == 'title' and 'rect' in self.open:
            self.title = ''

    def handle_startendtag(self, tag, attrs):
        check(tag in VOID or tag in ('line', 'path', 'circle'), f'<{tag}/> in HTML')

    def handle_endtag(self, tag):
        check(bool(self.open) and self.open[-1] == tag, f'</{tag}> closes <{self.open[-1] if self.open else None}>')
        if self.open and self.open[-1] == tag:
            self.open.pop()
        if tag in ('td', 'th') and self.cell is not None:
            self.tables[-1][-1].append(self.cell)
            self.cell = None
        elif tag == 'title' and self.title is not None:
            self.rects[-1][1] = self.title
            self.title = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.title is not None:
            self.title += data


def luminance(colour):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def check_page(page_path, history_path, json_path):
    data = open(page_path, 'rb').read()
    check(not re.search(rb'[\x00-\x09\x0b-\x1f\x7f]', data), 'a control byte in the page')
    text = data.decode('utf-8')
    check(text.startswith('<!DOCTYPE html>\n'), 'no HTML5 doctype')
    check('url(' not in text and '@import' not in text and '@font-face' not in text, 'the style fetches something')
    page = Page()
    page.feed(text)
    page.close()
    check(page.open == [], f'elements left open: {page.open}')

    # The light and the dark colours, each text on each background.
    for scheme in re.findall(r':root \{([^}]*)\}', text):
        colours = dict(re.findall(r'--(\w+): (#[0-9a-f]{6})', scheme))
        for fore in ('text', 'dim'):
            for back in ('page', 'panel'):
                ratio = contrast(colours[fore], colours[back])
                check(ratio >= 4.5, f'--{fore} on --{back}: contrast {ratio:.2f}')

    # The day table against the history file: a row a day of the window.
    history = [line.split(',') for line in open(history_path).read().splitlines()]
    fields = history[0]
    kept = {row[0]: dict(zip(fields, row)) for row in history[1:]}
    days_table, callers_table = page.tables
    header = days_table[0]
    check(header == ['Day', 'Calls', 'Local', 'New', 'Up', 'Down', 'Drops'], f'the day table\'s header {header}')
    names = {'Calls': 'totalCalls', 'Local': 'localLogons', 'New': 'newUsers', 'Up': 'uploads',
             'Down': 'downloads', 'Drops': 'carrierDrops'}
    document = json.load(open(json_path))
    dates = [day['date'] for day in document['days']][-7:]
    rows = days_table[1:8]
    window = [kept.get(date) for date in window_dates(document)]
    for row, day in zip(rows, window):
        expected = [''] * 6 if day is None else [day[names[h]] for h in header[1:]]
        check(row[1:] == expected, f'the row {row} is not {expected}')
    totals = [sum(int(day[names[h]]) for day in window if day) for h in header[1:]]
    check(days_table[8][1:] == [str(t) for t in totals], f'the totals {days_table[8]} are not {totals}')
    kept_days = sum(1 for day in window if day)
    averages = ['%.1f' % (t / kept_days) for t in totals]
    check(days_table[9][1:] == averages, f'the averages {days_table[9]} are not {averages}')

    # The bars: the days' across (360 units for the busiest), the hours'
    # upwards (160 units), each with its value in its title.
    calls = [int(day['totalCalls']) if day else 0 for day in window]
    day_bars, hour_bars = page.rects[:7], page.rects[7:]
    check(len(hour_bars) == 24, f'{len(hour_bars)} bars of hours')
    for (attrs, title), value in zip(day_bars, calls):
        length = value * 360 / max(calls)
        check(abs(float(attrs['width']) - length) < 0.06, f'the bar "{title}" is {attrs["width"]} long, not {length}')
    today = kept[dates[-1]]
    hours = [int(today['hour%02d' % h]) for h in range(24)]
    for (attrs, title), value in zip(hour_bars, hours):
        height = value * 160 / max(hours)
        check(abs(float(attrs['height']) - height) < 0.06, f'the bar "{title}" is {attrs["height"]} high, not {height}')
        check(title.endswith(f': {value} call' + ('' if value == 1 else 's')), f'the bar\'s title "{title}"')

    # The callers: those of the JSON document, cell by cell, in its order.
    marks = {'newUser': 'new user', 'droppedCarrier': 'dropped carrier', 'noActivity': 'no activity',
             'exceededTime': 'time exceeded'}
    expected = [[c['time'], c['name'], c['place'], c['speed'], c['minutes'], ', '.join(marks[m] for m in c['marks'])]
                for c in document['callers']['calls']]
    check(callers_table[1:] == expected, f'the callers {callers_table[1:]} are not those of the JSON {expected}')
    check(document['callers']['date'] == dates[-1], 'the callers are not of the day recorded')


def window_dates(document):
    """The seven dates up to the day recorded."""
    import datetime
    last = datetime.date.fromisoformat(document['callers']['date'])
    return [(last - datetime.timedelta(days=k)).isoformat() for k in range(6, -1, -1)]


def check_picture(path):
    width, height, rows = read_png(path)
    background = rows[0][width - 1]
    margin = max(4, width // 100)
    for y in range(height):
        for x in range(width - margin, width):
            if rows[y][x] != background:
                check(False, f'drawn in the right margin at {x},{y}: the page overflows')
                return
    bar = (0x1f, 0x5f, 0xa8)
    drawn = sum(1 for row in rows for pixel in row if all(abs(a - b) < 24 for a, b in zip(pixel, bar)))
    check(drawn > width * 20, f'{drawn} pixels of bars: the charts are not drawn')


if __name__ == '__main__':
    if sys.argv[1] == 'page':
        check_page(*sys.argv[2:5])
    else:
        check_picture(sys.argv[2])
    for fault in faults:
        print('FAIL:', fault)
    sys.exit(1 if faults else 0)
