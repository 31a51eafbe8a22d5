// The text is kept both as QString (for the error box) and as UTF-8 (for what()).
#include "platform/apperror.h"

AppError::AppError(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}
