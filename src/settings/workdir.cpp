// WorkDir is fixed once from the process's current directory and only joined with names later.
#include "settings/workdir.h"

#include "platform/currentdir.h"

WorkDir WorkDir::fromCurrentDirectory()
{
    return WorkDir(GetCurrentDirectory());
}
