// The caption follows every keystroke in the fields that make up the exchange names.
#include "app/appfixture.h"
#include "app/typing.h"
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

namespace {
// Pads the day to two digits, so 7 gives "07" and 12 stays "12"; the names in the caption end with
// it.
QString dayOf(const QDate &d)
{
    return QString("%1").arg(d.day(), 2, 10, QChar('0'));
}
} // namespace

struct KeystrokeCase
{
    const char *field;
    const char *typed;
    QStringList namesAfterEachKey; // the S name after each keystroke, without ".Sdd"
};

class CaptionKeystrokes : public StartedApp, public ::testing::WithParamInterface<KeystrokeCase>
{
};

// The field is emptied first, so the first key lands in an empty box and entry i of the case is
// the name after i + 1 keys. The day comes from the settings, which keeps the expected text
// independent of the date of the run.
TEST_P(CaptionKeystrokes, EachKeystrokeRebuildsTheCaption)
{
    const KeystrokeCase &c = GetParam();
    auto *edit = child<QLineEdit>(c.field);
    edit->clear();
    const QString day = dayOf(settings().listDate().date());
    const QString typed = QString::fromUtf8(c.typed);
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(edit, typed[i].toLatin1());
        EXPECT_EQ(form().windowTitle(),
                  TForm1::contactText + " : " + c.namesAfterEachKey[i] + ".S" + day + " : "
                      + c.namesAfterEachKey[i] + ".K" + day)
            << "after key " << i;
    }
}

// In the default name 00120051 the first four digits come from EditONum, the next three from
// EditNContract and the last from EditULNum. EditONum keeps the last four digits typed: "12345"
// shows as 2345 and "123456" as 3456. "42" in EditNContract is padded to 042, giving 0012 042 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, CaptionKeystrokes,
    ::testing::Values(KeystrokeCase { "EditONum",
                                      "123456",
                                      { "00010051", "00120051", "01230051", "12340051", "23450051",
                                        "34560051" } },
                      KeystrokeCase { "EditNContract", "42", { "00120041", "00120421" } },
                      // A batch number of two characters counts as 1.
                      KeystrokeCase { "EditULNum", "30", { "00120053", "00120051" } }));

// Empty fields are padded like short ones: 0000 and 000, followed by the batch digit 1 that was
// left alone.
TEST_F(StartedApp, EmptiedNumbersShowAsZeros)
{
    child<QLineEdit>("EditONum")->clear();
    child<QLineEdit>("EditNContract")->clear();
    EXPECT_TRUE(form().windowTitle().contains(" : 00000001.S"));
}

TEST_F(StartedApp, SignCommandAndDisketteFieldsChangeTheirValuesOnly)
{
    const QString before = form().windowTitle();
    typeText(child<QLineEdit>("EditSignCommand"), "sign.sh");
    // The typed text is added to the folder already in the field, hence floppy plus "/x".
    typeText(child<QLineEdit>("EditAPath"), "/x");
    EXPECT_EQ(settings().text(CurrentSettings::SignCommand), "sign.sh");
    EXPECT_EQ(settings().text(CurrentSettings::DisketteDir), path("floppy") + "/x");
    EXPECT_EQ(form().windowTitle(), before);
}

TEST_F(StartedApp, TypedSettingsAreTheValuesAtOnce)
{
    typeText(child<QLineEdit>("EditName"), " и К");
    EXPECT_EQ(settings().text(CurrentSettings::OrgName), "ООО Ромашка и К");
    // The other direction: a value set in the settings appears in the field without any typing.
    settings().setText(CurrentSettings::BranchNumber, "77");
    EXPECT_EQ(child<QLineEdit>("EditFNum")->text(), "77");
}

TEST_F(StartedApp, CalendarDayShowsInTheCaption)
{
    auto *calendar = child<QCalendarWidget>("Calendar");
    const QTime time = settings().listDate().time();
    calendar->setSelectedDate(QDate(2004, 12, 7));
    EXPECT_EQ(settings().listDate().date(), QDate(2004, 12, 7));
    EXPECT_EQ(settings().listDate().time(), time); // only the date changes
    // Selecting a date from code emits no click, so the signal is sent by hand; it is what
    // refreshes the caption.
    Q_EMIT calendar->clicked(QDate(2004, 12, 7));
    EXPECT_TRUE(form().windowTitle().endsWith(".S07 : 00120051.K07"))
        << form().windowTitle().toStdString();
}

TEST_F(StartedApp, CalendarDayChosenByKeyboardShowsWhenTheFocusLeaves)
{
    form().show();
    form().activateWindow();
    // Widgets get keyboard focus only in an active window, and the calendar's page has to be the
    // current one as well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    form().showPage(2);
    auto *calendar = child<QCalendarWidget>("Calendar");
    calendar->setFocus();
    QApplication::processEvents();
    // The calendar may hand the focus to one of its inner widgets, so either counts.
    ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == calendar);
    const QString before = form().windowTitle();
    calendar->setSelectedDate(QDate(2004, 12, 9)); // as the arrow keys do: no click
    EXPECT_EQ(settings().listDate().date(), QDate(2004, 12, 9));
    EXPECT_EQ(form().windowTitle(), before);
    // Moving the focus away is what brings the caption up to date here; until then the settings
    // hold the 9th while the caption keeps the old day.
    child<QLineEdit>("EditULNum")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form().windowTitle().endsWith(".S09 : 00120051.K09"))
        << form().windowTitle().toStdString();
}
