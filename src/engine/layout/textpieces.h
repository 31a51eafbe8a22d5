#pragma once
// A text object's text cut into literal runs and [references], parsed once per preparing.
#include "engine/model/expression.h"
#include <QString>
#include <QVector>

namespace fr {

struct TextPiece
{
    bool isReference = false;
    QString text; // the literal, or the reference as written between the brackets
    ExprPtr expr; // references only; null when it does not parse
    QString parseError;
};

QVector<TextPiece> splitText(const QString &text);

} // namespace fr
