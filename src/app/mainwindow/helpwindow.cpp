/*
 * Builds a dialog that shows one fixed HTML page in a text browser, with a button that closes it
 * and another that opens a message box about the program. Both texts come from static functions,
 * so a caller can have them without building a window. The help page is a constant compiled into
 * the program; the about text is put together at each call. Widgets are handed to the dialog as
 * their parent, which deletes them with itself.
 */
#include "app/mainwindow/helpwindow.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// A raw literal: quotes and line breaks stand as typed, and the text ends at the first closing
// parenthesis followed directly by a double quote, so that pair cannot occur inside the page. Line
// breaks count as spaces in HTML.
const char *const kHelp = R"(<h3>Ведомость</h3>
<p>Программа готовит список выплат для банка: одна строка на сотрудника (филиал, фамилия, имя,
отчество, номер счета, сумма).</p>
<h4>Кнопки</h4>
<table>
<tr><td><b>Открыть</b></td><td>открыть сохранённый список (Ctrl+Z вернёт прежний)</td></tr>
<tr><td><b>Сохранить</b></td><td>сохранить список и, если проверка прошла, файл контрольной суммы</td></tr>
<tr><td><b>На дискету</b></td><td>записать оба файла в папку «Путь» со страницы «Настройка»</td></tr>
<tr><td><b>Печатать</b></td><td>просмотреть, напечатать или изменить шаблон отчёта</td></tr>
<tr><td><b>Сделать по умолчанию</b></td><td>сохранить список как открываемый при запуске (с очисткой сумм или без)</td></tr>
<tr><td><b>Добавить строку, Удалить строку, стрелки</b></td><td>строки списка</td></tr>
</table>
<h4>Клавиши в списке</h4>
<table>
<tr><td>Ctrl+Z, Ctrl+Shift+Z (Ctrl+Y)</td><td>отменить и повторить изменение</td></tr>
<tr><td>Ctrl+C, Ctrl+Shift+C, Ctrl+V</td><td>копировать ячейку, весь список; вставить блок из таблицы</td></tr>
<tr><td>F8, Shift+F8</td><td>следующая и предыдущая отмеченная ячейка или нечитаемая сумма</td></tr>
<tr><td>Ctrl+I</td><td>импорт из таблицы (.xlsx, .ods, .xls, .csv)</td></tr>
<tr><td>F1</td><td>эта справка</td></tr>
</table>
<p>Контекстное меню списка (правая кнопка мыши) предлагает ещё «Заменить похожими»,
«Сравнить со списком…», «Сохранить как таблицу…» и «Недавние списки».</p>
<h4>Отметки в ячейках</h4>
<p>Отмеченная ячейка подсказывает причину, если навести на неё мышь. Отметки не мешают
сохранению.</p>
<ul>
<li><b>Символы кодовой страницы</b>: банк получит список в кодировке IBM866; символ, которого в
ней нет, придёт к банку другим.</li>
<li><b>Счет в двух строках</b>: один номер счета у двух строк.</li>
<li><b>Два счета у одного человека</b>: одни фамилия, имя и отчество с разными счетами.</li>
<li><b>Счет не из 20 цифр</b>.</li>
<li><b>Проверка по БИК</b> (если БИК указан на странице «Настройка»): контрольный ключ счета,
валюта — рубли, счет физического лица.</li>
</ul>
<h4>Проверка на странице «Контрольная сумма»</h4>
<p>Каждая сумма должна читаться как число (точка перед копейками), их итог — конечное число.
Ошибки перечислены с номерами строк; файл контрольной суммы записывается только без ошибок.</p>
<h4>Ничего не теряется</h4>
<p>Пока список содержит несохранённые изменения, программа держит его копию. Если программа
была закрыта без сохранения, при следующем запуске над списком появится строка
«Несохранённый список… — Восстановить».</p>)";

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    resize(620, 560);
    auto *column = new QVBoxLayout(this);
    auto *text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setHtml(helpText());
    column->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role makes a click emit neither accepted nor rejected, so the help stays open and
    // the button needs its own connection below.
    QPushButton *about
        = buttons->addButton(QStringLiteral("О программе"), QDialogButtonBox::ActionRole);
    about->setObjectName(QStringLiteral("AboutButton"));
    // Only the label changes; the button keeps its standard role.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button has the reject role, so its click arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(about, &QPushButton::clicked, this, [this] { showAbout(); });
    column->addWidget(buttons);
}

QString HelpWindow::helpText()
{
    return QString::fromUtf8(kHelp);
}

QString HelpWindow::aboutText()
{
    // Both values go in through one arg call, so a percent sign inside the first is not taken for
    // a place marker. The Qt version is that of the library loaded at run time, while the
    // program's own is fixed at compile time.
    return QStringLiteral("<h3>Ведомость</h3><p>Версия %1</p>"
                          "<p>© 2026 Разработчики программы «Ведомость». Все права защищены. "
                          "Условия использования определяет правообладатель.</p>"
                          "<p>Библиотеки: Qt %2 (LGPL 3), libxlsxwriter, libzip, FreeXL, "
                          "HarfBuzz, FreeType, Fontconfig, Hyphen, zlib, libacl.</p>")
        .arg(QStringLiteral(VEDOM_VERSION), QString::fromLatin1(qVersion()));
}

void HelpWindow::showAbout()
{
    // Made on the heap because open() returns at once: a local box would be destroyed before the
    // user saw it.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("О программе"),
                                aboutText(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("AboutBox"));
    // Without this, each closed box would stay in memory until the help window itself is deleted.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::RichText);
    box->open();
}
