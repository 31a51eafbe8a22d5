// Numbers: fixed decimals, optional grouping by three with a no-break space. Dates: day counts
// since 30 December 1899, the fraction being the time of day.
#include "engine/model/valueformat.h"
#include <QDateTime>
#include <cmath>

namespace fr {

namespace {

const QChar kGroupSeparator(0x00A0); // no-break space: a grouped number never wraps

// Built in one text from the rounded digits: a list formats an amount in every row.
QString formatNumber(double v, const DisplayFormat &f)
{
    const QString text = roundedNumberText(v, f.decimals);
    const QChar *digits = text.constData();
    const qsizetype size = text.size();
    // The minus sign is left out of the digit count, or it would shift the groups.
    const qsizetype first = size > 0 && digits[0] == u'-' ? 1 : 0;
    qsizetype point = text.indexOf(u'.', first);
    // With no decimals the text has no point; its end then stands in, so all digits count as whole
    // and the fraction step is skipped.
    if (point < 0)
        point = size;
    const qsizetype whole = point - first;
    QString out;
    out.reserve(size + whole / 3);
    out.append(digits, first);
    for (qsizetype i = 0; i < whole; ++i) {
        // A separator goes before a digit when the digits left, itself included, make full groups
        // of three. For 1234567 that is at i=1 with 6 left and i=4 with 3 left; i > 0 keeps "123"
        // from starting with one.
        if (f.grouping && i > 0 && (whole - i) % 3 == 0)
            out += kGroupSeparator;
        out += digits[first + i];
    }
    if (point + 1 < size) {
        out += f.decimalPoint;
        out.append(digits + point + 1, size - point - 1);
    }
    return out;
}

QString plainNumber(double v, QChar point)
{
    // The bound keeps the cast within qint64; NaN and infinity fail the test and take the general
    // form below.
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        return QString::number(qint64(v));
    QString text = QString::number(v, 'g', 15);
    text.replace(QLatin1Char('.'), point);
    return text;
}

// The whole part picks the day and the rest, rounded to milliseconds, the time: 1.5 is 31 December
// 1899, 12:00. A rest that rounds up to a full day carries over to the next date.
QDateTime fromDayCount(double v)
{
    const double days = std::floor(v);
    const qint64 ms = qint64(std::llround((v - days) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

} // namespace

QString roundedNumberText(double v, int decimals)
{
    QString text = QString::number(v, 'f', decimals);
    // "-0.00" is printed as "0.00".
    if (text.startsWith(QLatin1Char('-'))
        && text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1);
    return text;
}

// Use out only when the result is true, as a failed text conversion overwrites it. Dates and times
// are not numbers here.
bool valueToNumber(const QVariant &value, double &out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        out = value.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        out = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(out);
    }
    default:
        return false;
    }
}

QString formatValue(const QVariant &value, const DisplayFormat &format)
{
    if (!value.isValid())
        return {};
    // Dates and times are settled before the switch, so a Number format on a date still prints it
    // as dd.MM.yyyy.
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return value.toDate().toString(
            format.kind == DisplayFormat::Date ? format.datePattern : QStringLiteral("dd.MM.yyyy"));
    if (type == QMetaType::QTime)
        return value.toTime().toString(
            format.kind == DisplayFormat::Date ? format.datePattern : QStringLiteral("hh:mm"));
    const bool isNumber = type != QMetaType::QString;
    double v = 0;
    switch (format.kind) {
    case DisplayFormat::Number:
        if (valueToNumber(value, v))
            return formatNumber(v, format);
        break;
    case DisplayFormat::Date:
        // Day counts of three million or more, NaN included, are not turned into dates and print
        // as the plain value.
        if (valueToNumber(value, v) && std::fabs(v) < 3e6)
            return fromDayCount(v).toString(format.datePattern);
        break;
    case DisplayFormat::None:
        // Text is left alone without a format, so "007" keeps its zeros.
        if (isNumber && valueToNumber(value, v))
            return plainNumber(v, format.decimalPoint);
        break;
    }
    // Reached by text and by values their format can't use: "n/a" under N2 prints as it is.
    return value.toString();
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool formatBreaksLine(const QVariant &value, const DisplayFormat &format)
{
    // Numbers are written in digits, signs, the group separator and the point.
    const int type = value.typeId();
    const bool plainNumber = type != QMetaType::QString && type != QMetaType::QDate
        && type != QMetaType::QTime;
    double v = 0;
    // These conditions must follow the branches of formatValue that print a number. The decimal
    // point is checked first, as it comes from the template and could itself be a line break.
    if (!hasLineBreak(QStringView(&format.decimalPoint, 1))
        && ((format.kind == DisplayFormat::Number && type != QMetaType::QDate
             && type != QMetaType::QTime && valueToNumber(value, v))
            || (format.kind == DisplayFormat::None && plainNumber && valueToNumber(value, v))))
        return false;
    return hasLineBreak(formatValue(value, format));
}

} // namespace fr
