#pragma once
// The program's own pictures, drawn in code: the 32 x 32 window icon and the two 9 x 11 hollow
// arrows of the move buttons.
#include <QIcon>
#include <QImage>

QImage arrowImage(bool up); // 9 x 11, black outline, transparent ground
QImage programIconImage(); // 32 x 32
// The icon at any size for the desktop: the 32 x 32 one as it is, others drawn from its design.
QImage programIconImage(int size);
QIcon programIcon();
