#pragma once
// vedom.ini in WorkDir: FirmData (Name, NOtd, NFil, NCon, BankBIK), Settings (SingCommand, flop)
// and Grid (ColumnWidths).
#include "settings/currentsettings.h"
#include "settings/workdir.h"

// Default diskette folder when the key is missing.
inline const char *const kDefaultDisketteDir = "/media/floppy/";

void ReadSettings(CurrentSettings &settings, const WorkDir &workDir); // never fails
void WriteSettings(const CurrentSettings &settings, const WorkDir &workDir); // AppError
