#pragma once
// What the spreadsheet readers take, beyond which a file is refused; plain C++, as the .xls
// helper process reads by them too.
namespace SheetLimits {
// Excel's own limits: no spreadsheet program writes more rows or longer cells.
constexpr long long maxRows = 1048576;
constexpr long long maxCellChars = 32767;
// A payment list has six columns; a sheet with hundreds is not one, and a wide sheet of
// repeated empty cells is how a small file asks for gigabytes.
constexpr int maxColumns = 256;
constexpr int maxXmlDepth = 64;
// What a container's part may unpack to; a payment list of a million rows stays well below.
constexpr long long maxPartBytes = 1LL << 30;
} // namespace SheetLimits
