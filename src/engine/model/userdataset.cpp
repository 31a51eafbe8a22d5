// The engine drives the walk; the program's handlers move its own cursor and answer the end test.
#include "engine/model/userdataset.h"

TfrUserDataset::TfrUserDataset(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

void TfrUserDataset::First()
{
    m_recNo = 0;
    if (OnFirst)
        OnFirst();
}

void TfrUserDataset::Next()
{
    ++m_recNo;
    if (OnNext)
        OnNext();
}

bool TfrUserDataset::Eof()
{
    // The engine's own answer, which the handler may overwrite: with reLast the walk never ends on
    // its own, so the handler alone decides.
    bool eof = RangeEnd == reCount && m_recNo >= RangeEndCount;
    if (OnCheckEOF)
        OnCheckEOF(eof);
    return eof;
}
