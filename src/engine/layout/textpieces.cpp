// "[" opens a reference up to the next "]"; a "[" without its "]" stays literal text.
#include "engine/layout/textpieces.h"

namespace fr {

// Literals and references come out in source order and empty literals are not stored, so "a[b][c]"
// gives three pieces and an empty text gives none.
QVector<TextPiece> splitText(const QString &text)
{
    QVector<TextPiece> pieces;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), pos);
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (open < 0 || close < 0) {
            pieces.append({ false, text.mid(pos), nullptr, {} });
            break;
        }
        if (open > pos)
            pieces.append({ false, text.mid(pos, open - pos), nullptr, {} });
        TextPiece ref;
        ref.isReference = true;
        ref.text = text.mid(open + 1, close - open - 1);
        // A reference that fails to parse still becomes a piece, with expr null and the reason in
        // parseError; "[]" is one.
        ref.expr = parseExpression(ref.text, ref.parseError);
        pieces.append(ref);
        pos = close + 1;
    }
    return pieces;
}

} // namespace fr
