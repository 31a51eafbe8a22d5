#pragma once
// The engine's one way to replace a file: bytes made in memory go to a temporary file beside the
// target in one write, which is counted, then flushed, synced and renamed over the target.
// Qt 6.4's QSaveFile can report a good commit after a failed flush and sets no error on a short
// write, so every step is checked here and the system's text of the failing call is kept.
#include <QByteArray>
#include <QString>
#include <optional>

namespace fr {

struct SaveFailure
{
    bool atCreate = false; // the temporary file could not be made
    QString reason; // the system's text for the call that failed
};

std::optional<SaveFailure> saveBytes(const QString &path, const QByteArray &data);

} // namespace fr
