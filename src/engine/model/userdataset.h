#pragma once
// A dataset whose rows the program walks itself: the engine raises OnFirst, then asks OnCheckEOF
// before each record and after each advance, and raises OnNext after each record.
#include <QObject>
#include <QString>
#include <functional>

enum TfrRangeBegin { rbFirst, rbCurrent };
enum TfrRangeEnd { reLast, reCurrent, reCount };

class TfrUserDataset : public QObject
{
    Q_OBJECT
public:
    explicit TfrUserDataset(const QString &name, QObject *parent = nullptr);
    QString Name() const { return objectName(); }

    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void(bool &eof)> OnCheckEOF;

    TfrRangeBegin RangeBegin = rbFirst;
    TfrRangeEnd RangeEnd = reLast;
    int RangeEndCount = 0;

    // Used by the engine while preparing.
    void First();
    void Next();
    bool Eof();

private:
    int m_recNo = 0;
};
