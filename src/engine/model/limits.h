#pragma once
// The bounds of every size and count a report file may state, one set for the template reader
// and the prepared-report reader: past them laying out or painting stalls or crashes (Qt's glyph
// painting falls over at a font of 50,000 pt). Lengths in millimetres, font sizes in points.
namespace fr::limits {

constexpr double PageMin = 10, PageMax = 2000; // width and height of a page
constexpr double MarginMax = 500;
constexpr double CoordMax = 2000; // |x| and |y| of an object
constexpr double SizeMax = 2000; // width and height of an object, height of a band
constexpr double LineWidthMax = 50; // lines and frame sides
constexpr double FontSizeMin = 1, FontSizeMax = 500;
constexpr int DecimalsMax = 10;
constexpr int MaxBands = 1000;
constexpr int MaxObjects = 20000; // in a template, and on one prepared page

} // namespace fr::limits
