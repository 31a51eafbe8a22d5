#pragma once
// Text is measured once, at preparing time, on a fixed 1200 dpi reference; rendering paints in the
// same reference units scaled to the device, so line breaks never depend on the device.
// Glyphs and their design advances come straight from the font file (QRawFont), cached per
// character, so neither measuring nor painting needs a shaping pass; a text with a character
// the font lacks goes through Qt's ordinary shaping instead, the same way in both.
#include "engine/model/template.h"
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QVector>

class QPaintDevice;

namespace fr {

constexpr double kRefDpi = 1200;
constexpr double kRefPxPerMm = kRefDpi / 25.4;
constexpr double kTextPadX = 0.5; // mm inside a text object's rectangle, left and right
constexpr double kTextPadY = 0.3; // mm, top and bottom

// The font at the reference size; on a device of another dpi pass it, and the point size is
// scaled so the font keeps its reference pixel size in the painter's reference units.
QFont referenceFont(const FontSpec &fontSpec, const QPaintDevice *device = nullptr);
const QFontMetricsF &referenceMetrics(const FontSpec &fontSpec);

// In reference pixels.
double lineHeightPx(const FontSpec &fontSpec);
double ascentPx(const FontSpec &fontSpec);
double textWidthPx(const FontSpec &fontSpec, const QString &text);

// The glyphs of one line at the reference size placed from origin (the baseline's start),
// appended to the lists, with the font they belong to; false, the lists left as they were, when
// the font lacks one of its characters (shapedLine then).
bool appendGlyphLine(const FontSpec &fontSpec, const QString &text, QPointF origin,
                     QList<quint32> &glyphs, QList<QPointF> &positions, QRawFont &font,
                     double &widthPx);
// A shaped run with the characters each of its glyphs stands for, by glyph (empty for a glyph
// that carries on the characters of one before it, two or more for a ligature).
struct ShapedRun
{
    QGlyphRun glyphs;
    QStringList spelled;
};
// The glyph runs of a line through Qt's shaping (each with the font that has its characters),
// positioned from the baseline origin: for lines appendGlyphLine refuses. Characters the font
// lacks come from other fonts, also where Qt would not look for them (a symbol font).
QList<ShapedRun> shapedLine(const FontSpec &fontSpec, const QString &text);
// Whether a shaped run is in the engine Qt falls back to when no installed font has its
// characters (a script nobody covers): it has no family, no tables and draws only boxes.
bool isBoxFont(const QRawFont &raw);
// The underline's distance below the baseline and its thickness, in reference pixels.
double underlineOffsetPx(const FontSpec &fontSpec);
double underlineThicknessPx(const FontSpec &fontSpec);

double lineHeightMm(const FontSpec &fontSpec);
double textWidthMm(const FontSpec &fontSpec, const QString &text);

// The hyphen a break adds to a word, a soft hyphen (U+00AD) in the lines, so the text still knows
// the word goes on; it is measured and drawn as '-', and text extraction gets the word whole.
inline constexpr QChar kAddedHyphen(0x00AD);

// Paragraphs at '\n'; with wrap, words go to the next line when they pass widthMm, a word longer
// than a line is cut after a hyphen of its own, else between characters with kAddedHyphen added.
// Soft hyphens of the text's own are dropped.
QVector<QString> breakLines(const QString &text, const FontSpec &fontSpec, double widthMm,
                            bool wrap);
// How many lines breakLines makes, without making them where the text is one line.
qsizetype lineCount(const QString &text, const FontSpec &fontSpec, double widthMm, bool wrap);

} // namespace fr
