#pragma once
// The bytes a fuzz target is given, written under each name in turn and read as the import reads
// a spreadsheet: every sheet read or refused with a message, and what is read taken through the
// import's rules.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

void readAsSheetFiles(const uint8_t *data, size_t size, std::initializer_list<const char *> names);
