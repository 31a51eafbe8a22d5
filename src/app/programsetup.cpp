// The users are Russian accountants, often at machines set up by others with a C or English
// session: the platform's dialogs (file dialogs, overwrite questions, standard buttons, context
// menus) and the dates Qt formats follow the program's language, never the session's. Amounts
// never go through a locale, so the Russian decimal comma cannot reach a file.
#include "app/programsetup.h"
#include "app/programstyle.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>

QFont programFont()
{
    QFont font(QStringLiteral("Liberation Sans"), 8);
    // The font's own hinting on whole pixels: crisper at 8 points, as on the desktop the program
    // comes from, and cheaper to start with than the light hinting's sub-pixel placing, which
    // analyses every face first and keeps a picture of a glyph for each fraction of a pixel.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void prepareApplication(QApplication &app)
{
    QApplication::setStyle(new ProgramStyle);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    // Without a class name this also drops the fonts the platform theme gave message boxes,
    // tooltips and menus, so they all get the window font.
    QApplication::setFont(programFont());
    QToolTip::setFont(programFont());
}
