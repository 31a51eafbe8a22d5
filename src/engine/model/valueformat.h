#pragma once
// A typed value (text, double, integer, date, time) as the text a report prints, under the
// object's display format.
#include "engine/model/template.h"
#include <QVariant>

namespace fr {

QString formatValue(const QVariant &value, const DisplayFormat &format);
// Whether formatValue's text holds a line break ('\n' or '\r'); a number shown as a number is
// known to hold none without being formatted.
bool formatBreaksLine(const QVariant &value, const DisplayFormat &format);
bool hasLineBreak(QStringView text);
// The number rounded once to `decimals` places, '.' as the point, "-" only before a non-zero
// result: the one text that both the figures and the amount in words are made from.
QString roundedNumberText(double v, int decimals);
// The number a value stands for: numbers as they are, text in C notation; false otherwise.
bool valueToNumber(const QVariant &value, double &out);

} // namespace fr
