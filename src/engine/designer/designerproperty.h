#pragma once
// Every property the template holds, described once in a table: its key, group, Russian label
// and kind, with its getter and setter, reached by key. The property panel builds its editors from
// these lists, so an object, a band or the page shows all it has, and tests can walk the same
// lists.
#include "engine/model/template.h"
#include <QStringList>
#include <QVariant>

namespace fr {

enum class PropertyKind { Text, MultiLineText, Double, Bool, Choice, Color, FontFamily, Format };

struct PropertyInfo
{
    QString key;
    QString group;
    QString label;
    PropertyKind kind = PropertyKind::Text;
    QStringList choices; // Choice: the values' labels, value = index
    double minimum = -10000, maximum = 10000;
    double step = 0.5; // Double: one press of the spin box's arrows
    QString toolTip;
};

QVector<PropertyInfo> objectProperties(ObjectType type);
QVariant objectProperty(const ReportObject &object, const QString &key);
// False when the value does not fit the property (an unknown display format, say).
bool setObjectProperty(ReportObject &object, const QString &key, const QVariant &value);

QVector<PropertyInfo> bandProperties(BandType type);
QVariant bandProperty(const Band &band, const QString &key);
bool setBandProperty(Band &band, const QString &key, const QVariant &value);

QVector<PropertyInfo> pageProperties();
QVariant pageProperty(const PageSettings &page, const QString &key);
bool setPageProperty(PageSettings &page, const QString &key, const QVariant &value);

QString objectTypeTitle(ObjectType type);

} // namespace fr
