// The boxes are parentless application-modal QMessageBoxes, so they centre on the screen as the
// system's boxes did; button texts are Russian like the rest of the program.
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/topendialog.h"
#include "platform/widgets/tsavedialog.h"
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconFor(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// Room in a title bar for the window's buttons and the margins around the title.
constexpr int kTitleBarButtons = 120;

struct BoxButton
{
    const char16_t *text;
    int result;
};

QVector<BoxButton> buttonsFor(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
        return { { u"Да", IDYES }, { u"Нет", IDNO }, { u"Отмена", IDCANCEL } };
    case MB_YESNO:
        return { { u"Да", IDYES }, { u"Нет", IDNO } };
    default:
        return { { u"OK", IDOK } };
    }
}

// The texts carry the original line ends (LF CR, CR LF or a lone CR); each is one line break.
QString displayText(QString text)
{
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int runBox(const QString &text, const QString &caption, QMessageBox::Icon icon, unsigned flags)
{
    QMessageBox box(icon, caption, displayText(text), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const QVector<BoxButton> kinds = buttonsFor(flags);
    QVector<QPushButton *> buttons;
    for (const BoxButton &kind : kinds)
        buttons.append(box.addButton(QString::fromUtf16(kind.text), QMessageBox::ActionRole));
    const int def = int((flags & MB_DEFMASK) >> 8);
    box.setDefaultButton(buttons.value(def, buttons.first()));
    // Closing a box with a Cancel button (or with only OK) answers that button, as the system
    // box did; a Yes/No box cannot be escaped.
    if ((flags & MB_TYPEMASK) == MB_YESNOCANCEL)
        box.setEscapeButton(buttons.last());
    else if ((flags & MB_TYPEMASK) == MB_OK)
        box.setEscapeButton(buttons.first());
    // The box sizes itself by its text and buttons; a title longer than those would be cut in
    // the title bar, which also holds the window's own buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont title = box.font();
        title.setBold(true);
        const int needed = QFontMetrics(title).horizontalAdvance(caption) + kTitleBarButtons;
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    const int index = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    if (index < 0)
        return (flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    return kinds[index].result;
}

} // namespace

int QtDialogs::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    return runBox(text, caption, iconFor(flags), flags);
}

void QtDialogs::showMessage(const QString &text)
{
    runBox(text, applicationTitle(), QMessageBox::NoIcon, MB_OK);
}

void QtDialogs::errorBox(const QString &text)
{
    runBox(text, applicationTitle(), QMessageBox::Critical, MB_OK);
}

bool QtDialogs::executeSave(TSaveDialog &dialog)
{
    return dialog.runQtDialog(true);
}

bool QtDialogs::executeOpen(TOpenDialog &dialog)
{
    return dialog.runQtDialog(false);
}
