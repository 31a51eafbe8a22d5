// The six stored values of CurrentSettings <-> vedom.ini in WorkDir, one profile call per key in
// the order of the file's sections.
#include "settings/settingsfile.h"

#include "platform/profile.h"

namespace {

struct Stored
{
    CurrentSettings::Field field;
    const char *section;
    const char *key;
};

constexpr Stored kStored[] = {
    { CurrentSettings::OrgName, "FirmData", "Name" },
    { CurrentSettings::DeptNumber, "FirmData", "NOtd" },
    { CurrentSettings::BranchNumber, "FirmData", "NFil" },
    { CurrentSettings::ContractNumber, "FirmData", "NCon" },
    { CurrentSettings::SignCommand, "Settings", "SingCommand" },
    { CurrentSettings::DisketteDir, "Settings", "flop" },
};

QString settingsPath(const WorkDir &workDir)
{
    return workDir.join(QStringLiteral("vedom.ini"));
}

} // namespace

void ReadSettings(CurrentSettings &settings, const WorkDir &workDir)
{
    const QString path = settingsPath(workDir);
    for (const Stored &s : kStored) {
        const QString def = s.field == CurrentSettings::DisketteDir
            ? QString::fromLatin1(kDefaultDisketteDir)
            : QString();
        settings.setText(
            s.field,
            GetPrivateProfileString(QLatin1String(s.section), QLatin1String(s.key), def, path));
    }
}

void WriteSettings(const CurrentSettings &settings, const WorkDir &workDir)
{
    const QString path = settingsPath(workDir);
    for (const Stored &s : kStored)
        WritePrivateProfileString(QLatin1String(s.section), QLatin1String(s.key),
                                  settings.text(s.field), path);
}
