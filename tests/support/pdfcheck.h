#pragma once
// A PDF judged by a reader that repairs nothing: poppler silently rebuilds a broken cross-reference
// table, so the tools that read text and pixels back cannot tell a damaged file from a sound one.
#include <QString>
#include <gtest/gtest.h>

namespace enginetest {

// What qpdf --check finds wrong with the file (its warnings and errors), or empty when it is sound.
QString pdfProblems(const QString &path);
// For EXPECT_TRUE: a failure carries qpdf's words.
::testing::AssertionResult isSoundPdf(const QString &path);

} // namespace enginetest
