#pragma once
// A text object's filled text -> its lines and the font they print in: the object's own font, or,
// for an object that shrinks to fit, the largest smaller size at which nothing is cut.
#include "engine/layout/prepared.h"
#include "engine/model/template.h"
#include <QVector>

namespace fr {

// Lines as breakLines gives them; font is the object's font, made smaller when the object shrinks
// to fit and the text does not fit at its own size.
QVector<QString> fitText(const QString &text, const ReportObject &object, FontSpec &font);
// fitText's number of lines and font, without making the lines of a text that does not shrink.
qsizetype fittedLineCount(const QString &text, const ReportObject &object, FontSpec &font);

// The look the object's items share: the object less its text.
ItemStyle styleOf(const ReportObject &object);
// The object as an item at its own place with the given text (filled in when preparing, as written
// in the designer), broken into lines and fitted; style is styleOf(object), made once per object.
PreparedItem layoutObject(const ReportObject &object, const QString &text, const ItemStyle &style);

} // namespace fr
