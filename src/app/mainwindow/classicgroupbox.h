#pragma once
// A group box drawn the classic way: an etched frame whose top line runs through the middle of
// the caption, so contents placed by pixel keep clear of it.
#include <QGroupBox>

class ClassicGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
