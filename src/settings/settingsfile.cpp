// The stored values of CurrentSettings <-> vedom.ini in WorkDir: read from one read of the file,
// written as one replacement of it, keys in the order of the file's sections.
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
    { CurrentSettings::BankBik, "FirmData", "BankBIK" },
    { CurrentSettings::SignCommand, "Settings", "SingCommand" },
    { CurrentSettings::DisketteDir, "Settings", "flop" },
    { CurrentSettings::ColumnWidths, "Grid", "ColumnWidths" },
};

QString settingsPath(const WorkDir &workDir)
{
    return workDir.join(QStringLiteral("vedom.ini"));
}

} // namespace

void ReadSettings(CurrentSettings &settings, const WorkDir &workDir)
{
    const QByteArray file = readProfile(settingsPath(workDir));
    for (const Stored &s : kStored) {
        const QString def = s.field == CurrentSettings::DisketteDir
            ? QString::fromLatin1(kDefaultDisketteDir)
            : QString();
        settings.setText(s.field,
                         profileRead(file, QLatin1String(s.section), QLatin1String(s.key), def));
    }
}

void WriteSettings(const CurrentSettings &settings, const WorkDir &workDir)
{
    // One replacement for all the keys: a failed close leaves the previous file whole instead of
    // a mix of new and old values, and a close costs one sync, not one a key.
    QVector<ProfileEntry> entries;
    const QString path = settingsPath(workDir);
    for (const Stored &s : kStored) {
        // The bank's BIK and the column widths came later: a file that never had one is not
        // given an empty one.
        const bool later
            = s.field == CurrentSettings::BankBik || s.field == CurrentSettings::ColumnWidths;
        if (later && settings.text(s.field).isEmpty()) {
            const QString absent = QStringLiteral("\x01");
            if (GetPrivateProfileString(QLatin1String(s.section), QLatin1String(s.key), absent,
                                        path)
                == absent)
                continue;
        }
        entries.append({ QLatin1String(s.section), QLatin1String(s.key), settings.text(s.field) });
    }
    writePrivateProfileStrings(entries, path);
}
