#pragma once
// Joins PDFs written by QPdfWriter into one: their pages in order, every object renumbered.
// Used to write the parts of a long report on several threads at once.
#include <QByteArray>
#include <QList>
#include <optional>

namespace fr {

// nullopt when a part is not laid out as QPdfWriter writes (the caller then writes serially).
std::optional<QByteArray> mergePdfParts(const QList<QByteArray> &parts);

} // namespace fr
