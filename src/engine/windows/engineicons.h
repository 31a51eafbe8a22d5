#pragma once
// Small tool-bar icons of the preview and the designer, the engine's own SVG pictures, so the
// windows look the same on every desktop whatever icon theme it has (or none).
#include <QIcon>

namespace fr {

enum class EngineIcon {
    ZoomIn,
    ZoomOut,
    WholePage,
    PageWidth,
    ActualSize,
    Print,
    Find,
    Preview,
    Text,
    Line,
    Rect,
    Select,
    Band
};

QIcon engineIcon(EngineIcon icon);

} // namespace fr
