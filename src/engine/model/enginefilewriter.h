#pragma once
// The engine's way to replace a file with bytes made in memory: the program's one file writer
// (platform/filewriter.h), its failure turned into the engine's message parts.
#include <QByteArray>
#include <QString>
#include <optional>

class EInOutError;

namespace fr {

struct SaveFailure
{
    bool atCreate = false; // the temporary file could not be made
    QString reason; // the writer's text for the call that failed
};

// The system's own text of a writer's failure, as the engine's messages show it.
QString saveFailureReason(const EInOutError &error);

std::optional<SaveFailure> saveBytes(const QString &path, const QByteArray &data);

} // namespace fr
