#!/usr/bin/python3
# The reportlab peer of the report bench: the payment statement that "vedom pdf" prints, laid out
# from the list's rows as bench/report_bench writes them as CSV (UTF-8, a title line, seven
# columns) with reportlab's canvas, which is how one writes a paginated form with page subtotals in
# it. The same page and bands as the shipped template: a title on the first page, a running header
# with the amount carried forward on the others, the column header on every page, bordered cells
# that grow with a wrapped surname, the page subtotal and "Лист N из M" in the footer, the summary
# at the end. The font is Liberation Serif, embedded, so the text is real text as in the program's
# PDF.
# Usage: report_reportlab.py ROWS.csv OUT.pdf
import csv
import os
import re
import sys

from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

# The header fields of the shipped working folder's settings (examples/workdir/vedom.ini).
ORG, OTD, FIL, CONTR, DATE = 'ООО "Северный ветер"', "7701", "1571", "045", "01.12.2004"

PAGE_W, PAGE_H = 210 * mm, 297 * mm
LEFT, TOP, BOTTOM = 15 * mm, 12 * mm, 12 * mm
WIDTH = 185 * mm
TITLE_H, HEADER_H, COLUMNS_H, ROW_H, FOOTER_H, SUMMARY_H = (
    v * mm for v in (44, 12, 10, 6, 14, 86))
COLUMNS = [  # title, width in mm, alignment of the rows' text
    ("№\nп/п", 10, "c"), ("№ фил.", 14, "c"), ("Фамилия", 36, "l"), ("Имя", 27, "l"),
    ("Отчество", 32, "l"), ("Номер счёта", 43, "c"), ("Сумма, руб.", 23, "r")]
PAD = 1 * mm
LINE = 1.107  # Liberation Serif's ascent + descent, in font sizes


def register_fonts():
    dirs = ["/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"]
    for face, file in (("Serif", "Regular"), ("Serif-Bold", "Bold"),
                       ("Serif-Italic", "Italic")):
        path = next((os.path.join(d, f"LiberationSerif-{file}.ttf") for d in dirs
                     if os.path.exists(os.path.join(d, f"LiberationSerif-{file}.ttf"))), None)
        if path is None:
            sys.exit("Liberation Serif is not installed (fonts-liberation2)")
        pdfmetrics.registerFont(TTFont(face, path))


def money(value):
    whole, frac = f"{value:.2f}".split(".")
    return f"{int(whole):,}".replace(",", " ") + "," + frac


UNITS = [["", "один", "два"], ["", "одна", "две"]]
ONES = ["", "", "", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"]
TEENS = ["десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
         "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"]
TENS = ["", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
        "восемьдесят", "девяносто"]
HUNDREDS = ["", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
            "восемьсот", "девятьсот"]
SCALES = [(("рубль", "рубля", "рублей"), 0), (("тысяча", "тысячи", "тысяч"), 1),
          (("миллион", "миллиона", "миллионов"), 0), (("миллиард", "миллиарда", "миллиардов"), 0)]


def plural(n, forms):
    if n % 100 in range(11, 20):
        return forms[2]
    return forms[0] if n % 10 == 1 else forms[1] if n % 10 in (2, 3, 4) else forms[2]


def triple(n, feminine):
    words = [HUNDREDS[n // 100]]
    if n % 100 >= 10 and n % 100 < 20:
        words.append(TEENS[n % 10])
    else:
        words.append(TENS[n % 100 // 10])
        words.append(UNITS[feminine][n % 10] if n % 10 < 3 else ONES[n % 10])
    return [w for w in words if w]


def in_words(text):
    rubles, kopecks = text.split(".")
    n, parts = int(rubles), []
    for forms, feminine in SCALES:
        group, n = n % 1000, n // 1000
        if group or forms[0] == "рубль":
            parts[:0] = triple(group, feminine) + [plural(group, forms)]
    if int(rubles) == 0:
        parts.insert(0, "ноль")
    line = " ".join(parts) + f" {kopecks} " + plural(int(kopecks), ("копейка", "копейки", "копеек"))
    return line[0].upper() + line[1:]


def wrap(text, font, size, width):
    """Lines of text that fit width, broken at spaces or after a hyphen."""
    if pdfmetrics.stringWidth(text, font, size) <= width:
        return [text]
    lines, line = [], ""
    for word in re.findall(r"[^\s-]*-|[^\s-]+", text):
        joined = line + word if line.endswith("-") or not line else line + " " + word
        if line and pdfmetrics.stringWidth(joined, font, size) > width:
            lines.append(line)
            line = word
        else:
            line = joined
    return lines + [line]


def cell(c, x, y, w, h, lines, font, size, align, frame, fill=None):
    """A bordered cell with its top at y (from the page top), text centred vertically."""
    if fill:
        c.setFillGray(fill)
        c.rect(x, PAGE_H - y - h, w, h, stroke=0, fill=1)
        c.setFillGray(0)
    if frame:
        c.setLineWidth(frame)
        c.rect(x, PAGE_H - y - h, w, h, stroke=1, fill=0)
    c.setFont(font, size)
    baseline = PAGE_H - y - (h - len(lines) * LINE * size) / 2 - 0.9 * size
    for line in lines:
        if align == "l":
            c.drawString(x + PAD, baseline, line)
        elif align == "r":
            c.drawRightString(x + w - PAD, baseline, line)
        else:
            c.drawCentredString(x + w / 2, baseline, line)
        baseline -= LINE * size


def text(c, x, y, s, font, size, align="l", w=0):
    c.setFont(font, size)
    base = PAGE_H - y - 0.9 * size
    if align == "r":
        c.drawRightString(x + w - PAD, base, s)
    elif align == "c":
        c.drawCentredString(x + w / 2, base, s)
    else:
        c.drawString(x + PAD, base, s)


def read_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.reader(f)
        next(reader)
        rows = []
        widths = [w * mm - 2 * PAD for _, w, _ in COLUMNS]
        for r in reader:
            r[6] = (money(float(r[6])), r[6])
            cells = [wrap(v, "Serif", 10, widths[i]) for i, v in enumerate(r[:6])]
            cells.append([r[6][0]])
            lines = max(len(v) for v in cells)
            height = max(ROW_H, lines * LINE * 10 + PAD)
            rows.append((cells, height, round(float(r[6][1]) * 100)))
        return rows


def paginate(rows):
    """Each page's rows as a range, and whether the summary needs a page of its own."""
    pages, start, y = [], 0, TOP + TITLE_H + COLUMNS_H
    limit = PAGE_H - BOTTOM - FOOTER_H
    for i, (_, height, _) in enumerate(rows):
        if y + height > limit and i > start:
            pages.append((start, i))
            start, y = i, TOP + HEADER_H + COLUMNS_H
        y += height
    pages.append((start, len(rows)))
    return pages, y + SUMMARY_H > limit


def column_header(c, y):
    x = LEFT
    for title, w, _ in COLUMNS:
        cell(c, x, y, w * mm, COLUMNS_H, title.split("\n"), "Serif-Bold", 9, "c", 0.3 * mm, 0.91)
        x += w * mm
    return y + COLUMNS_H


def title(c):
    y = TOP
    text(c, LEFT, y, f"Банк: ________________________________   Отделение № {OTD}   "
         f"Филиал № {FIL}", "Serif", 9)
    text(c, LEFT, y + 9 * mm, "ПЛАТЁЖНАЯ ВЕДОМОСТЬ", "Serif-Bold", 15, "c", WIDTH)
    text(c, LEFT, y + 17 * mm, "на зачисление денежных средств на счета физических лиц",
         "Serif", 10, "c", WIDTH)
    text(c, LEFT + 70 * mm, y + 23 * mm, "от", "Serif", 10, "r", 20 * mm)
    text(c, LEFT + 90 * mm, y + 23 * mm, DATE, "Serif-Bold", 10)
    text(c, LEFT, y + 30 * mm, f"Организация: {ORG}", "Serif", 10)
    text(c, LEFT, y + 35 * mm, f"Договор № {CONTR}", "Serif", 10)
    return y + TITLE_H


def page_header(c, carried):
    y = TOP
    text(c, LEFT, y, f"Платёжная ведомость. {ORG}, договор № {CONTR}", "Serif-Italic", 8)
    text(c, LEFT + 120 * mm, y, DATE, "Serif-Italic", 8, "r", 65 * mm)
    cell(c, LEFT, y + 5 * mm, 162 * mm, 6 * mm, ["Перенос с предыдущей страницы:"], "Serif", 9,
         "r", 0)
    cell(c, LEFT + 162 * mm, y + 5 * mm, 23 * mm, 6 * mm, [money(carried / 100)], "Serif-Bold", 9,
         "r", 0.2 * mm)
    return y + HEADER_H


def footer(c, subtotal, page, pages):
    """The page footer; a page with no rows on it has no subtotal."""
    y = PAGE_H - BOTTOM - FOOTER_H
    if subtotal is not None:
        cell(c, LEFT, y + 1 * mm, 162 * mm, 6 * mm, ["Итого по странице:"], "Serif-Bold", 9,
             "r", 0)
        cell(c, LEFT + 162 * mm, y + 1 * mm, 23 * mm, 6 * mm, [money(subtotal / 100)],
             "Serif-Bold", 9, "r", 0.2 * mm)
    text(c, LEFT, y + 8 * mm, f"Лист {page} из {pages}", "Serif", 8, "r", WIDTH)


def summary(c, y, total, count):
    cell(c, LEFT, y, 162 * mm, 7 * mm, ["ИТОГО ПО ВЕДОМОСТИ:"], "Serif-Bold", 10, "r", 0.3 * mm)
    cell(c, LEFT + 162 * mm, y, 23 * mm, 7 * mm, [money(total / 100)], "Serif-Bold", 10, "r",
         0.3 * mm)
    text(c, LEFT, y + 10 * mm, "Количество получателей:", "Serif", 10)
    text(c, LEFT + 60 * mm, y + 10 * mm, str(count), "Serif-Bold", 10)
    text(c, LEFT, y + 15 * mm, "Общая сумма, руб.:", "Serif", 10)
    text(c, LEFT + 60 * mm, y + 15 * mm, money(total / 100), "Serif-Bold", 10)
    text(c, LEFT, y + 20 * mm, "Прописью:", "Serif", 10)
    words = wrap(in_words(f"{total // 100}.{total % 100:02d}"), "Serif-Italic", 10, 160 * mm)
    for i, line in enumerate(words):
        text(c, LEFT + 25 * mm, y + 20 * mm + i * LINE * 10, line, "Serif-Italic", 10)
    signature = "______________________ / ____________________________ /"
    below = "подпись                                       расшифровка подписи"
    for dy, who in ((36, "Руководитель организации"), (48, "Главный бухгалтер")):
        text(c, LEFT, y + dy * mm, who, "Serif", 10)
        text(c, LEFT + 60 * mm, y + dy * mm, signature, "Serif", 10)
        text(c, LEFT + 60 * mm, y + (dy + 5) * mm, below, "Serif", 7)
    text(c, LEFT + 20 * mm, y + 58 * mm, "М. П.", "Serif-Bold", 10)
    c.setLineWidth(0.3 * mm)
    c.line(LEFT, PAGE_H - y - 66 * mm, LEFT + WIDTH, PAGE_H - y - 66 * mm)
    text(c, LEFT, y + 68 * mm, "ОТМЕТКИ БАНКА", "Serif-Bold", 9)
    text(c, LEFT, y + 74 * mm, "Ведомость принята «____» ________________ 20___ г.     "
         "Операционист ______________ / ________________ /", "Serif", 9)
    text(c, LEFT, y + 80 * mm, "Зачислено на счета ______ получателей на сумму "
         "____________________ руб.", "Serif", 9)


def main(src, out):
    register_fonts()
    rows = read_rows(src)
    pages, summary_apart = paginate(rows)
    count = len(pages) + summary_apart
    c = canvas.Canvas(out, pagesize=(PAGE_W, PAGE_H))
    carried = 0
    for number, (start, end) in enumerate(pages, 1):
        y = title(c) if number == 1 else page_header(c, carried)
        y = column_header(c, y)
        subtotal = 0
        for cells, height, amount in rows[start:end]:
            x = LEFT
            for (_, w, align), lines in zip(COLUMNS, cells):
                cell(c, x, y, w * mm, height, lines, "Serif", 10, align, 0.2 * mm)
                x += w * mm
            y += height
            subtotal += amount
        carried += subtotal
        if number == len(pages) and not summary_apart:
            summary(c, y, carried, len(rows))
        footer(c, subtotal, number, count)
        c.showPage()
    if summary_apart:
        summary(c, page_header(c, carried), carried, len(rows))
        footer(c, None, count, count)
        c.showPage()
    c.save()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: report_reportlab.py ROWS.csv OUT.pdf")
    main(sys.argv[1], sys.argv[2])
