#pragma once
// A spreadsheet that cannot be read: damaged, encrypted, beyond the limits or in an encoding not
// known. The text is the user's message; nothing has been changed when it is thrown.
#include "platform/apperror.h"

class SheetError : public AppError
{
public:
    using AppError::AppError;
};

// Reading was cancelled by the user.
class SheetCancelled : public AppError
{
public:
    SheetCancelled();
};
