/*
 * Compares a recorded pair's files with the SHA-256 digests in its journal record and words the
 * outcome for the user. pairStateText looks at no file: it words the state it is given, which must
 * come from the same record.
 */
#include "journal/pairstate.h"
#include "journal/filedigest.h"

#include <QFileInfo>

namespace {

PairState::File fileState(const QString &path, const QString &sha256)
{
    // A folder of that name counts as Missing too, and nothing is hashed then.
    if (!QFileInfo(path).isFile())
        return PairState::Missing;
    return fileSha256(path) == sha256 ? PairState::Unchanged : PairState::Changed;
}

QString fileLine(const QString &what, const QString &path, PairState::File state)
{
    switch (state) {
    case PairState::Unchanged:
        return what + QStringLiteral(" на месте и не изменился: ") + path;
    case PairState::Changed:
        return what + QStringLiteral(" изменён после записи: ") + path;
    case PairState::Missing:
        break;
    }
    return what + QStringLiteral(" не найден: ") + path;
}

} // namespace

PairState pairState(const JournalRecord &record)
{
    PairState state;
    state.list = fileState(record.listPath(), record.listSha256);
    // With no control-sum file recorded, Unchanged lets intact() depend on the list alone.
    state.checksum = record.checksumName.isEmpty()
        ? PairState::Unchanged
        : fileState(record.checksumPath(), record.checksumSha256);
    return state;
}

QString pairStateText(const JournalRecord &record, const PairState &state)
{
    QString text = fileLine(QStringLiteral("Список"), record.listPath(), state.list);
    if (!record.checksumName.isEmpty())
        text += QLatin1Char('\n')
            + fileLine(QStringLiteral("Файл контрольной суммы"), record.checksumPath(),
                       state.checksum);
    return text;
}
