#pragma once
// Runs the built program with arguments in a folder, with no display, and keeps what it said.
#include <QString>
#include <QStringList>

struct CliRun
{
    int status = -1;
    QString out, err;
};

CliRun runVedom(const QString &folder, const QStringList &arguments);
