// Font metrics come from a 1200 dpi image that never changes; results are cached per font.
#include "engine/textmeasure.h"
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <memory>

namespace fr {

namespace {

// Measures and wraps text as if on a 1200 dpi surface, so the results do not depend on the screen
// or printer in use. A FontSpec becomes a QFont and then metrics cached by a key of its fields;
// the millimetre functions divide the metrics' pixel figures by kRefPxPerMm. breakLines() splits
// text at line feeds and, when wrapping, fits words greedily with the same metrics.
const QImage &referenceDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kRefDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

QString fontKey(const FontSpec &s)
{
    // A field that referenceFont() reads must appear here too, or different fonts would share one
    // cache entry.
    return s.family + QLatin1Char('|') + QString::number(s.size) + QLatin1Char('|')
        + QLatin1Char(s.bold ? 'b' : '-') + QLatin1Char(s.italic ? 'i' : '-')
        + QLatin1Char(s.underline ? 'u' : '-');
}

} // namespace

QFont referenceFont(const FontSpec &spec, const QPaintDevice *device)
{
    QFont font(spec.family);
    double pt = spec.size;
    // Scaled so that glyphs take as many device pixels as at kRefDpi: 10 pt on a 96 dpi device
    // becomes 125 pt.
    if (device && device->logicalDpiY() > 0)
        pt = spec.size * kRefDpi / device->logicalDpiY();
    font.setPointSizeF(pt);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Hinting would fit glyphs to each device's pixel grid and change advances per device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

const QFontMetricsF &referenceMetrics(const FontSpec &spec)
{
    // Entries are never removed, and the pointer keeps the metrics in place when the hash grows,
    // so returned references stay valid.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = fontKey(spec);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QImage &dev = referenceDevice();
        it = cache.insert(key,
                          std::make_shared<QFontMetricsF>(referenceFont(spec, &dev), &dev));
    }
    return **it;
}

double lineHeightMm(const FontSpec &spec)
{
    return referenceMetrics(spec).height() / kRefPxPerMm;
}

double textWidthMm(const FontSpec &spec, const QString &text)
{
    return referenceMetrics(spec).horizontalAdvance(text) / kRefPxPerMm;
}

namespace {

void wrapParagraph(const QString &para, const QFontMetricsF &fm, double maxPx, QVector<QString> &out)
{
    const QStringList words = para.split(QLatin1Char(' '));
    QString line;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= maxPx) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out.append(line);
        line = word;
        // A word wider than the line is cut; at least one character per line so this ends.
        while (line.size() > 1 && fm.horizontalAdvance(line) > maxPx) {
            // With room for four equal characters, "abcdefghij" gives "abcd" and "efgh"; "ij"
            // stays in line for the next word to join.
            int n = 1;
            while (n < line.size() && fm.horizontalAdvance(line.left(n + 1)) <= maxPx)
                ++n;
            out.append(line.left(n));
            line = line.mid(n);
        }
    }
    // Runs for an empty paragraph too, so blank lines in the text are kept.
    out.append(line);
}

} // namespace

QVector<QString> breakLines(const QString &text, const FontSpec &spec, double widthMm, bool wrap)
{
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    const QStringList paras = clean.split(QLatin1Char('\n'));
    QVector<QString> out;
    if (!wrap) {
        out.reserve(paras.size());
        for (const QString &p : paras)
            out.append(p);
        return out;
    }
    const QFontMetricsF &fm = referenceMetrics(spec);
    // Padding comes off both sides; a width below that counts as zero, which leaves one character
    // per line.
    const double maxPx = qMax(0.0, widthMm - 2 * kTextPadX) * kRefPxPerMm;
    for (const QString &p : paras)
        wrapParagraph(p, fm, maxPx, out);
    return out;
}

} // namespace fr
