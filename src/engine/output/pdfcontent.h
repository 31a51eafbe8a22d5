#pragma once
// ItemCanvas that writes a PDF page's content stream, in reference units with the origin at the
// page's top-left (the page begins with the matrix that makes them points from the bottom-left).
#include "engine/output/itemcanvas.h"
#include <QByteArray>
#include <QList>
#include <initializer_list>

namespace fr {

class PdfFontSet;

class PdfContent : public ItemCanvas
{
public:
    // Writes into out, emptied first (its room kept from the page before).
    PdfContent(PdfFontSet &fonts, QByteArray &out, double pageHeightPt);
    void fillRect(const QRectF &rect, const QColor &color) override;
    void strokeLines(const QList<QLineF> &lines, const QColor &color, double width) override;
    void strokeRect(const QRectF &rect, const QColor &color, double width) override;
    void drawGlyphs(const QRawFont &font, const QColor &color, const QList<quint32> &glyphs,
                    const QList<QPointF> &positions, const QString &text,
                    const QList<int> &lengths) override;
    void pushClip(const QRectF &rect) override;
    void popClip() override;

    ~PdfContent() override;
    // Closes what the last marks left open; the bytes are the page's whole content after it.
    void finish();
    const QByteArray &bytes() const { return m_out; }
    const QList<int> &fonts() const { return m_fonts; } // the page's, for its resources
    const QList<int> &forms() const { return m_forms; } // its glyph outlines' form objects
    // The page's graphics states, by name: one per opacity its colours use.
    QByteArray graphicsStates() const;

private:
    void number(double v);
    void numbers(std::initializer_list<double> values); // separated by spaces
    void rect(const QRectF &r);
    void setFill(const QColor &color);
    void setStroke(const QColor &color, double width);
    void setAlpha(int alpha);
    struct Hidden
    {
        QString text;
        QPointF at;
        double advance; // of the glyph shown, in reference units
    };
    void beginText();
    void endText();
    void setFont(int font, double size);
    // A word broken over lines by an added hyphen: its glyphs [from, to) go into a marked span
    // whose ActualText is the word without the hyphen.
    struct BrokenWord
    {
        qsizetype from, to;
        QString word;
    };
    static QList<BrokenWord> brokenWords(const QList<QPointF> &positions,
                                         const QList<QPointF> &advances, const QString &text,
                                         const QList<int> &lengths);
    template<typename Use>
    static void forEachGlyphText(qsizetype glyphs, const QString &text, const QList<int> &lengths,
                                 Use use);
    void writeText(int font, double size, const QColor &color, const QList<quint32> &glyphs,
                   const QList<QPointF> &positions, const QString &text, const QList<int> &lengths,
                   const QList<BrokenWord> &words = {});
    void writeHidden(const QList<Hidden> &hidden, double pixelSize);
    void drawOutlines(int font, const QRawFont &raw, const QColor &color,
                      const QList<quint32> &glyphs, const QList<QPointF> &positions);

    PdfFontSet &m_fontSet;
    QByteArray &m_out;
    QList<int> m_fonts, m_forms;
    // The graphics state as written, so unchanged colours and widths are not repeated.
    QColor m_fill, m_stroke;
    double m_width = -1;
    int m_alpha = 255;
    QList<int> m_alphas;
    // The text state as written: inside a text object or not, its font, and the start of its
    // current line (the matrix upright at m_lineX, m_lineY with m_lineSlant) when one is known.
    bool m_inText = false, m_lineKnown = false;
    int m_textFont = -1;
    double m_textSize = 0, m_lineX = 0, m_lineY = 0, m_lineSlant = 0;
};

} // namespace fr
