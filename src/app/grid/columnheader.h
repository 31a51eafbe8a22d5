#pragma once
// The grid's column titles. Their height is fixed, so the size Qt's header would hint is not
// used; working it out measures every title in bold, which loads a bold face of the grid's font
// that nothing draws, during start-up before the window's first paint.
#include <QHeaderView>

class ColumnHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ColumnHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;
};
