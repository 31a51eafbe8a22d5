// Each icon is an SVG file of the engine's resource (windows/icons), drawn sharp at any size by
// Qt's SVG icon engine.
#include "engine/windows/engineicons.h"

namespace fr {

QIcon engineIcon(EngineIcon icon)
{
    const char *name = "";
    switch (icon) {
    case EngineIcon::ZoomIn:
        name = "zoom-in";
        break;
    case EngineIcon::ZoomOut:
        name = "zoom-out";
        break;
    case EngineIcon::WholePage:
        name = "whole-page";
        break;
    case EngineIcon::PageWidth:
        name = "page-width";
        break;
    case EngineIcon::ActualSize:
        name = "actual-size";
        break;
    case EngineIcon::Print:
        name = "print";
        break;
    case EngineIcon::Find:
        name = "find";
        break;
    case EngineIcon::Preview:
        name = "preview";
        break;
    case EngineIcon::Text:
        name = "text";
        break;
    case EngineIcon::Line:
        name = "line";
        break;
    case EngineIcon::Rect:
        name = "rect";
        break;
    case EngineIcon::Select:
        name = "select";
        break;
    case EngineIcon::Band:
        name = "band";
        break;
    }
    return QIcon(QStringLiteral(":/engine/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace fr
