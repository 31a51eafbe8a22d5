#pragma once
// A journal that cannot be read or written: the text says why, in the user's words.
#include "platform/apperror.h"

class JournalError : public AppError
{
public:
    using AppError::AppError;
};
