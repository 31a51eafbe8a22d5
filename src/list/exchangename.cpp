// CurrentSettings (department, contract, batch, list date) and a kind letter -> the 8.3 name.
#include "list/exchangename.h"

#include "settings/currentsettings.h"

namespace {

// Zeros in front up to the width, then the last width characters.
QString lastPadded(QString text, int width)
{
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char('0')));
    return text.right(width);
}

} // namespace

QString MakeExchangeFileName(const CurrentSettings &settings, const QString &kind)
{
    const QString batch = settings.text(CurrentSettings::BatchNumber);
    QString name = lastPadded(settings.text(CurrentSettings::DeptNumber), 4)
        + lastPadded(settings.text(CurrentSettings::ContractNumber), 3)
        + (batch.size() == 1 ? batch : QStringLiteral("1")) + QLatin1Char('.') + kind
        + QStringLiteral("%1").arg(settings.listDate().date().day(), 2, 10, QLatin1Char('0'));
    // The name is joined to a folder; no setting may carry it into another folder or cut it.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(u'\0'), QLatin1Char('_'));
    return name;
}
