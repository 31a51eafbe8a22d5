// The .frf file: a full round trip, and damaged or foreign files that must neither crash nor
// lose what could be read.
#include "engine/model/engineerror.h"
#include "engine/model/templatefile.h"
#include "engine/report.h"
#include "support/scriptedenginedialogs.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns a new, equal template on each call, so a test can save one copy and compare what was
// loaded with another. Two bands and four objects cover a text with most of its settings filled
// in, a line, a rectangle and a date text.
fr::ReportTemplate sample()
{
    fr::ReportTemplate t;
    t.page.width = 200;
    t.page.landscape = true;
    t.page.marginLeft = 12.5;
    fr::Band b;
    b.type = fr::BandType::MasterData;
    b.name = "Данные";
    b.height = 7.5;
    b.dataset = "UserDataset";
    b.printOnFirstPage = false;
    fr::ReportObject o;
    o.name = "Сумма";
    o.rect = QRectF(1, 2, 30, 6);
    // The angle brackets, the ampersand and the quotes have a meaning of their own in XML, so this
    // text comes back whole only if the writer escapes it.
    o.text = "Итого: [TOTAL_SUMM] <&> \"кавычки\"";
    o.font = { "Liberation Sans", 9.5, true, true, true };
    o.hAlign = fr::HAlign::Right;
    o.vAlign = fr::VAlign::Center;
    o.wordWrap = o.stretch = o.shrinkToFit = true;
    o.frameLeft = { true, 0.3 };
    o.frameBottom = { true, 0.5 };
    o.fill = QColor(240, 240, 240);
    o.textColor = QColor(10, 20, 30);
    // The fourth number is the alpha, so the colour has to be stored with its opacity to come back
    // the same.
    o.frameColor = QColor(1, 2, 3, 128);
    o.format.kind = fr::DisplayFormat::Number;
    o.format.grouping = true;
    o.format.decimals = 3;
    o.format.decimalPoint = '.';
    fr::ReportObject line;
    line.type = fr::ObjectType::Line;
    // Built from two corner points, not from a size: the rectangle is 100 wide and 0 high, so a
    // zero height has to survive the file.
    line.rect = QRectF(QPointF(0, 0), QPointF(100, 0));
    line.lineWidth = 0.5;
    fr::ReportObject rect;
    rect.type = fr::ObjectType::Rect;
    rect.rect = QRectF(5, 1, 10, 4);
    rect.stretch = true;
    b.objects = { o, line, rect };
    t.bands = { b };
    fr::Band date;
    date.type = fr::BandType::PageFooter;
    // Beyond the date format this object is left at its defaults, as is its band beyond the type,
    // so the round trip covers unset values too.
    fr::ReportObject d;
    d.format.kind = fr::DisplayFormat::Date;
    d.format.datePattern = "dd MMMM yyyy";
    date.objects = { d };
    t.bands.append(date);
    return t;
}

TEST(TemplateFile, RoundTripKeepsEverything)
{
    const fr::ReportTemplate t = sample();
    QStringList errors;
    const fr::ReportTemplate back = fr::parseTemplate(fr::serializeTemplate(t), "x.frf", errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(back == t);
}

// XML 1.0 has no way to hold half of a surrogate pair, most control characters or U+FFFF, even as
// escapes. Each comes back as U+FFFD, one for one, while the whole pair of U+1F600 between "b" and
// "c" must not be touched.
TEST(TemplateFile, TextsXmlCannotHoldAreWrittenSoTheFileLoadsAgain)
{
    fr::ReportTemplate t = sample();
    // A reference into the template, so the assignments below change t itself before it is
    // written.
    fr::ReportObject &o = t.bands[0].objects[0];
    const QChar lone(char16_t(0xD800));
    o.text = QStringLiteral("a") + lone + QChar(char16_t(0x01)) + QStringLiteral("b\U0001F600c");
    o.name = QString(lone);
    o.format.decimalPoint = lone;
    t.bands[0].name = QStringLiteral("x") + QChar(char16_t(0xFFFF));
    QStringList errors;
    const fr::ReportTemplate back = fr::parseTemplate(fr::serializeTemplate(t), "x.frf", errors);
    // Stops the test here on an error, because the checks below index into the bands that were
    // read.
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(back.bands.size(), t.bands.size());
    EXPECT_EQ(back.bands[0].objects[0].text, QStringLiteral("a\uFFFD\uFFFDb\U0001F600c"));
    EXPECT_EQ(back.bands[0].name, QStringLiteral("x\uFFFD"));
}

// One row of the table below: the bytes given to the parser and what must come of them. A damaged
// file yields both errors and a template, so both are expected values.
struct Damaged
{
    const char *what;
    QByteArray content;
    const char *error; // part of the expected message
    int bandsKept;
};

// GoogleTest finds this by the argument's type and prints the row's short name in place of its raw
// bytes.
void PrintTo(const Damaged &d, std::ostream *os)
{
    *os << d.what;
}

class DamagedFile : public ::testing::TestWithParam<Damaged>
{
};

// The first error has to start with the file name and a colon, but the expected words may stand in
// any of the errors, since a file can have several things wrong. The check for an empty list comes
// first because errors[0] needs an entry.
TEST_P(DamagedFile, ReportedWithFileAndLineAndKeepsWhatItCould)
{
    QStringList errors;
    const fr::ReportTemplate t = fr::parseTemplate(GetParam().content, "/t/bad.frf", errors);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].startsWith("/t/bad.frf:")) << errors[0].toStdString();
    EXPECT_TRUE(errors.join('\n').contains(QString::fromUtf8(GetParam().error)))
        << errors.join('\n').toStdString();
    EXPECT_EQ(t.bands.size(), GetParam().bandsKept);
}

const QByteArray head = "<?xml version=\"1.0\"?>\n<report version=\"1\">\n";
const QByteArray goodBand
    = "<band type=\"MasterData\" height=\"5\"><text x=\"1\">[A]</text></band>\n";

// A hundred thousand open tags after one good band. A parser that calls itself for each level
// could run out of stack here, and the band read before them still has to be kept.
QByteArray deep()
{
    QByteArray s = head + goodBand;
    for (int i = 0; i < 100000; ++i)
        s += "<x>";
    return s;
}

// The same bytes on each run, so a failure can be repeated. 37 is odd, so the sequence (11, 48, 85
// and so on) meets all 256 byte values before it repeats, 16 times over in 4096 bytes.
QByteArray junk()
{
    QByteArray s;
    for (int i = 0; i < 4096; ++i)
        s += char((i * 37 + 11) % 256);
    return s;
}

// An unknown or absent version is reported but the band is still read, whereas a foreign root
// element gives no bands even with a band inside. An unknown band or element costs only itself:
// the good band after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        Damaged { "empty", "", "пуст", 0 },
        Damaged { "truncated", head + goodBand + "<band type=\"PageFooter\" hei", "обрывается", 1 },
        Damaged { "truncated after a band", head + goodBand, "обрывается", 1 },
        Damaged { "wrong root", "<?xml version=\"1.0\"?><html><band/></html>",
                  "корневой элемент <html>", 0 },
        Damaged { "unknown version", "<report version=\"99\">" + goodBand + "</report>",
                  "неизвестная версия формата 99", 1 },
        Damaged { "no version", "<report>" + goodBand + "</report>", "не указана версия", 1 },
        Damaged { "huge numbers",
                  head
                      + "<page width=\"1e308\" height=\"nan\"/><band type=\"MasterData\" "
                        "height=\"99999999999999999999\"><text size=\"1e9\" "
                        "w=\"-1e300\"/></band></report>",
                  "вне пределов", 1 },
        Damaged { "unknown band type", head + "<band type=\"Chart\"/>" + goodBand + "</report>",
                  "неизвестный тип полосы", 1 },
        Damaged { "unknown element", head + "<script>x</script>" + goodBand + "</report>",
                  "неизвестный элемент <script>", 1 },
        Damaged { "deep nesting", deep(), "обрывается", 1 },
        Damaged { "binary junk", junk(), "", 0 },
        Damaged {
            "bad format and colour",
            head + "<band type=\"MasterData\"><text format=\"Q7\" fill=\"#zz\"/></band></report>",
            "формат \"Q7\" не распознан", 1 }));

// Values too large are brought down to the limit, not dropped or reset: 1e308 and 1e20 both become
// 2000, and a font size of 1e9 becomes 500.
TEST(TemplateFileLimits, ClampsOutOfRangeValues)
{
    QStringList errors;
    const fr::ReportTemplate t
        = fr::parseTemplate(head
                                + "<page width=\"1e308\"/><band type=\"MasterData\" "
                                  "height=\"1e20\"><text size=\"1e9\"/>"
                                  "</band></report>",
                            "f", errors);
    EXPECT_EQ(t.page.width, 2000);
    ASSERT_EQ(t.bands.size(), 1);
    EXPECT_EQ(t.bands[0].height, 2000);
    EXPECT_EQ(t.bands[0].objects[0].font.size, 500);
}

class LoadFromFile : public ::testing::Test
{
protected:
    void SetUp() override { report.setDialogs(&dialogs); }
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Members are destroyed in reverse order, so the report goes before the dialogs it was given a
    // pointer to, and the folder goes last.
    QTemporaryDir dir;
    ScriptedEngineDialogs dialogs;
    TfrReport report;
};

// With nothing to read at all the load throws and shows no dialog. The folder has a template's
// name, so its path exists and yet cannot be opened as a file. ADD_FAILURE does not leave the
// test, so the second path is tried even if the first fails.
TEST_F(LoadFromFile, MissingFileOrFolderRaisesCannotOpen)
{
    const QString missing = dir.filePath("нет.frf");
    QDir(dir.path()).mkdir("папка.frf");
    for (const QString &path : { missing, dir.filePath("папка.frf") }) {
        try {
            report.LoadFromFile(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const fr::EngineError &e) {
            EXPECT_EQ(e.text(), "Cannot open file " + path);
        }
    }
    EXPECT_TRUE(dialogs.told.isEmpty());
}

TEST_F(LoadFromFile, GoodFileLoadsQuietlyAndRemembersThePath)
{
    const QString path = write("a.frf", fr::serializeTemplate(sample()));
    report.LoadFromFile(path);
    EXPECT_TRUE(dialogs.told.isEmpty());
    EXPECT_EQ(report.FileName(), path);
    EXPECT_TRUE(report.Template() == sample());
}

// Damage inside a readable file is a warning, not an exception: the load returns, and the part
// that was read can be prepared.
TEST_F(LoadFromFile, DamagedFileIsReportedOnceAndWhatWasReadIsKept)
{
    const QString path = write("b.frf", head + goodBand + "<band type=\"Page");
    report.LoadFromFile(path);
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(dialogs.told[0].kind, fr::EngineDialogs::Message::Warning);
    EXPECT_TRUE(dialogs.told[0].text.contains(path + ":4:")) << dialogs.told[0].text.toStdString();
    ASSERT_EQ(report.Template().bands.size(), 1);
    EXPECT_EQ(report.Template().bands[0].objects[0].text, "[A]");
    EXPECT_TRUE(report.PrepareReport());
}

TEST_F(LoadFromFile, OversizedFileIsCutAndReported)
{
    // The filler sits in a comment that never closes, so the band before it is all there is to
    // keep, wherever the cut falls. Both the size and the open comment still make a single
    // message.
    QByteArray big = head + goodBand + "<!--";
    big += QByteArray(9 * 1024 * 1024, 'x');
    report.LoadFromFile(write("big.frf", big));
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_TRUE(dialogs.told[0].text.contains("МБ"));
    EXPECT_EQ(report.Template().bands.size(), 1);
}

TEST_F(LoadFromFile, SaveToFileWritesWhatLoads)
{
    report.Template() = sample();
    const QString path = dir.filePath("c.frf");
    report.SaveToFile(path);
    // A second report does the reading, so nothing left in the first one can make the comparison
    // succeed.
    TfrReport again;
    again.LoadFromFile(path);
    EXPECT_TRUE(again.Template() == sample());
}

} // namespace
