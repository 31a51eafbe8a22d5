#pragma once
// The amount syntax over a cell's characters or its OEM bytes (the digits, signs, point, "e" and
// blank are ASCII in both), so that a loaded list's amounts are read from the file's bytes.
#include <QStringView>
#include <optional>

// nullopt when the text does not read as a finite number.
std::optional<double> readAmount(QStringView text);
std::optional<double> readAmountOem(const char *bytes, qsizetype size);
