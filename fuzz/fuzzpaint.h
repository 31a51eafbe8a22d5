#pragma once
// What a preview does with a report that was read: its pages painted to an image. Reading alone
// let a font of 50,000 pt through to a crash in Qt's glyph painting.
#include "engine/layout/prepared.h"

// Creates the offscreen application painting needs; call once, from LLVMFuzzerInitialize.
void fuzzPaintSetup(int *argc, char ***argv);
// Paints the first pages at a small scale onto an image, and writes them to a PDF.
void fuzzPaint(const fr::PreparedReport &report);
