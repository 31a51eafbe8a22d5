#pragma once
// Where the engine's big windows (preview, designer) open: at their natural size, centred in the
// available area of the screen they open on, title bar and frame included; on a smaller screen
// maximised. Each opening starts afresh: no size or place is remembered.
#include <QSize>

class QWidget;

namespace fr {

void placeWithinScreen(QWidget *window, const QSize &natural);

} // namespace fr
