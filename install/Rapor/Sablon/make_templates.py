#!/usr/bin/env python3
"""Writes the note and contract templates of Rapor/Sablon (*.fr3).

The templates are generated so that the twenty-one layouts share one note text, one set of
field expressions and the same block geometry. Run it from anywhere:

    python3 install/Rapor/Sablon/make_templates.py

and commit the .fr3 files it writes next to itself. Coordinates below are millimetres inside
the page margins (band-relative); the writer turns them into the 96-dpi pixels of the format.
"""

import os

MM = 96.0 / 25.4
HERE = os.path.dirname(os.path.abspath(__file__))

# ----------------------------------------------------------------------------- colours (BGR)


def bgr(rgb):
    r, g, b = (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF
    return str((b << 16) | (g << 8) | r)


GREY = bgr(0xEDEDED)
NAVY = bgr(0x1F3C88)
PALE_BLUE = bgr(0xE3ECF8)
DARK_RED = bgr(0x8B1A1A)
PALE_CREAM = bgr(0xFBF6E9)
WHITE = bgr(0xFFFFFF)
GRAY_TEXT = bgr(0x555555)

# ----------------------------------------------------------------------------- field texts

T = 'Fr_Senet_Tutar'
B = 'Fr_Senet_Borclu'
A = 'Fr_Senet_Ayar'
FI = 'Fr_Firma'


def f(ds, field):
    return '<%s."%s">' % (ds, field)


def show(ds, field):
    return '[%s."%s"]' % (ds, field)


def date(field, pattern='dd.mm.yyyy'):
    return "[FormatDateTime('%s', %s)]" % (pattern, f(T, field))


def joined(ds, *fields):
    # Several text fields on one line; empty ones leave no stray blanks.
    expr = (" + ' ' + ").join(f(ds, x) for x in fields)
    return '[Trim(%s)]' % expr


def either(ds1, field1, ds2, field2):
    # The first value unless it is empty.
    return "[IIF(Trim(%s) <> '', %s, %s)]" % (f(ds1, field1), f(ds1, field1), f(ds2, field2))


PAYEE = either(A, 'FIRMA', FI, 'UNVANI')
COURT = either(A, 'MAHKEME', FI, 'IL')
PLACE = either(FI, 'IL', A, 'MAHKEME')
NUMBER = '[Line]/[%s]' % f('Fr_R1', 'ADET')


def figures(foreign):
    return '#[%s."TUTAR"] %s#' % (T, show(T, 'PARA_BIRIMI') if foreign else 'TL')


def words(foreign):
    if foreign:
        return '[Trim(<Senet_Yazi_Doviz>)] ' + show(T, 'PARA_BIRIMI')
    return '[Trim(<Senet_Yazi>)]'


def note_sentence(foreign):
    text = ('İşbu emre muharrer senedim' + show(A, 'SENEDIM') + ' mukabilinde '
            + date('VADE_TARIHI', 'd mmmm yyyy') + ' tarihinde Sayın ' + PAYEE
            + ' veyahut emrühavale' + show(A, 'EMRUHAVALE') + ' yukarıda yazılı yalnız #'
            + words(foreign) + '# ödeyeceği' + show(A, 'ODEYECEGIM') + '. Bedeli '
            + show(A, 'BEDEL') + ' ahzolunmuştur.')
    if foreign:
        text += (' Ödeme, ödeme günündeki T.C. Merkez Bankası döviz satış kuru üzerinden'
                 ' Türk Lirası olarak da yapılabilir.')
    text += (' Bu senet vadesinde ödenmediği takdirde müteakip senetlerin de muacceliyet'
             ' kesbedeceğini, ihtilaf vukuunda ' + COURT
             + ' mahkemelerinin selahiyetini şimdiden kabul eyleri' + show(A, 'KABUL') + '.')
    return text


# ----------------------------------------------------------------------------- XML writer


def esc(s):
    out = []
    for ch in s:
        if ch == '&':
            out.append('&#38;')
        elif ch == '<':
            out.append('&#60;')
        elif ch == '>':
            out.append('&#62;')
        elif ch == '"':
            out.append('&#34;')
        elif ch == '\n':
            out.append('&#13;&#10;')
        else:
            out.append(ch)
    return ''.join(out)


def num(v):
    s = ('%.5f' % v).rstrip('0').rstrip('.')
    return s if s not in ('', '-0') else '0'


def fh(pt):
    return str(-int(round(pt * 96.0 / 72.0)))


class Obj:
    def __init__(self, cls, name, x, y, w, h, attrs):
        self.cls, self.name = cls, name
        self.x, self.y, self.w, self.h = x, y, w, h
        self.attrs = attrs

    def xml(self, indent):
        a = [('Name', self.name), ('Left', num(self.x * MM)), ('Top', num(self.y * MM)),
             ('Width', num(self.w * MM)), ('Height', num(self.h * MM))]
        a += self.attrs
        return '%s<%s %s/>' % (indent, self.cls, ' '.join('%s="%s"' % (k, esc(v)) for k, v in a))


class Container:
    """A band or the page itself: collects objects in millimetres."""

    def __init__(self, report):
        self.report = report
        self.objects = []

    def memo(self, x, y, w, h, text, pt=9.0, bold=False, italic=False, align='L', valign='T',
             frame=0, fill=None, color=None, wrap=True, numeric=False, name=None, font='Arial',
             gap=None, line_spacing=None, frame_width=None):
        attrs = []
        if numeric:
            attrs += [('DisplayFormat.FormatStr', '%2.2n'), ('DisplayFormat.Kind', 'fkNumeric')]
        attrs += [('Font.Charset', '162'), ('Font.Color', color or '0'), ('Font.Height', fh(pt)),
                  ('Font.Name', font), ('Font.Style', str((1 if bold else 0) | (2 if italic else 0)))]
        if frame:
            attrs.append(('Frame.Typ', str(frame)))
            if frame_width:
                attrs.append(('Frame.Width', num(frame_width)))
        if fill is not None:
            attrs.append(('Color', fill))
        if gap is not None:
            attrs += [('GapX', num(gap[0])), ('GapY', num(gap[1]))]
        attrs.append(('HAlign', {'L': 'haLeft', 'R': 'haRight', 'C': 'haCenter', 'J': 'haBlock'}[align]))
        if line_spacing is not None:
            attrs.append(('LineSpacing', num(line_spacing)))
        attrs.append(('ParentFont', 'False'))
        attrs.append(('VAlign', {'T': 'vaTop', 'C': 'vaCenter', 'B': 'vaBottom'}[valign]))
        if not wrap:
            attrs.append(('WordWrap', 'False'))
        attrs.append(('Text', text))
        o = Obj('TfrxMemoView', name or self.report.next_name('Memo'), x, y, w, h, attrs)
        self.objects.append(o)
        return o

    def line(self, x, y, w, h, width=1.0, style=None, color=None):
        attrs = []
        if color:
            attrs.append(('Frame.Color', color))
        if style:
            attrs.append(('Frame.Style', style))
        attrs += [('Frame.Typ', '4' if h == 0 else '1'), ('Frame.Width', num(width))]
        o = Obj('TfrxLineView', self.report.next_name('Line'), x, y, w, h, attrs)
        self.objects.append(o)

    def shape(self, x, y, w, h, kind='skRectangle', width=1.0, fill=None, color=None, curve=None):
        attrs = []
        if curve is not None:
            attrs.append(('Curve', str(curve)))
        if fill is not None:
            attrs.append(('Color', fill))
        if color:
            attrs.append(('Frame.Color', color))
        attrs.append(('Frame.Width', num(width)))
        if kind != 'skRectangle':
            attrs.append(('Shape', kind))
        self.objects.append(Obj('TfrxShapeView', self.report.next_name('Shape'), x, y, w, h, attrs))

    def logo(self, x, y, w, h):
        attrs = [('Center', 'True'), ('DataField', 'LOGO'), ('DataSet', A), ('DataSetName', A),
                 ('Stretched', 'True')]
        self.objects.append(Obj('TfrxPictureView', self.report.next_name('Picture'), x, y, w, h, attrs))


class Band(Container):
    def __init__(self, report, cls, name, height, width, dataset=None, new_page=False, child=None):
        super().__init__(report)
        self.cls, self.name, self.height, self.width = cls, name, height, width
        self.dataset, self.new_page, self.child = dataset, new_page, child
        self.top = 0.0

    def xml(self, indent):
        a = [('Name', self.name), ('Height', num(self.height * MM)), ('Top', num(self.top * MM)),
             ('Width', num(self.width * MM))]
        if self.child:
            a.append(('Child', self.child))
        if self.dataset:
            a += [('DataSet', self.dataset), ('DataSetName', self.dataset), ('RowCount', '0')]
        if self.new_page:
            a.append(('StartNewPage', 'True'))
        head = '%s<%s %s>' % (indent, self.cls, ' '.join('%s="%s"' % (k, esc(v)) for k, v in a))
        body = [o.xml(indent + '  ') for o in self.objects]
        return '\n'.join([head] + body + ['%s</%s>' % (indent, self.cls)])


class Page(Container):
    def __init__(self, report, width, height, margins, landscape=False, paper_size=9):
        super().__init__(report)
        self.width, self.height = width, height
        self.margins = margins  # left, top, right, bottom
        self.landscape, self.paper_size = landscape, paper_size
        self.bands = []

    @property
    def inner_width(self):
        return self.width - self.margins[0] - self.margins[2]

    @property
    def inner_height(self):
        return self.height - self.margins[1] - self.margins[3]

    def band(self, cls, name, height, **kw):
        b = Band(self.report, cls, name, height, self.inner_width, **kw)
        b.top = sum(x.height for x in self.bands) + 6 * len(self.bands)
        self.bands.append(b)
        return b

    def xml(self, indent):
        l, t, r, b = self.margins
        a = [('Name', 'Page1'), ('PaperWidth', num(self.width)), ('PaperHeight', num(self.height)),
             ('PaperSize', str(self.paper_size)), ('LeftMargin', num(l)), ('RightMargin', num(r)),
             ('TopMargin', num(t)), ('BottomMargin', num(b))]
        if self.landscape:
            a.append(('Orientation', 'poLandscape'))
        head = '%s<TfrxReportPage %s>' % (indent, ' '.join('%s="%s"' % (k, esc(v)) for k, v in a))
        body = [o.xml(indent + '  ') for o in self.objects] + [b.xml(indent + '  ') for b in self.bands]
        return '\n'.join([head] + body + ['%s</TfrxReportPage>' % indent])


DATASETS = ['Fr_Senet_Tutar', 'Fr_R1', 'Fr_Senet_Ayar', 'Fr_Senet_Borclu', 'Fr_Senet_Tahsilat',
            'Fr_Firma', 'Fr_Vadesi_Gelen']


class Report:
    def __init__(self, file_name, description):
        self.file_name, self.description = file_name, description
        self.counters = {}
        self.page = None

    def next_name(self, prefix):
        self.counters[prefix] = self.counters.get(prefix, 0) + 1
        return '%s%d' % (prefix, self.counters[prefix])

    def new_page(self, width=210, height=297, margins=(10, 10, 10, 10), landscape=False, paper_size=9):
        self.page = Page(self, width, height, margins, landscape, paper_size)
        return self.page

    def write(self):
        head = ('<?xml version="1.0" encoding="utf-8"?>\n'
                '<TfrxReport Version="4.15" DotMatrixReport="False" IniFile="\\Software\\Fast Reports"'
                ' PreviewOptions.Buttons="4095" PreviewOptions.Zoom="1" PrintOptions.Printer="Default"'
                ' PrintOptions.PrintOnSheet="0" ReportOptions.CreateDate="45992"'
                ' ReportOptions.Description.Text="%s" ReportOptions.LastChange="45992"'
                ' ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;&#13;&#10;end.">'
                % esc(self.description))
        lines = [head, '  <Datasets>']
        lines += ['    <item DataSet="%s" DataSetName="%s"/>' % (d, d) for d in DATASETS]
        lines += ['  </Datasets>', '  <Variables/>', self.page.xml('  '), '</TfrxReport>', '']
        with open(os.path.join(HERE, self.file_name), 'w', encoding='utf-8', newline='\n') as fp:
            fp.write('\n'.join(lines))


# ----------------------------------------------------------------------------- the note


class Style:
    """Sizes and looks of one note design."""

    def __init__(self, compact=False, **kw):
        self.compact = compact
        self.title_pt = 13 if compact else 16
        self.label_pt = 6.5 if compact else 7
        self.value_pt = 10 if compact else 12
        self.text_pt = 8.5 if compact else 10
        self.block_pt = 7 if compact else 8.5
        self.label_fill = GREY
        self.title_color = None
        self.frame_color = None
        self.header_fill = None      # a coloured title strip across the note
        self.header_text = None
        self.outer = False           # a frame around the whole note
        self.double_outer = False
        self.lira_kurus = False      # figures split into "Türk Lirası" and "Kuruş"
        self.values_only = False     # pre-printed forms: the data alone, at their places
        self.words_box = False       # the amount in words once more in a box of its own
        self.font = 'Arial'
        self.__dict__.update(kw)


class Form:
    """Draws into a container; on pre-printed forms only what comes from the data."""

    def __init__(self, c, st):
        self.c, self.st = c, st

    def label(self, *args, **kw):
        if not self.st.values_only:
            kw.setdefault('font', self.st.font)
            self.c.memo(*args, **kw)

    def value(self, *args, **kw):
        kw.setdefault('font', self.st.font)
        if self.st.values_only:
            kw.pop('frame', None)
            kw.pop('fill', None)
        self.c.memo(*args, **kw)

    def __getattr__(self, name):  # lines, shapes, the logo: printed forms have them already
        if self.st.values_only:
            return lambda *a, **k: None
        return getattr(self.c, name)


def note(c, x, y, w, h, st, foreign=False, logo=False, number=NUMBER, cut_line=True):
    """One complete note at (x, y) of size w x h (mm) inside container c."""
    d = Form(c, st)
    gap = 1.2 if st.compact else 1.8
    if logo:
        lh = h - 2 * gap - (2.5 if cut_line else 0)
        lw = min(28.0, lh * 28.0 / 123.5)
        d.logo(x, y + gap, lw, lh)
        x += lw + 3
        w -= lw + 3
    if cut_line:
        d.line(x, y + h - 1.2, w, 0, width=0.5, style='fsDash', color=bgr(0x999999))
        h -= 2.5
    if st.outer:
        d.shape(x, y, w, h, width=2.0 if st.double_outer else 1.5, color=st.frame_color)
        if st.double_outer:
            d.shape(x + 1.2, y + 1.2, w - 2.4, h - 2.4, width=0.8, color=st.frame_color)
        inset = 3.0 if st.double_outer else 2.0
        x += inset
        y += inset
        w -= 2 * inset
        h -= 2 * inset

    # Heights of the sections.
    title_h = 6.5 if st.compact else 9.0
    head_h = 10.5 if st.compact else 13.0
    place_h = 4.2 if st.compact else 5.5
    debtor_h = 21.0 if st.compact else 29.0
    surety_h = 18.0 if st.compact else 25.0
    narrow_sureties = not st.compact and w < 172
    if narrow_sureties:
        surety_h += 2.0
    words_h = 7.0 if st.words_box else 0.0
    text_h = h - (title_h + head_h + words_h + place_h + debtor_h + surety_h + 5 * gap
                  + (gap if st.words_box else 0))

    cy = y
    # Title.
    small = st.label_pt + 0.5
    if st.header_fill:
        d.label(x, cy, w, title_h, 'BONO', pt=st.title_pt, bold=True, align='C', valign='C',
                fill=st.header_fill, color=st.header_text)
        d.label(x + w - 52, cy, 50, title_h, '(Emre Muharrer Senet)', pt=small, italic=True,
                align='R', valign='C', color=st.header_text)
    else:
        d.label(x + w / 2 - 30, cy, 60, title_h, 'BONO', pt=st.title_pt, bold=True, align='C',
                valign='C', color=st.title_color)
        d.label(x + w - 52, cy, 52, title_h, '(Emre Muharrer Senet)', pt=small, italic=True,
                align='R', valign='C')
    cy += title_h + gap

    # Heading boxes: dates, figures and number.
    lab_h = 4.0 if st.compact else 4.6
    if st.lira_kurus:
        cols = [('Düzenleme Tarihi', date('KAYIT_TARIHI'), 0.21),
                ('Ödeme Günü', date('VADE_TARIHI'), 0.21),
                ('Türk Lirası', "#[FormatFloat('#,##0', Int(%s))]" % f(T, 'TUTAR'), 0.27),
                ('Kuruş', "[FormatFloat('00', Round(Frac(%s) * 100))]#" % f(T, 'TUTAR'), 0.13),
                ('Senet No', number, 0.18)]
    else:
        cols = [('Düzenleme Tarihi', date('KAYIT_TARIHI'), 0.22),
                ('Ödeme Günü (Vade)', date('VADE_TARIHI'), 0.22),
                ('Tutar', figures(foreign), 0.38),
                ('Senet No', number, 0.18)]
    cx = x
    for i, (label, value, share) in enumerate(cols):
        cw = w * share if i < len(cols) - 1 else x + w - cx
        d.label(cx, cy, cw, lab_h, label, pt=st.label_pt, bold=True, align='C', valign='C',
                frame=15, fill=st.label_fill)
        d.value(cx, cy + lab_h, cw, head_h - lab_h, value, pt=st.value_pt, bold=True, align='C',
                valign='C', frame=15, numeric=(label == 'Tutar'),
                name='MemoTutar' if label in ('Tutar', 'Türk Lirası') else None)
        cx += cw
    cy += head_h + gap
    if st.words_box:
        lw = text_width('Yazı ile :', st.block_pt + 1, True, st.font) + 1
        d.label(x, cy, lw, words_h, 'Yazı ile :', pt=st.block_pt + 1, bold=True, valign='C',
                frame=15, fill=st.label_fill, wrap=False)
        d.value(x + lw, cy, w - lw, words_h, '#' + words(foreign) + '#', pt=st.block_pt + 1.5,
                bold=True, valign='C', frame=15, name='MemoYazi')
        cy += words_h + gap

    # The promise. A pre-printed form has it already, with lines left for the due date and
    # payee, the amount in words and the court.
    if st.values_only:
        row = text_h / 3
        d.value(x + 40, cy, 45, row, date('VADE_TARIHI', 'd mmmm yyyy'), pt=st.text_pt, valign='C')
        d.value(x + 88, cy, w - 88, row, PAYEE, pt=st.text_pt, valign='C')
        d.value(x + 40, cy + row, w - 40, row, words(foreign), pt=st.text_pt, bold=True, valign='C')
        d.value(x + 40, cy + 2 * row, 60, row, COURT, pt=st.text_pt, valign='C')
    else:
        d.value(x, cy, w, text_h, note_sentence(foreign), pt=st.text_pt, align='J', valign='C',
                name='MemoMetin', line_spacing=1.5 if st.compact else 2.5)
    cy += text_h + gap

    # Places.
    pt = st.block_pt
    lw1 = text_width('Ödeme Yeri :', pt, font=st.font)
    d.label(x, cy, lw1, place_h, 'Ödeme Yeri :', pt=pt, valign='C', wrap=False)
    d.value(x + lw1, cy, w * 0.5 - lw1, place_h, PLACE, pt=pt, valign='C', wrap=False)
    lw2 = text_width('Düzenleme Yeri ve Tarihi :', pt, font=st.font)
    vw2 = text_width('Kahramanmaraş, 00.00.0000', pt, font=st.font)
    d.label(x + w - vw2 - lw2, cy, lw2, place_h, 'Düzenleme Yeri ve Tarihi :', pt=pt, align='R',
            valign='C', wrap=False)
    d.value(x + w - vw2, cy, vw2, place_h, PLACE + ', ' + date('KAYIT_TARIHI'), pt=pt,
            valign='C', wrap=False)
    cy += place_h + gap

    # The debtor, who draws the note.
    person_block(d, x, cy, w, debtor_h, 'BORÇLU (DÜZENLEYEN)', st, [
        [('Adı Soyadı / Ünvanı', '[%s."BORCLU"]' % B)],
        [('Adresi', joined(B, 'ADRES_1', 'ADRES_2'))],
        [('T.C. Kimlik No', show(B, 'TC_NO')), ('Telefon', show(B, 'TELEFON_1'))],
        [('Vergi Dairesi / No', joined(B, 'VERGI_DAIRESI', 'VERGI_NO'))],
    ])
    cy += debtor_h + gap

    # Guarantors, side by side; in narrow blocks the name may take two lines and the
    # identity number and telephone get a line each.
    half = (w - 2) / 2
    for k, (prefix, title) in enumerate((('KEFIL', '1. KEFİL'), ('KEFIL2', '2. KEFİL'))):
        name = ('Adı Soyadı', '[%s."%s"]' % (B, prefix))
        address = ('Adresi', joined(B, prefix + '_ADRES_1', prefix + '_ADRES_2'))
        tc = ('T.C. No', show(B, prefix + '_TC_NO'))
        tel = ('Tel', show(B, prefix + '_TELEFON_1'))
        rows = [[name], [address], [tc, tel]] if not narrow_sureties else [[name], [address], [tc], [tel]]
        person_block(d, x + k * (half + 2), cy, half, surety_h, title, st, rows, narrow=True,
                     lines={'Adresi': 3} if narrow_sureties else {'Adresi': 2},
                     pt=st.block_pt - 1 if narrow_sureties else st.block_pt)


def text_width(text, pt, bold=False, font='Arial'):
    """A slightly generous estimate of a text's width in millimetres, from Arial's advances."""
    em = 0.0
    for ch in text:
        if ch.isdigit():
            em += 0.556
        elif ch == ' ':
            em += 0.278
        elif ch in '.,:;()/-|\'':
            em += 0.333
        elif ch in 'iIlıİjtf':
            em += 0.28 if ch != 't' and ch != 'f' else 0.333
        elif ch in 'mwMW':
            em += 0.87
        elif ch.isupper():
            em += 0.70
        else:
            em += 0.54
    if bold:
        em *= 1.08
    if font != 'Arial':
        em *= 1.14
    return em * pt * 25.4 / 72.0 + 1.2


def person_block(d, x, y, w, h, title, st, rows, narrow=False, lines=None, pt=None):
    """A framed block: a title strip, rows of label/value pairs (the address on two lines) and
    a signature box at the right."""
    pt = pt or st.block_pt
    lines = lines or {'Adresi': 2}
    strip = 3.8 if st.compact else 4.6
    sign_w = w * (0.22 if narrow else 0.2)
    d.label(x, y, w - sign_w, strip, title, pt=st.label_pt + 0.5, bold=True, valign='C',
            frame=15, fill=st.label_fill)
    d.label(x + w - sign_w, y, sign_w, strip, 'İmza', pt=st.label_pt + 0.5, bold=True,
            align='C', valign='C', frame=15, fill=st.label_fill)
    d.label(x, y + strip, w - sign_w, h - strip, '', frame=15)
    d.label(x + w - sign_w, y + strip, sign_w, h - strip, '', frame=15)
    inner = w - sign_w - 1.2
    first_w = max(text_width(r[0][0] + ' :', pt, True, st.font) for r in rows)
    units = sum(lines.get(r[0][0], 1) for r in rows)
    row_h = (h - strip - 1.0) / units
    ry = y + strip + 0.5
    for r in rows:
        n = lines.get(r[0][0], 1)
        rx = x + 0.6
        for i, (lab, val) in enumerate(r):
            lw = first_w if i == 0 else text_width(lab + ' :', pt, True, st.font)
            # The last pair of a row takes what is left; an earlier one what its value needs.
            if i == len(r) - 1:
                vw = x + 0.6 + inner - rx - lw
            else:
                vw = text_width('00000000000', pt, False, st.font) + 2
            d.label(rx, ry, lw, row_h, lab + ' :', pt=pt, bold=True,
                    valign='T' if n > 1 else 'C', gap=(2, 0.5), wrap=False)
            d.value(rx + lw, ry, vw, row_h * n, val, pt=pt, valign='T' if n > 1 else 'C',
                    gap=(2, 0.5), line_spacing=0.5, wrap=n > 1)
            rx += lw + vw
        ry += row_h * n


# ----------------------------------------------------------------------------- the layouts

A4_MARGINS = (10, 10, 10, 10)


def single_a4(name, description, foreign, logo, number=NUMBER):
    r = Report(name, description)
    p = r.new_page(margins=A4_MARGINS)
    b = p.band('TfrxMasterData', 'MasterData1', 132, dataset=T, new_page=True)
    note(b, 0, 0, p.inner_width, 132, Style(), foreign=foreign, logo=logo, number=number)
    r.write()


def three_a4(name, description, foreign, logo, matbu=False, style=None):
    r = Report(name, description)
    p = r.new_page(margins=(8, 5, 8, 4))
    h = 96.0  # three to a sheet: 3 x 96 = 288 of 288 mm
    b = p.band('TfrxMasterData', 'MasterData1', h, dataset=T)
    note(b, 0, 0, p.inner_width, h, style or Style(compact=True, values_only=matbu),
         foreign=foreign, logo=logo)
    r.write()


def single_a5(name, description, foreign, logo):
    r = Report(name, description)
    p = r.new_page(210, 148, (8, 8, 8, 7), landscape=True, paper_size=11)
    b = p.band('TfrxMasterData', 'MasterData1', 132, dataset=T, new_page=True)
    note(b, 0, 0, p.inner_width, 132, Style(), foreign=foreign, logo=logo, cut_line=False)
    r.write()


def continuous(name, description, foreign):
    # 240 mm (9.5") wide tractor paper, 5.5" to a sheet: one note per sheet.
    r = Report(name, description)
    p = r.new_page(241.3, 139.7, (15, 4, 15, 3), paper_size=256)
    b = p.band('TfrxMasterData', 'MasterData1', 132, dataset=T, new_page=True)
    # Dot-matrix friendly: no shaded boxes.
    note(b, 0, 0, p.inner_width, 132, Style(label_fill=None), foreign=foreign, cut_line=False)
    r.write()


# Şablon designs ---------------------------------------------------------------------------


def sablon1():
    # Classic: a double frame around each note, two notes to a sheet.
    r = Report('Sablon1.fr3', 'Şablon-1: çift çerçeveli klasik bono, sayfada iki senet')
    p = r.new_page(margins=(10, 8, 10, 8))
    h = 140.0
    b = p.band('TfrxMasterData', 'MasterData1', h, dataset=T)
    note(b, 0, 0, p.inner_width, h, Style(outer=True, double_outer=True, label_fill=PALE_CREAM,
                                          title_color=DARK_RED, frame_color=DARK_RED,
                                          text_pt=10.5, words_box=True), cut_line=True)
    r.write()


def sablon2():
    # Traditional heading columns: Türk Lirası and Kuruş apart, in DejaVu Sans.
    r = Report('Sablon2.fr3', 'Şablon-2: Türk Lirası ve Kuruş sütunlu bono, sayfada iki senet')
    p = r.new_page(margins=(10, 8, 10, 8))
    h = 140.0
    b = p.band('TfrxMasterData', 'MasterData1', h, dataset=T)
    st = Style(lira_kurus=True, font='DejaVu Sans', text_pt=10, value_pt=10.5, block_pt=7.5,
               label_pt=6.5, words_box=True)
    note(b, 0, 0, p.inner_width, h, st)
    r.write()


def sablon3():
    # With a stub: the left part stays with the creditor after the note is torn off.
    r = Report('Sablon3.fr3', 'Şablon-3: dip koçanlı bono, sayfada iki senet')
    p = r.new_page(margins=(8, 8, 8, 8))
    h = 138.0
    b = p.band('TfrxMasterData', 'MasterData1', h, dataset=T)
    sw = 44.0
    b.shape(0, 0, sw - 3, h - 4, width=1.0)
    b.memo(0, 1, sw - 3, 6, 'SENET KOÇANI', pt=9, bold=True, align='C', valign='C')
    rows = [('Senet No', NUMBER), ('Düzenleme Tarihi', date('KAYIT_TARIHI')),
            ('Vade', date('VADE_TARIHI')), ('Tutar', figures(False)), ('Borçlu', '[%s."BORCLU"]' % B),
            ('T.C. Kimlik No', show(B, 'TC_NO')), ('1. Kefil', '[%s."KEFIL"]' % B),
            ('2. Kefil', '[%s."KEFIL2"]' % B), ('Açıklama', show(T, 'NOTLAR'))]
    ry = 9.0
    for lab, val in rows:
        b.memo(1, ry, sw - 5, 4.0, lab, pt=6.5, bold=True, color=GRAY_TEXT, valign='B')
        vh = {'Borçlu': 11.0, 'Açıklama': 8.0, '1. Kefil': 8.0, '2. Kefil': 8.0}.get(lab, 5.0)
        b.memo(1, ry + 4.0, sw - 5, vh, val, pt=7.5 if vh > 5 else 8 if lab != 'Tutar' else 9,
               bold=lab in ('Tutar', 'Vade'), numeric=lab == 'Tutar', valign='T',
               name='MemoKocanTutar' if lab == 'Tutar' else None, line_spacing=0.5)
        b.line(1, ry + 4.0 + vh, sw - 5, 0, width=0.3, color=bgr(0xBBBBBB))
        ry += 4.0 + vh + 1.0
    b.memo(1, h - 16, sw - 5, 10, 'Alacaklı:\n' + PAYEE, pt=6.5, color=GRAY_TEXT)
    b.line(sw - 1.5, 0, 0, h - 4, width=0.6, style='fsDash', color=bgr(0x888888))
    note(b, sw, 0, p.inner_width - sw, h, Style(text_pt=9, block_pt=7.5, label_pt=6.5, value_pt=11))
    r.write()


def sablon4():
    # Coloured: a navy title strip and pale blue labels.
    r = Report('Sablon4.fr3', 'Şablon-4: renkli başlıklı bono, sayfada iki senet')
    p = r.new_page(margins=(10, 8, 10, 8))
    h = 140.0
    b = p.band('TfrxMasterData', 'MasterData1', h, dataset=T)
    st = Style(header_fill=NAVY, header_text=WHITE, label_fill=PALE_BLUE, outer=True,
               frame_color=NAVY, text_pt=10.5, words_box=True)
    note(b, 0, 0, p.inner_width, h, st)
    r.write()


def sablon5():
    # A list of the notes with their total first, kept by the creditor; then the notes
    # themselves, three to a sheet.
    r = Report('Sablon5.fr3', 'Şablon-5: senet dökümlü, sayfada üç senet')
    p = r.new_page(margins=(8, 5, 8, 4))
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 30.0)
    t.memo(0, 1, w, 9, 'SENET DÖKÜMÜ', pt=15, bold=True, align='C', valign='C',
           color=bgr(0x1E6B30))
    rows = [('Alacaklı', PAYEE),
            ('Borçlu', '[%s."BORCLU"]' % B),
            ('T.C. Kimlik No', show(B, 'TC_NO')),
            ('Adresi', joined(B, 'ADRES_1', 'ADRES_2'))]
    for i, (lab, val) in enumerate(rows):
        t.memo(0, 11 + i * 4.6, 28, 4.6, lab + ' :', pt=9, bold=True, valign='C', wrap=False)
        t.memo(28, 11 + i * 4.6, w - 28, 4.6, val, pt=9, valign='C', wrap=False)
    cols = [('Sıra', 14), ('Düzenleme Tarihi', 34), ('Ödeme Günü', 34), ('Açıklama', w - 14 - 34 - 34 - 44),
            ('Tutar', 44)]
    hdr = p.band('TfrxHeader', 'Header1', 6.0)
    cx = 0
    for lab, cw in cols:
        hdr.memo(cx, 0, cw, 6, lab, pt=8.5, bold=True, align='C', valign='C', frame=15,
                 fill=bgr(0xEAF3EA))
        cx += cw
    lst = p.band('TfrxMasterData', 'MasterData1', 5.5, dataset=T)
    vals = ['[Line]', date('KAYIT_TARIHI'), date('VADE_TARIHI'), show(T, 'NOTLAR'),
            '[%s."TUTAR"] TL' % T]
    cx = 0
    for (lab, cw), val in zip(cols, vals):
        lst.memo(cx, 0, cw, 5.5, val, pt=8.5, valign='C', frame=15, wrap=False,
                 align='R' if lab == 'Tutar' else 'L' if lab == 'Açıklama' else 'C',
                 numeric=lab == 'Tutar')
        cx += cw
    ft = p.band('TfrxFooter', 'Footer1', 40.0)
    ft.memo(0, 0, w - 44, 6, 'TOPLAM ([%s] adet senet)' % f('Fr_R1', 'ADET'), pt=9, bold=True,
            align='R', valign='C', frame=15, fill=bgr(0xEAF3EA))
    ft.memo(w - 44, 0, 44, 6, '[Fr_R1."TOPLAM"] TL', pt=9, bold=True, align='R', valign='C',
            frame=15, fill=bgr(0xEAF3EA), numeric=True, name='MemoToplam')
    ft.memo(0, 7, w, 6, 'Yalnız : #[Trim(<TSenet_Yazi>)]#', pt=9, bold=True, valign='C',
            name='MemoToplamYazi')
    ft.memo(0, 15, w, 17,
            'Yukarıda adı yazılı borçlu, dökümü yapılan ve her biri ayrı ayrı imzalanan senetlerin'
            ' bedelini her senedin kendi ödeme gününde ödemeyi kabul eder. Senetlerden birinin'
            ' vadesinde ödenmemesi halinde müteakip senetler de muaccel olur. Senetler ayrıldıktan'
            ' sonra bu döküm alacaklıda kalır.', pt=9, align='J')
    ft.line(0, 37, w, 0, width=0.5, style='fsDash', color=bgr(0x999999))
    b = p.band('TfrxMasterData', 'MasterData2', 96.0, dataset=T)
    note(b, 0, 0, w, 96.0, Style(compact=True, label_fill=bgr(0xEAF3EA), title_color=bgr(0x1E6B30),
                                 outer=True, frame_color=bgr(0x1E6B30)))
    r.write()


# Contracts --------------------------------------------------------------------------------

CONTRACT_PARTIES = [
    ('ALACAKLI', [('Ünvanı', PAYEE), ('Adresi', '[Trim(%s + \' \' + %s + \' \' + %s)]'
                                       % (f(FI, 'ADRES_1'), f(FI, 'ILCE'), f(FI, 'IL'))),
                  ('Vergi Dairesi / No', joined(FI, 'VERGI_DAIRESI', 'VERGI_NO'))]),
    ('BORÇLU', [('Adı Soyadı / Ünvanı', '[%s."BORCLU"]' % B),
                ('Adresi', joined(B, 'ADRES_1', 'ADRES_2')),
                ('T.C. Kimlik No', show(B, 'TC_NO'))]),
    ('KEFİLLER', [('1. Kefil', "[%s.\"KEFIL\"] [IIF(Trim(%s) <> '', '(T.C. ' + %s + ')', '')]"
                   % (B, f(B, 'KEFIL_TC_NO'), f(B, 'KEFIL_TC_NO'))),
                  ('2. Kefil', "[%s.\"KEFIL2\"] [IIF(Trim(%s) <> '', '(T.C. ' + %s + ')', '')]"
                   % (B, f(B, 'KEFIL2_TC_NO'), f(B, 'KEFIL2_TC_NO')))]),
]


def parties(c, x, y, w, pt=8.5):
    for title, rows in CONTRACT_PARTIES:
        c.memo(x, y, w, 4.6, title, pt=pt, bold=True, fill=GREY, frame=15, valign='C')
        y += 4.6
        for lab, val in rows:
            c.memo(x, y, 42, 4.6, lab + ' :', pt=pt, bold=True, valign='C')
            c.memo(x + 42, y, w - 42, 4.6, val, pt=pt, valign='C', wrap=False)
            y += 4.6
        y += 1.5
    return y


def signatures(c, x, y, w, h=24):
    cw = w / 4
    for i, who in enumerate(('ALACAKLI', 'BORÇLU', '1. KEFİL', '2. KEFİL')):
        c.memo(x + i * cw, y, cw, 5, who, pt=8.5, bold=True, align='C', valign='C', frame=15,
               fill=GREY)
        c.memo(x + i * cw, y + 5, cw, h - 5, 'Adı Soyadı / İmza', pt=6.5, color=GRAY_TEXT,
               align='C', valign='B', frame=15)


def sozlesme1():
    r = Report('Sozlesme1.fr3', 'Muacceliyet ve Gecikme Faizi Sözleşmesi')
    p = r.new_page(margins=(15, 12, 15, 12))
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 78.0)
    t.memo(0, 0, w, 9, 'MUACCELİYET VE GECİKME FAİZİ SÖZLEŞMESİ', pt=14, bold=True, align='C',
           valign='C')
    t.memo(0, 9, w, 5, 'Tarih : [FormatDateTime(\'dd.mm.yyyy\', <Date>)]', pt=8.5, align='R',
           valign='C')
    y = parties(t, 0, 16, w)
    t.memo(0, y + 1, w, 10,
           'Madde 1 - Konu: Borçlu, alacaklıya olan borcu için aşağıda dökümü yapılan senetleri'
           ' düzenleyip imzalamış, kefiller de bu senetlere müteselsil kefil olarak imza koymuştur.',
           pt=9, align='J')
    t.height = y + 14
    # Note list header.
    cols = [('Sıra', 12), ('Düzenleme Tarihi', 34), ('Vade Tarihi', 34), ('Açıklama', w - 12 - 34 - 34 - 40),
            ('Tutar', 40)]
    hdr = p.band('TfrxHeader', 'Header1', 6.0)
    cx = 0
    for lab, cw in cols:
        hdr.memo(cx, 0, cw, 6, lab, pt=8.5, bold=True, align='C', valign='C', frame=15, fill=GREY)
        cx += cw
    b = p.band('TfrxMasterData', 'MasterData1', 5.5, dataset=T)
    vals = ['[Line]', date('KAYIT_TARIHI'), date('VADE_TARIHI'), show(T, 'NOTLAR'),
            '[%s."TUTAR"] [IIF(Trim(%s) <> \'\', %s, \'TL\')]' % (T, f(T, 'PARA_BIRIMI'), f(T, 'PARA_BIRIMI'))]
    cx = 0
    for (lab, cw), val in zip(cols, vals):
        b.memo(cx, 0, cw, 5.5, val, pt=8.5, align='R' if lab == 'Tutar' else 'C' if lab != 'Açıklama' else 'L',
               valign='C', frame=15, numeric=lab == 'Tutar', wrap=False,
               name='MemoTutar' if lab == 'Tutar' else None)
        cx += cw
    ft = p.band('TfrxFooter', 'Footer1', 13.0)
    ft.memo(0, 0, w - 40, 6, 'TOPLAM ([%s] adet senet)' % f('Fr_R1', 'ADET'), pt=8.5, bold=True,
            align='R', valign='C', frame=15, fill=GREY)
    ft.memo(w - 40, 0, 40, 6, '[%s."TOPLAM"]' % 'Fr_R1', pt=8.5, bold=True, align='R', valign='C',
            frame=15, fill=GREY, numeric=True, name='MemoToplam')
    ft.memo(0, 6.5, w, 6, 'Yalnız : #[Trim(<TSenet_Yazi>)]#', pt=8.5, bold=True, valign='C',
            name='MemoToplamYazi')
    s = p.band('TfrxReportSummary', 'ReportSummary1', 98.0)
    clauses = (
        'Madde 2 - Muacceliyet: Senetlerden herhangi birinin vadesinde ödenmemesi halinde, ihtara'
        ' gerek kalmaksızın vadesi gelmemiş diğer senetlerin tamamı muaccel hale gelir ve alacaklı'
        ' senetlerin tamamını birlikte takibe koyma hakkını kazanır.\n'
        'Madde 3 - Gecikme faizi: Vadesinde ödenmeyen senet tutarlarına, vade tarihinden fiili ödeme'
        ' tarihine kadar geçen süre için 3095 sayılı Kanuni Faiz ve Temerrüt Faizine İlişkin Kanun'
        ' uyarınca belirlenen en yüksek temerrüt faizi oranında gecikme faizi uygulanır. Gecikme'
        ' faizi, anaparayla birlikte tahsil edilir.\n'
        'Madde 4 - Masraflar: Takip ve tahsil için yapılacak her türlü masraf, vekâlet ücreti,'
        ' harç ve giderler borçlu ile kefillere aittir.\n'
        'Madde 5 - Kefalet: Kefiller, bu sözleşmeden ve senetlerden doğan borcun tamamından,'
        ' gecikme faizi ve masraflar dahil, borçlu ile birlikte müteselsil kefil ve müşterek'
        ' borçlu olarak sorumludur.\n'
        'Madde 6 - Ödemeler: Yapılan ödemeler önce masraflara, sonra gecikme faizine, en son'
        ' anaparaya mahsup edilir. Kısmi ödeme, muacceliyeti ortadan kaldırmaz.\n'
        'Madde 7 - Yetki: Bu sözleşmeden doğacak uyuşmazlıklarda ' + COURT + ' mahkemeleri ve'
        ' icra daireleri yetkilidir.\n'
        'Madde 8 - Yürürlük: Sekiz maddeden oluşan bu sözleşme taraflarca okunarak '
        '[FormatDateTime(\'dd.mm.yyyy\', <Date>)] tarihinde imza altına alınmıştır.')
    s.memo(0, 3, w, 64, clauses, pt=9, align='J', line_spacing=3, name='MemoMaddeler')
    signatures(s, 0, 70, w, 26)
    r.write()


def sozlesme2():
    # One sheet per marked note: the contract above, the note itself below.
    r = Report('Sozlesme2.fr3', 'Sözleşme ve Tekli Senet')
    p = r.new_page(margins=(10, 10, 10, 10))
    w = p.inner_width
    b = p.band('TfrxMasterData', 'MasterData1', 276.0, dataset=T, new_page=True)
    b.memo(0, 0, w, 8, 'SATIŞ VE ÖDEME SÖZLEŞMESİ', pt=14, bold=True, align='C', valign='C')
    b.memo(0, 8, w, 5, 'Senet No : ' + NUMBER + '      Tarih : ' + date('KAYIT_TARIHI'), pt=8.5,
           align='R', valign='C')
    y = parties(b, 0, 15, w, pt=8.5)
    text = (
        '1. Borçlu, alacaklıdan satın aldığı mal ve hizmetlerin bedeli için ' + date('VADE_TARIHI')
        + " vadeli, #[FormatFloat('#,##0.00', " + f(T, 'TUTAR') + ")] TL# (yalnız " + words(False)
        + ') tutarlı aşağıdaki senedi düzenleyip imzalamıştır; kefiller bu senede müteselsil kefil'
        ' olarak imza koymuştur.\n'
        '2. Senet vadesinde ödenmediği takdirde, borçlu ile alacaklı arasındaki diğer senetlerin'
        ' tamamı ihtara gerek kalmaksızın muaccel olur.\n'
        '3. Vadesinde ödenmeyen tutara, vade tarihinden ödeme tarihine kadar 3095 sayılı Kanun'
        ' uyarınca temerrüt faizi işletilir; takip ve tahsil masrafları borçluya aittir.\n'
        '4. Malın teslim alındığı, ayıpsız ve eksiksiz olduğu borçlu tarafından kabul edilmiştir.\n'
        '5. Uyuşmazlıklarda ' + COURT + ' mahkemeleri ve icra daireleri yetkilidir.')
    b.memo(0, y + 1, w, 52, text, pt=9, align='J', line_spacing=2.5, name='MemoSozlesme')
    y += 55
    signatures(b, 0, y, w, 22)
    y += 26
    b.line(0, y, w, 0, width=0.5, style='fsDash', color=bgr(0x999999))
    b.memo(0, y + 0.5, w, 4, 'kesiniz', pt=6.5, italic=True, color=GRAY_TEXT, align='C', valign='C')
    y += 6
    note(b, 0, y, w, 276.0 - y, Style(), cut_line=False)
    r.write()


def main():
    single_a4('Senet_A4.fr3', 'Senet A4', False, False)
    single_a4('Senet_A4_Resimli.fr3', 'Senet A4 Resimli', False, True)
    three_a4('Senet_A4_3lu.fr3', 'Senet A4 Üçlü', False, False)
    three_a4('Senet_A4_3lu_Resimli.fr3', 'Senet A4 Üçlü Resimli', False, True)
    # The foreign A4 layout is also run where the count of the marked notes is not refreshed:
    # it numbers its notes without the count.
    single_a4('Senet_Doviz_A4.fr3', 'Senet A4 (Döviz)', True, False, number='[Line]')
    single_a4('Senet_Doviz_A4_Resimli.fr3', 'Senet A4 Resimli (Döviz)', True, True)
    single_a5('Senet_A5.fr3', 'Senet A5', False, False)
    single_a5('Senet_A5_Resimli.fr3', 'Senet A5 Resimli', False, True)
    single_a5('Senet_Doviz_A5.fr3', 'Senet A5 (Döviz)', True, False)
    single_a5('Senet_Doviz_A5_Resimli.fr3', 'Senet A5 Resimli (Döviz)', True, True)
    continuous('Senet_SurekliForm.fr3', 'Senet Sürekli Form', False)
    continuous('Senet_SurekliForm_Doviz.fr3', 'Senet Sürekli Form (Döviz)', True)
    three_a4('Senet_Matbu.fr3', 'Senet Matbu', False, False, matbu=True)
    three_a4('Senet_Matbu_Doviz.fr3', 'Senet Matbu (Döviz)', True, False, matbu=True)
    sablon1()
    sablon2()
    sablon3()
    sablon4()
    sablon5()
    sozlesme1()
    sozlesme2()


if __name__ == '__main__':
    main()
