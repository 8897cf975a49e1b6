#!/usr/bin/env python3
"""Writes the report templates of Rapor/ (*.fr3): receipts, collection analysis, payment plan,
warning letter, envelope, due notes, daily report and balance list.

It shares the writer of the note templates (Sablon/make_templates.py). Run it from anywhere:

    python3 install/Rapor/make_reports.py

and commit the .fr3 files it writes next to itself. Coordinates are millimetres inside the
page margins (band-relative).
"""

import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'Sablon'))
import make_templates as mt  # noqa: E402

mt.HERE = HERE
mt.DATASETS = ['Fr_Senet_Tutar', 'Fr_Senet_Borclu', 'Fr_Senet_Tahsilat', 'Fr_Senet_Ayar',
               'Fr_Firma', 'Fr_Vadesi_Gelen', 'Fr_Rapor', 'Fr_Rapor_Ust', 'Fr_Rapor_Alt']

bgr, f, show, esc = mt.bgr, mt.f, mt.show, mt.esc

T, B, C, FI, A = 'Fr_Senet_Tutar', 'Fr_Senet_Borclu', 'Fr_Senet_Tahsilat', 'Fr_Firma', 'Fr_Senet_Ayar'

NAVY = bgr(0x1F3C88)
HEAD_FILL = bgr(0xE3ECF8)
ZEBRA = bgr(0xF7F9FC)
GREY = bgr(0xEDEDED)
GRAY_TEXT = bgr(0x555555)
DARK_RED = bgr(0x8B1A1A)

COMPANY = '[%s."UNVANI"]' % FI
COMPANY_ADDRESS = mt.joined(FI, 'ADRES_1', 'ADRES_2')
COMPANY_CITY = "[Trim(%s + ' ' + %s + ' ' + %s)]" % (f(FI, 'POSTA_KODU'), f(FI, 'ILCE'), f(FI, 'IL'))
COMPANY_CONTACT = ("[IIF(Trim(%s) <> '', 'Tel: ' + %s, '')][IIF(Trim(%s) <> '', '   Faks: ' + %s, '')]"
                   % (f(FI, 'TELEFON_1'), f(FI, 'TELEFON_1'), f(FI, 'FAKS'), f(FI, 'FAKS')))
COMPANY_TAX = ("[IIF(Trim(%s) <> '', 'V.D.: ' + Trim(%s) + '   ', '')][IIF(Trim(%s) <> '', 'V.No: ' + %s, '')]"
               % (f(FI, 'VERGI_DAIRESI'), f(FI, 'VERGI_DAIRESI'), f(FI, 'VERGI_NO'), f(FI, 'VERGI_NO')))
TODAY = "[FormatDateTime('dd.mm.yyyy', <Date>)]"


def status(ds):
    return "[IIF(%s = 1, 'Ödendi', 'Ödenmedi')]" % f(ds, 'ODENDI')


def currency(ds):
    return "[IIF(Trim(%s) <> '', %s, 'TL')]" % (f(ds, 'PARA_BIRIMI'), f(ds, 'PARA_BIRIMI'))


def company_head(c, w, title, subtitle=None, title_w=80):
    """The company at the left, the document's title at the right, a rule below (24 mm)."""
    c.memo(0, 0, w - title_w - 2, 6, COMPANY, pt=11, bold=True, color=NAVY, valign='C', wrap=False)
    c.memo(0, 6, w - title_w - 2, 4.2, COMPANY_ADDRESS, pt=8, wrap=False)
    c.memo(0, 10.2, w - title_w - 2, 4.2, COMPANY_CITY, pt=8, wrap=False)
    c.memo(0, 14.4, w - title_w - 2, 4.2, COMPANY_CONTACT, pt=8, wrap=False)
    c.memo(0, 18.6, w - title_w - 2, 4.2, COMPANY_TAX, pt=8, wrap=False)
    c.memo(w - title_w, 0, title_w, 9, title, pt=15, bold=True, align='R', valign='C',
           color=NAVY, wrap=False)
    if subtitle:
        c.memo(w - title_w, 9, title_w, 10, subtitle, pt=9, align='R', valign='T')
    c.line(0, 23.5, w, 0, width=1.5, color=NAVY)


def list_head(c, w, title, subtitle):
    """For the lists that bind their own dataset only: no company fields (23.5 mm)."""
    c.memo(0, 2, w, 10, title, pt=16, bold=True, color=NAVY, valign='C', wrap=False)
    c.memo(0, 12, w / 2, 6, subtitle, pt=9, valign='C', wrap=False)
    c.memo(w / 2, 12, w / 2, 6, 'Tarih : ' + TODAY, pt=9, align='R', valign='C', wrap=False)
    c.line(0, 23.5, w, 0, width=1.5, color=NAVY)


def page_footer(p, name='PageFooter1'):
    w = p.inner_width
    b = p.band('TfrxPageFooter', name, 6.0)
    b.line(0, 0.5, w, 0, width=0.5, color=bgr(0x999999))
    b.memo(0, 1, w / 2, 4.5, 'Yazdırma Tarihi : ' + TODAY, pt=7.5, color=GRAY_TEXT, valign='C')
    b.memo(w / 2, 1, w / 2, 4.5, 'Sayfa [Page#] / [TotalPages#]', pt=7.5, color=GRAY_TEXT,
           align='R', valign='C')
    return b


def table(p, n, dataset, cols, row_h=5.5, title=None, footer=None, pt=8.0, footer_h=6.0):
    """A header, a data band over `dataset` and an optional footer.

    cols: (label, width, expression, align, numeric); widths of None share what is left.
    footer: {column label: expression} printed under those columns, plus '__label__' for the
    caption that spans the columns before the first figure."""
    w = p.inner_width
    fixed = sum(c[1] for c in cols if c[1])
    free = [c for c in cols if not c[1]]
    share = (w - fixed) / len(free) if free else 0
    widths = [c[1] or share for c in cols]
    head_h = 6.0 + (10.0 if title else 0.0)
    hdr = p.band('TfrxHeader', 'Header%d' % n, head_h)
    y = 0.0
    if title:
        hdr.memo(0, 3, w, 6, title, pt=9.5, bold=True, color=NAVY, valign='C', wrap=False)
        y = 10.0
    x = 0.0
    for (label, _, _, align, _), cw in zip(cols, widths):
        hdr.memo(x, y, cw, 6, label, pt=pt, bold=True, align='C', valign='C', frame=15,
                 fill=HEAD_FILL, wrap=False)
        x += cw
    data = p.band('TfrxMasterData', 'MasterData%d' % n, row_h, dataset=dataset)
    x = 0.0
    for (label, _, expr, align, numeric), cw in zip(cols, widths):
        data.memo(x, 0, cw, row_h, expr, pt=pt, align=align, valign='C', frame=15,
                  numeric=numeric, wrap=False, gap=(3, 1))
        x += cw
    if footer:
        ft = p.band('TfrxFooter', 'Footer%d' % n, footer_h)
        first = min(i for i, c in enumerate(cols) if c[0] in footer)
        lead = sum(widths[:first])
        ft.memo(0, 0, lead, footer_h, footer.get('__label__', 'TOPLAM'), pt=pt, bold=True,
                align='R', valign='C', frame=15, fill=HEAD_FILL, wrap=False, gap=(3, 1))
        x = lead
        for (label, _, _, align, numeric), cw in list(zip(cols, widths))[first:]:
            ft.memo(x, 0, cw, footer_h, footer.get(label, ''), pt=pt, bold=True, align=align,
                    valign='C', frame=15, fill=HEAD_FILL, numeric=numeric, wrap=False, gap=(3, 1),
                    name='MemoToplam%d' % n if label in footer and numeric else None)
            x += cw
    return data


def pairs(c, x, y, w, rows, label_w=32, row_h=4.8, pt=8.5):
    for lab, val in rows:
        c.memo(x, y, label_w, row_h, lab, pt=pt, bold=True, valign='C', wrap=False)
        c.memo(x + label_w, y, w - label_w, row_h, ': ' + val, pt=pt, valign='C', wrap=False)
        y += row_h
    return y


DEBTOR_ROWS = [
    ('Borçlu', '[%s."BORCLU"]' % B),
    ('Adresi', mt.joined(B, 'ADRES_1', 'ADRES_2')),
    ('T.C. Kimlik No', show(B, 'TC_NO')),
    ('Telefon', show(B, 'TELEFON_1')),
]


def signatures(c, x, y, w, who, h=22):
    cw = w / len(who)
    for i, name in enumerate(who):
        c.memo(x + i * cw + 4, y, cw - 8, 5, name, pt=8.5, bold=True, align='C', valign='C')
        c.memo(x + i * cw + 4, y + 5, cw - 8, h - 5, 'Adı Soyadı / İmza', pt=7, align='C',
               valign='B', color=GRAY_TEXT)
        c.line(x + i * cw + 10, y + h - 5, cw - 20, 0, width=0.5, style='fsDot')


# ----------------------------------------------------------------------------- receipts


def receipt(file_name, description, foreign):
    r = mt.Report(file_name, description)
    p = r.new_page(210, 148, (10, 8, 10, 8), landscape=True, paper_size=11)
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 74.0)
    company_head(t, w, 'TAHSİLAT MAKBUZU' + (' (DÖVİZ)' if foreign else ''), title_w=82)
    # Number and date of the collection.
    t.memo(w - 60, 10, 28, 5, 'Makbuz No', pt=8, bold=True, align='C', valign='C', frame=15,
           fill=HEAD_FILL)
    t.memo(w - 32, 10, 32, 5, 'Tarih', pt=8, bold=True, align='C', valign='C', frame=15, fill=HEAD_FILL)
    t.memo(w - 60, 15, 28, 6, show(C, 'TAHSILAT_NO'), pt=9, bold=True, align='C', valign='C', frame=15)
    t.memo(w - 32, 15, 32, 6, show(C, 'TARIH'), pt=9, bold=True, align='C', valign='C', frame=15)
    y = pairs(t, 0, 26, w - 70, DEBTOR_ROWS, label_w=28)
    # The amount received.
    if foreign:
        figures = '[%s."TUTAR"] ' % C + currency(C)
        words = '[Trim(<Tahsilat_Yazi_Doviz>)] ' + currency(C)
    else:
        figures = '[%s."TUTAR"] TL' % C
        words = '[Trim(<Tahsilat_Yazi>)]'
    t.memo(w - 66, 27, 66, 5, 'TAHSİL EDİLEN TUTAR', pt=8, bold=True, align='C', valign='C',
           frame=15, fill=HEAD_FILL)
    t.memo(w - 66, 32, 66, 9, figures, pt=13, bold=True, align='C', valign='C', frame=15,
           numeric=True, name='MemoTahsilat')
    t.memo(0, y + 2, w, 12,
           'Yukarıda adı yazılı borçludan, aşağıda dökümü verilen senetlerine karşılık '
           + show(C, 'TARIH') + ' tarihinde yalnız #' + words + '# tahsil edilmiştir.'
           + "[IIF(Trim(<%s.\"NOTLAR\">) <> '', '  Açıklama: ' + Trim(<%s.\"NOTLAR\">), '')]" % (C, C),
           pt=9, align='J', name='MemoYazi', line_spacing=1.5)
    t.memo(0, y + 14, w, 5, 'MAKBUZ KAPSAMINDAKİ SENETLER' if foreign else 'SENETLER',
           pt=8.5, bold=True, color=NAVY, valign='C')
    t.height = y + 19
    cols = [('Sıra', 12, '[Line]', 'C', False),
            ('Düzenleme Tarihi', 30, show(T, 'KAYIT_TARIHI'), 'C', False),
            ('Vade Tarihi', 30, show(T, 'VADE_TARIHI'), 'C', False),
            ('Takip No', None, show(T, 'TAKIP_NO'), 'C', False),
            ('Tutar', 38, '[%s."TUTAR"]' % T, 'R', True),
            ('Para Birimi', 22, currency(T), 'C', False),
            ('Durumu', 24, status(T), 'C', False)]
    table(p, 1, T, cols, row_h=4.6, pt=8, footer_h=5.0,
          footer={'__label__': 'Senet Toplamı', 'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % T})
    s = p.band('TfrxReportSummary', 'ReportSummary1', 23.0)
    if not foreign:
        s.memo(0, 1.5, w, 5, 'Bu tahsilattan sonra kalan bakiye : [ihtarname_bakiye] TL',
               pt=9, bold=True, valign='C', numeric=True, name='MemoBakiye')
    signatures(s, 0, 7, w, ['TESLİM EDEN', 'TAHSİL EDEN (Kaşe / İmza)'], h=16)
    r.write()


# ----------------------------------------------------------------------------- note file reports


def debtor_box(c, w, y, guarantor=True):
    c.memo(0, y, w, 5, 'BORÇLU BİLGİLERİ', pt=8.5, bold=True, valign='C', frame=15, fill=HEAD_FILL)
    c.memo(0, y + 5, w, 21 if guarantor else 16, '', frame=15)
    left = pairs(c, 1, y + 5.5, w / 2 - 2, DEBTOR_ROWS[:1] + DEBTOR_ROWS[2:] + [
        ('Özel Kod', show(B, 'OZEL_KOD'))], label_w=28, row_h=4.8, pt=8.5)
    right_rows = [('Adresi', mt.joined(B, 'ADRES_1', 'ADRES_2'))]
    if guarantor:
        right_rows += [('1. Kefil', '[%s."KEFIL"]' % B), ('2. Kefil', '[%s."KEFIL2"]' % B)]
    pairs(c, w / 2, y + 5.5, w / 2 - 1, right_rows, label_w=18, row_h=4.8, pt=8.5)
    return max(left, y + 5.5 + 4.8 * len(right_rows)) + 1.5


def analysis():
    r = mt.Report('Tahsilat_Analiz.fr3', 'Tahsilat Analiz Raporu')
    p = r.new_page(margins=(10, 10, 10, 10))
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 58.0)
    company_head(t, w, 'TAHSİLAT ANALİZ RAPORU', 'Senet ve tahsilat dökümü', title_w=90)
    y = debtor_box(t, w, 27)
    t.height = y + 1
    notes = [('Sıra', 11, '[Line]', 'C', False),
             ('Düzenleme', 24, show(T, 'KAYIT_TARIHI'), 'C', False),
             ('Vade Tarihi', 24, show(T, 'VADE_TARIHI'), 'C', False),
             ('Takip No', None, show(T, 'TAKIP_NO'), 'C', False),
             ('Tutar', 32, '[%s."TUTAR"]' % T, 'R', True),
             ('P.B.', 16, currency(T), 'C', False),
             ('Durumu', 22, status(T), 'C', False),
             ('Ödenen', 30, "[IIF(%s = 1, %s, 0)]" % (f(T, 'ODENDI'), f(T, 'TUTAR')), 'R', True)]
    table(p, 1, T, notes, title='SENETLER', pt=8,
          footer={'__label__': 'Toplam', 'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % T,
                  'Ödenen': "[SUM(IIF(%s = 1, %s, 0), MasterData1)]" % (f(T, 'ODENDI'), f(T, 'TUTAR'))})
    cols = [('Sıra', 11, '[Line]', 'C', False),
            ('Tahsilat Tarihi', 30, show(C, 'TARIH'), 'C', False),
            ('Makbuz No', 28, show(C, 'TAHSILAT_NO'), 'C', False),
            ('Açıklama', None, show(C, 'NOTLAR'), 'L', False),
            ('Tutar', 32, '[%s."TUTAR"]' % C, 'R', True),
            ('P.B.', 16, currency(C), 'C', False)]
    table(p, 2, C, cols, title='TAHSİLATLAR', pt=8,
          footer={'__label__': 'Toplam', 'Tutar': '[SUM(<%s."TUTAR">, MasterData2)]' % C})
    s = p.band('TfrxReportSummary', 'ReportSummary1', 30.0)
    s.memo(0, 4, 110, 5.5, 'ÖZET', pt=9, bold=True, valign='C', frame=15, fill=HEAD_FILL)
    rows = [('Senet sayısı', '[COUNT(MasterData1)] adet', False),
            ('Toplam senet tutarı', '[SUM(<%s."TUTAR">, MasterData1)] TL' % T, True),
            ('Toplam tahsilat', '[SUM(<%s."TUTAR">, MasterData2)] TL' % C, True),
            ('Kalan bakiye', '[ihtarname_bakiye] TL', True)]
    y = 9.5
    for lab, val, numeric in rows:
        s.memo(0, y, 60, 5, lab, pt=8.5, bold=True, valign='C', frame=15, gap=(3, 1))
        s.memo(60, y, 50, 5, val, pt=8.5, bold=lab == 'Kalan bakiye', align='R', valign='C',
               frame=15, numeric=numeric, gap=(3, 1),
               name='MemoKalanBakiye' if lab == 'Kalan bakiye' else None)
        y += 5
    page_footer(p)
    r.write()


def payment_plan():
    r = mt.Report('Odeme_Plani.fr3', 'Ödeme Planı')
    p = r.new_page(margins=(10, 10, 10, 10))
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 66.0)
    company_head(t, w, 'ÖDEME PLANI', 'Tarih : ' + TODAY, title_w=80)
    y = debtor_box(t, w, 27)
    t.memo(0, y + 1, w, 10,
           'Sayın [%s."BORCLU"], satın aldığınız mal ve hizmetlerin bedeli için düzenlediğiniz '
           'senetlerin ödeme planı aşağıdadır. Taksitlerinizi vade tarihlerinde ödemenizi rica '
           'ederiz.' % B, pt=9, align='J', line_spacing=1.5)
    t.height = y + 13
    cols = [('Taksit', 14, '[Line]', 'C', False),
            ('Vade Tarihi', 28, show(T, 'VADE_TARIHI'), 'C', False),
            ('Takip No', 26, show(T, 'TAKIP_NO'), 'C', False),
            ('Tutar', 34, '[%s."TUTAR"]' % T, 'R', True),
            ('P.B.', 16, currency(T), 'C', False),
            ('Durumu', 22, status(T), 'C', False),
            ('Ödeme Tarihi', 24, '', 'C', False),
            ('İmza', None, '', 'C', False)]
    table(p, 1, T, cols, row_h=7.0, pt=8.5,
          footer={'__label__': 'Toplam ([COUNT(MasterData1)] taksit)',
                  'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % T})
    s = p.band('TfrxReportSummary', 'ReportSummary1', 44.0)
    s.memo(0, 3, 70, 5, 'Yapılan tahsilatlar düşüldükten sonra kalan borç', pt=8.5, valign='C',
           wrap=False)
    s.memo(70, 3, 40, 5, ': [ihtarname_bakiye] TL', pt=8.5, bold=True, valign='C', numeric=True,
           name='MemoKalanBakiye')
    s.memo(0, 9, w, 10,
           'Senetlerden herhangi birinin vadesinde ödenmemesi halinde diğer senetlerin de muaccel '
           'olacağını ve gecikme faizi uygulanacağını kabul ederim.', pt=8.5, italic=True, align='J')
    signatures(s, 0, 21, w, ['BORÇLU', 'ALACAKLI (Kaşe / İmza)'], h=22)
    page_footer(p)
    r.write()


def warning_letter():
    r = mt.Report('ihtarname.fr3', 'İhtarname')
    p = r.new_page(margins=(20, 15, 15, 12))
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 110.0)
    t.memo(0, 0, w, 10, 'İ H T A R N A M E', pt=16, bold=True, align='C', valign='C')
    t.memo(0, 10, w, 5, 'Tarih : ' + TODAY, pt=9, align='R', valign='C')
    blocks = [
        ('İHTAR EDEN', [COMPANY, "[Trim(%s + ' ' + %s + ' ' + %s + ' ' + %s)]"
                        % (f(FI, 'ADRES_1'), f(FI, 'ADRES_2'), f(FI, 'ILCE'), f(FI, 'IL'))]),
        ('MUHATAP (BORÇLU)', ['[%s."BORCLU"]' % B
                              + "[IIF(Trim(%s) <> '', '  (T.C. Kimlik No: ' + Trim(%s) + ')', '')]"
                              % (f(B, 'TC_NO'), f(B, 'TC_NO')),
                              mt.joined(B, 'ADRES_1', 'ADRES_2')]),
        ('MUHATAP (KEFİL)', ['[%s."KEFIL"]' % B
                             + "[IIF(Trim(%s) <> '', '  (T.C. Kimlik No: ' + Trim(%s) + ')', '')]"
                             % (f(B, 'KEFIL_TC_NO'), f(B, 'KEFIL_TC_NO')),
                             mt.joined(B, 'KEFIL_ADRES_1', 'KEFIL_ADRES_2')]),
        ('KONU', ['Ödenmeyen senet borcunun ödenmesi, aksi halde yasal yola başvurulacağı '
                  'hakkında ihtardır.']),
    ]
    y = 18.0
    for title, lines in blocks:
        t.memo(0, y, 40, 5, title, pt=9, bold=True, valign='T', wrap=False)
        t.memo(40, y, 4, 5, ':', pt=9, bold=True, valign='T')
        for i, line in enumerate(lines):
            h = 5 if i == 0 and title != 'KONU' else 9
            t.memo(44, y, w - 44, h, line, pt=9, bold=(i == 0 and title != 'KONU'),
                   valign='T', line_spacing=0.5)
            y += h
        y += 2
    t.memo(0, y, w, 5, 'AÇIKLAMALAR', pt=9, bold=True, valign='C')
    t.memo(0, y + 6, w, 16,
           '1- Muhatap, firmamızdan satın aldığı mal ve hizmetlerin bedeli için aşağıda dökümü '
           'verilen emre muharrer senetleri düzenleyip imzalamış, kefil de bu senetlere müteselsil '
           'kefil olarak imza koymuştur. Vadesi geldiği halde ödenmeyen senetler nedeniyle '
           'borcunuz muaccel hale gelmiştir.', pt=9.5, align='J', line_spacing=2)
    t.height = y + 24
    cols = [('Sıra', 12, '[Line]', 'C', False),
            ('Düzenleme Tarihi', 30, show(T, 'KAYIT_TARIHI'), 'C', False),
            ('Vade Tarihi', 30, show(T, 'VADE_TARIHI'), 'C', False),
            ('Tutar', None, '[%s."TUTAR"]' % T, 'R', True),
            ('P.B.', 16, currency(T), 'C', False),
            ('Durumu', 26, status(T), 'C', False)]
    table(p, 1, T, cols, row_h=5.0, pt=8.5,
          footer={'__label__': 'Senet Toplamı', 'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % T})
    s = p.band('TfrxReportSummary', 'ReportSummary1', 84.0)
    s.memo(0, 3, w, 24,
           '2- Yapılan ödemeler düşüldükten sonra bugün itibarıyla ödenmemiş borcunuz '
           '[ihtarname_bakiye] TL\'dir. İşbu ihtarnamenin tebliğinden itibaren 7 (yedi) gün '
           'içinde borcunuzu ödemenizi; aksi halde aleyhinize yasal takip başlatılacağını, '
           'doğacak icra ve yargılama giderleri, vekâlet ücreti ile gecikme faizinin tarafınıza '
           'ait olacağını ihtar ederiz.', pt=9.5, align='J', line_spacing=2, numeric=True,
           name='MemoBakiye')
    s.memo(0, 28, w, 18,
           'Sayın Noter; üç nüshadan ibaret işbu ihtarnamenin bir nüshasının muhataba tebliğini, '
           'bir nüshasının dairenizde saklanmasını ve tebliğ şerhini havi bir nüshasının tarafımıza '
           'verilmesini saygılarımızla rica ederiz.', pt=9.5, align='J', line_spacing=2)
    s.memo(w - 80, 52, 80, 5, 'İHTAR EDEN', pt=9, bold=True, align='C', valign='C')
    s.memo(w - 80, 57, 80, 5, COMPANY, pt=9, align='C', valign='C', wrap=False)
    s.memo(w - 80, 62, 80, 16, 'Kaşe / İmza', pt=7.5, color=GRAY_TEXT, align='C', valign='B')
    r.write()


def envelope():
    # DL envelope, 220 x 110 mm.
    r = mt.Report('Zarf.fr3', 'Zarf Yazdır')
    p = r.new_page(220, 110, (10, 8, 10, 8), landscape=True, paper_size=27)
    w = p.inner_width
    t = p.band('TfrxReportTitle', 'ReportTitle1', 94.0)
    t.memo(0, 0, 110, 6, COMPANY, pt=10, bold=True, color=NAVY, valign='C', wrap=False)
    t.memo(0, 6, 110, 4.5, COMPANY_ADDRESS, pt=8, wrap=False)
    t.memo(0, 10.5, 110, 4.5, COMPANY_CITY, pt=8, wrap=False)
    t.memo(0, 15, 110, 4.5, COMPANY_CONTACT, pt=8, wrap=False)
    t.shape(w - 22, 0, 22, 26, width=0.5, color=bgr(0xAAAAAA))
    t.memo(w - 22, 0, 22, 26, 'PUL', pt=7, color=bgr(0xAAAAAA), align='C', valign='C')
    x = 92
    t.memo(x, 48, w - x, 5, 'Sayın', pt=10, valign='C')
    t.memo(x, 54, w - x, 7, '[%s."BORCLU"]' % B, pt=12, bold=True, valign='C', wrap=False,
           name='MemoAlici')
    t.memo(x, 61, w - x, 10, mt.joined(B, 'ADRES_1'), pt=10, valign='T', line_spacing=0.5)
    t.memo(x, 71, w - x, 6, mt.joined(B, 'ADRES_2'), pt=10, bold=True, valign='C', wrap=False)
    t.memo(x, 77.5, w - x, 5, "[IIF(Trim(%s) <> '', 'Tel: ' + %s, '')]" % (f(B, 'TELEFON_1'), f(B, 'TELEFON_1')),
           pt=8.5, valign='C', wrap=False)
    r.write()


# ----------------------------------------------------------------------------- lists


def due_notes():
    r = mt.Report('Vadesi_Gelenler.fr3', 'Vadesi Gelenler Senetler')
    p = r.new_page(297, 210, (10, 10, 10, 10), landscape=True)
    w = p.inner_width
    V = 'Fr_Vadesi_Gelen'
    t = p.band('TfrxReportTitle', 'ReportTitle1', 27.0)
    company_head(t, w, 'VADESİ GELEN SENETLER', 'Tarih : ' + TODAY, title_w=110)
    cols = [('Sıra', 11, '[Line]', 'C', False),
            ('Borçlu', None, show(V, 'BORCLU'), 'L', False),
            ('Telefon', 30, show(V, 'TELEFON_1'), 'L', False),
            ('Kefil', 48, show(V, 'KEFIL'), 'L', False),
            ('Kefil Telefon', 30, show(V, 'KEFIL_TELEFON_1'), 'L', False),
            ('Vade Tarihi', 22, show(V, 'VADE_TARIHI'), 'C', False),
            ('Takip No', 20, show(V, 'TAKIP_NO'), 'C', False),
            ('Tutar', 30, '[%s."TUTAR"]' % V, 'R', True),
            ('P.B.', 12, currency(V), 'C', False),
            ('Durumu', 18, status(V), 'C', False)]
    table(p, 1, V, cols, row_h=5.5, pt=8,
          footer={'__label__': 'Toplam [COUNT(MasterData1)] senet',
                  'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % V})
    page_footer(p)
    r.write()


def balance_list():
    r = mt.Report('Bakiye_Listesi.fr3', 'Bakiye Listesi')
    p = r.new_page(297, 210, (10, 10, 10, 10), landscape=True)
    w = p.inner_width
    R = 'Fr_Rapor'
    t = p.band('TfrxReportTitle', 'ReportTitle1', 27.0)
    list_head(t, w, 'BAKİYE LİSTESİ', 'Senet dosyalarının senet, tahsilat ve bakiye toplamları')
    cols = [('No', 14, show(R, 'ID'), 'C', False),
            ('Borçlu', None, show(R, 'BORCLU'), 'L', False),
            ('Kefil', 50, show(R, 'KEFIL'), 'L', False),
            ('Telefon', 30, show(R, 'TELEFON_1'), 'L', False),
            ('Özel Kod', 26, show(R, 'OZEL_KOD'), 'L', False),
            ('Senet Toplamı', 32, '[%s."TSENET"]' % R, 'R', True),
            ('Tahsilat Toplamı', 32, '[%s."TTAHSILAT"]' % R, 'R', True),
            ('Bakiye', 32, '[%s."TBAKIYE"]' % R, 'R', True)]
    table(p, 1, R, cols, row_h=5.5, pt=8,
          footer={'__label__': 'Genel Toplam ([COUNT(MasterData1)] senet dosyası)',
                  'Senet Toplamı': '[SUM(<%s."TSENET">, MasterData1)]' % R,
                  'Tahsilat Toplamı': '[SUM(<%s."TTAHSILAT">, MasterData1)]' % R,
                  'Bakiye': '[SUM(<%s."TBAKIYE">, MasterData1)]' % R})
    page_footer(p)
    r.write()


def daily_report():
    r = mt.Report('Gunluk_Rapor.fr3', 'Günlük Rapor')
    p = r.new_page(297, 210, (10, 10, 10, 10), landscape=True)
    w = p.inner_width
    U, L = 'Fr_Rapor_Ust', 'Fr_Rapor_Alt'
    t = p.band('TfrxReportTitle', 'ReportTitle1', 27.0)
    list_head(t, w, 'GÜNLÜK RAPOR', 'Tarih aralığında düzenlenen senetler ve alınan tahsilatlar')
    notes = [('Borçlu', None, show(U, 'BORCLU'), 'L', False),
             ('T.C. Kimlik No', 28, show(U, 'TC_NO'), 'C', False),
             ('Telefon', 30, show(U, 'TELEFON_1'), 'L', False),
             ('Düzenleme Tarihi', 28, show(U, 'KAYIT_TARIHI'), 'C', False),
             ('Vade Tarihi', 24, show(U, 'VADE_TARIHI'), 'C', False),
             ('Takip No', 22, show(U, 'TAKIP_NO'), 'C', False),
             ('Tutar', 32, '[%s."TUTAR"]' % U, 'R', True),
             ('P.B.', 12, currency(U), 'C', False),
             ('Durumu', 18, status(U), 'C', False)]
    table(p, 1, U, notes, title='DÜZENLENEN SENETLER', pt=8,
          footer={'__label__': 'Toplam [COUNT(MasterData1)] senet',
                  'Tutar': '[SUM(<%s."TUTAR">, MasterData1)]' % U})
    cols = [('Borçlu', None, show(L, 'BORCLU'), 'L', False),
            ('T.C. Kimlik No', 28, show(L, 'TC_NO'), 'C', False),
            ('Telefon', 30, show(L, 'TELEFON_1'), 'L', False),
            ('Tahsilat Tarihi', 28, show(L, 'TARIH'), 'C', False),
            ('Makbuz No', 24, show(L, 'TAHSILAT_NO'), 'C', False),
            ('Açıklama', 52, show(L, 'NOTLAR'), 'L', False),
            ('Tutar', 32, '[%s."TUTAR"]' % L, 'R', True),
            ('P.B.', 12, currency(L), 'C', False)]
    table(p, 2, L, cols, title='ALINAN TAHSİLATLAR', pt=8,
          footer={'__label__': 'Toplam [COUNT(MasterData2)] tahsilat',
                  'Tutar': '[SUM(<%s."TUTAR">, MasterData2)]' % L})
    page_footer(p)
    r.write()


def main():
    receipt('Tahsilat_Makbuzu.fr3', 'Tahsilat Makbuzu', False)
    receipt('Tahsilat_Makbuzu_Doviz.fr3', 'Tahsilat Makbuzu (Döviz)', True)
    analysis()
    payment_plan()
    warning_letter()
    envelope()
    due_notes()
    balance_list()
    daily_report()


if __name__ == '__main__':
    main()
