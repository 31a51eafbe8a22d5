// Each command names its options and how many files it takes; an option with a value takes the
// next argument or the text after "=". --workdir belongs to every command.
#include "cli/commandline.h"

namespace {

struct CommandSyntax
{
    const char *name;
    int files;
    QStringList flags; // options without a value
    QStringList valued; // options with one
};

// Built on the first call and kept until the program ends, so the pointers findCommand hands out
// stay valid.
const QVector<CommandSyntax> &commands()
{
    static const QVector<CommandSyntax> syntaxes = {
        { "check", 1, { "--json" }, {} },
        { "export", 1, { "--sign" }, { "--to", "--batch", "--date" } },
        { "pdf", 1, {}, { "--template", "-o" } },
        { "compare", 2, { "--json" }, { "--threshold" } },
        { "journal", 0, { "--json" }, { "--month" } },
    };
    return syntaxes;
}

const CommandSyntax *findCommand(const QString &name)
{
    for (const CommandSyntax &syntax : commands())
        if (name == QLatin1String(syntax.name))
            return &syntax;
    return nullptr;
}

} // namespace

QString usageLine()
{
    return QStringLiteral("Использование: vedom [--workdir ПАПКА] check|export|pdf|compare|journal "
                          "… (vedom --help — подробно)");
}

QString helpText()
{
    return QStringLiteral(
        "Использование:\n"
        "  vedom                      открыть окно программы\n"
        "  vedom check ФАЙЛ [--json]  проверить список: суммы и пометки таблицы\n"
        "  vedom export ФАЙЛ [--to ПАПКА] [--batch N] [--date ГГГГ-ММ-ДД] [--sign]\n"
        "                             проверить и выгрузить пару файлов под именами обмена\n"
        "  vedom pdf ФАЙЛ --template ИМЯ -o ВЫХОД.pdf\n"
        "                             подготовить отчёт по шаблону и записать PDF\n"
        "  vedom compare СТАРЫЙ НОВЫЙ [--json] [--threshold ПРОЦЕНТ]\n"
        "                             сравнить два списка\n"
        "  vedom journal [--json] [--month ГГГГ-ММ]\n"
        "                             показать журнал выгрузок\n"
        "  vedom --help | --version\n"
        "\n"
        "  --workdir ПАПКА            рабочая папка (по умолчанию текущая)\n"
        "\n"
        "Код завершения: 0 — выполнено, ошибок нет; 1 — в списке ошибки (check, export)\n"
        "или списки различаются (compare); 2 — команду выполнить нельзя.\n");
}

// One pass from left to right: the first word that is a command sets syntax, which decides how
// later words are read. File counts and required options can be checked only after the loop, since
// files and options may be mixed in any order.
CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    const CommandSyntax *syntax = nullptr;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        QString value;
        bool hasValue = false;
        // Split at the first "=": --to=a=b gives --to and a=b. A word with a single dash is left
        // whole, so -o takes its value only from the next argument.
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            value = arg.mid(arg.indexOf(QLatin1Char('=')) + 1);
            arg = arg.left(arg.indexOf(QLatin1Char('=')));
            hasValue = true;
        }
        // Moving i on here keeps the loop from reading the value again as a file or an option. The
        // next argument is taken whatever it looks like: in --to --sign, --sign becomes the value
        // of --to.
        const auto takeValue = [&]() {
            if (hasValue)
                return value;
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("у параметра %1 нет значения").arg(arg));
            return arguments.at(++i);
        };
        // Tested before the command is looked at, so it may stand before or after it; when given
        // twice, the last one counts.
        if (arg == QLatin1String("--workdir")) {
            line.workDir = takeValue();
            if (line.workDir.isEmpty())
                throw UsageError(QStringLiteral("у параметра --workdir пустое значение"));
            continue;
        }
        // Accepted only in place of a command: after check, --help is an unknown option. syntax
        // stays null here, which is how the steps below tell these two from the commands in the
        // table.
        if (!syntax && line.command.isEmpty()
            && (arg == QLatin1String("--help") || arg == QLatin1String("--version"))) {
            if (hasValue)
                throw UsageError(QStringLiteral("у параметра %1 не бывает значения").arg(arg));
            line.command = arg.mid(2);
            continue;
        }
        // After --help or --version nothing but --workdir is accepted.
        if (!line.command.isEmpty() && !syntax)
            throw UsageError(QStringLiteral("лишний параметр: %1").arg(arguments.at(i)));
        if (!syntax) {
            syntax = findCommand(arg);
            if (!syntax)
                throw UsageError(QStringLiteral("неизвестная команда: %1").arg(arguments.at(i)));
            line.command = arg;
            continue;
        }
        if (syntax->flags.contains(arg)) {
            if (hasValue)
                throw UsageError(QStringLiteral("у параметра %1 не бывает значения").arg(arg));
            line.options.insert(arg, QString());
        } else if (syntax->valued.contains(arg)) {
            // A repeated option overwrites the earlier value.
            line.options.insert(arg, takeValue());
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            throw UsageError(QStringLiteral("неизвестный параметр команды %1: %2")
                                 .arg(line.command, arguments.at(i)));
        } else {
            // A lone dash ends up here too, as a file name.
            line.files.append(arg);
        }
    }
    if (line.command.isEmpty())
        throw UsageError(QStringLiteral("не указана команда"));
    // The extra file named is the first one beyond the count: for compare with three files it is
    // index 2, the third. syntax is null for help and version, which have no files to count.
    if (syntax && line.files.size() != syntax->files)
        throw UsageError(line.files.size() < syntax->files
                             ? QStringLiteral("команде %1 не хватает файла").arg(line.command)
                             : QStringLiteral("лишний файл у команды %1: %2")
                                   .arg(line.command, line.files.at(syntax->files)));
    if (line.command == QLatin1String("pdf")
        && (!line.has(QStringLiteral("--template")) || !line.has(QStringLiteral("-o"))))
        throw UsageError(QStringLiteral("команде pdf нужны --template и -o"));
    return line;
}
