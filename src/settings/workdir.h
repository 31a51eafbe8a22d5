#pragma once
// The folder that was current at start-up; every path is WorkDir, "/", relative name, joined as
// they stand (a root WorkDir gives "//name").
#include <QString>

class WorkDir
{
public:
    WorkDir() = default;
    explicit WorkDir(QString path)
        : m_path(std::move(path))
    {
    }
    static WorkDir fromCurrentDirectory();
    const QString &path() const { return m_path; }
    QString join(const QString &relative) const { return m_path + QLatin1Char('/') + relative; }

private:
    QString m_path;
};
