// Builds the content of each file kind from a generation number and hands it to the program's
// own writer for that kind.
#include "savekinds.h"
#ifdef FAULTS_PREPARED
#include "engine/output/preparedfile.h"
#endif
#include "engine/designer/designerdocument.h"
#include "engine/model/templatefile.h"
#include "engine/output/render.h"
#include "engine/print/previewprint.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/apperror.h"
#include "settings/currentsettings.h"
#include "settings/settingsfile.h"
#include "settings/workdir.h"
#include <QPrinter>
#include <QSaveFile>

namespace faults {

namespace {

// Large enough that a writer using a buffer has to write more than once.
PaymentList &listOf(int gen, PaymentList &list)
{
    QVector<PaymentList::Row> rows;
    // Generation 1 gets 3 rows and any other generation 1500, so the two files differ in length as
    // well as in text.
    const int count = gen == 1 ? 3 : 1500;
    // The generation goes into the first column and the amount, the index into the surname,
    // account and amount. Row 7 of generation 2 has "0102", account 40817810000000000007 and
    // amount 2007.07. Padding the index to four digits keeps each account at 20 digits, which
    // holds up to index 9999.
    for (int i = 0; i < count; ++i)
        rows.append(
            { QStringLiteral("0%1").arg(100 + gen), QStringLiteral("Иванов%1").arg(i),
              QStringLiteral("Пётр"), QStringLiteral("Сидорович"),
              QStringLiteral("4081781000000000%1").arg(i, 4, 10, QLatin1Char('0')),
              QStringLiteral("%1.%2").arg(1000 * gen + i).arg(i % 100, 2, 10, QLatin1Char('0')) });
    list.replaceDataRows(rows);
    return list;
}

// Generation 1 is a single title band, any other is that band and 39 data bands. Each field's text
// carries generation, band and field number, so a piece of one save can be told from another.
fr::ReportTemplate templateOf(int gen)
{
    fr::ReportTemplate t;
    t.bands.clear();
    for (int b = 0; b < (gen == 1 ? 1 : 40); ++b) {
        fr::Band band;
        // Only the first band is a title, and it has no dataset; the rest are bound to one by
        // name.
        band.type = b == 0 ? fr::BandType::ReportTitle : fr::BandType::MasterData;
        band.dataset = b == 0 ? QString() : QStringLiteral("UserDataset");
        for (int o = 0; o < 10; ++o) {
            fr::ReportObject obj;
            // Fields are 14 wide on a step of 15, so neighbours never overlap: field 3 spans 45 to
            // 59.
            obj.rect = QRectF(o * 15, 0, 14, 6);
            obj.text = QStringLiteral("Поколение %1, полоса %2, поле %3").arg(gen).arg(b).arg(o);
            band.objects.append(obj);
        }
        t.bands.append(band);
    }
    return t;
}

// Shared by the prepared, pdf and printfile kinds: one page for generation 1, twelve otherwise,
// with 40 lines on each.
fr::PreparedReport preparedOf(int gen)
{
    fr::PreparedReport report;
    for (int p = 0; p < (gen == 1 ? 1 : 12); ++p) {
        fr::PreparedPage page;
        for (int i = 0; i < 40; ++i) {
            fr::PreparedItem item;
            // Lines are 6 high and 6 apart, so they touch without overlapping; the last one, index
            // 39, spans 244 to 250.
            item.rect = QRectF(15, 10 + i * 6, 180, 6);
            item.lines
                = { QStringLiteral("Ведомость %1, лист %2, строка %3").arg(gen).arg(p).arg(i) };
            page.items.append(item);
        }
        report.pages.append(page);
    }
    return report;
}

} // namespace

// The naive kind is left out although save() accepts it, so a loop over this list covers the
// program's own writers only.
QStringList saveKinds()
{
    QStringList kinds { QStringLiteral("list"),     QStringLiteral("checksum"),
                        QStringLiteral("default"),  QStringLiteral("settings"),
                        QStringLiteral("template"), QStringLiteral("pdf"),
                        QStringLiteral("printfile") };
#ifdef FAULTS_PREPARED
    kinds.append(QStringLiteral("prepared"));
#endif
    return kinds;
}

// fault_save asks this before it creates its application object; a kind answered with false runs
// under a plain QCoreApplication.
bool kindNeedsGui(const QString &kind)
{
    return kind == QLatin1String("template") || kind == QLatin1String("prepared")
        || kind == QLatin1String("pdf") || kind == QLatin1String("printfile");
}

QString fileNameFor(const QString &kind)
{
    if (kind == QLatin1String("default"))
        return QStringLiteral("vedom.dat");
    if (kind == QLatin1String("settings"))
        return QStringLiteral("vedom.ini");
    if (kind == QLatin1String("list"))
        return QStringLiteral("02310121.s01");
    if (kind == QLatin1String("checksum"))
        return QStringLiteral("02310121.k01");
    if (kind == QLatin1String("template"))
        return QStringLiteral("vedom.frf");
    if (kind == QLatin1String("prepared"))
        return QStringLiteral("vedom.frp");
    if (kind == QLatin1String("printfile"))
        return QStringLiteral("printed.pdf");
    // Both pdf and naive end here, as does any name not matched above.
    return QStringLiteral("vedom.pdf");
}

// The order must match the fields array in save(), which pairs the two by index. Generation 2
// gives department "22", branch "0246" and contract "772"; the quotes in the organisation name
// also put quoting to the test.
QStringList settingsValues(int gen)
{
    return {
        QStringLiteral("ООО \"Ромашка\" %1").arg(gen), QStringLiteral("%1").arg(gen * 11),
        QStringLiteral("0%1").arg(gen * 123),          QStringLiteral("77%1").arg(gen),
        QStringLiteral("sign%1.sh --key x").arg(gen),  QStringLiteral("/media/floppy%1/").arg(gen)
    };
}

QByteArray settingsFileBefore()
{
    // Name stands in both sections, so a writer that looks for the key without regard to its
    // section would change the wrong line.
    return QByteArrayLiteral("; kept by every write\r\n[Other]\r\nName=not ours\r\n\r\n"
                             "[FirmData]\r\nName=old\r\nNOtd=1\r\nUnknown=stays\r\n");
}

void save(const QString &kind, const QString &folder, int gen)
{
    const QString path = folder + QLatin1Char('/') + fileNameFor(kind);
    if (kind == QLatin1String("list") || kind == QLatin1String("default")) {
        PaymentList list;
        SaveList(listOf(gen, list), path);
    } else if (kind == QLatin1String("checksum")) {
        PaymentList list;
        CurrentSettings settings;
        settings.setText(CurrentSettings::OrgName, QStringLiteral("ООО Ромашка %1").arg(gen));
        settings.setText(CurrentSettings::ContractNumber, QStringLiteral("77%1").arg(gen));
        ControlTotals totals;
        // The totals start empty and are filled from the list and settings here, so this has to
        // come before the checksum file is saved.
        CheckList(listOf(gen, list), settings, totals);
        SaveChecksumFile(totals, path);
    } else if (kind == QLatin1String("settings")) {
        CurrentSettings settings;
        const QStringList values = settingsValues(gen);
        const CurrentSettings::Field fields[]
            = { CurrentSettings::OrgName,      CurrentSettings::DeptNumber,
                CurrentSettings::BranchNumber, CurrentSettings::ContractNumber,
                CurrentSettings::SignCommand,  CurrentSettings::DisketteDir };
        for (int i = 0; i < 6; ++i)
            settings.setText(fields[i], values[i]);
        // This writer takes the folder rather than path, so the name from fileNameFor() has no
        // effect on where it writes.
        WriteSettings(settings, WorkDir(folder));
    } else if (kind == QLatin1String("template")) {
        // Through the designer's document, as its Save command does.
        fr::DesignerDocument document(templateOf(gen), path);
        document.save();
#ifdef FAULTS_PREPARED
    } else if (kind == QLatin1String("prepared")) {
        fr::savePreparedReport(preparedOf(gen), path);
#endif
    } else if (kind == QLatin1String("naive")) {
        // QSaveFile used as its documentation suggests, for the driver's own control case; the
        // bytes stay in its buffer until commit() flushes them.
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        // The generation becomes a single character, so it stays a digit only for 0 to 9:
        // generation 2 writes 1000 bytes of '2'.
        file.write(QByteArray(1000, char('0' + gen)));
        // commit() reports failure by its return value; turning it into an AppError lets
        // fault_save treat it like the other writers' failures and exit with 3.
        if (!file.commit())
            throw AppError(file.errorString());
    } else if (kind == QLatin1String("printfile")) {
        // The preview's print dialog with "print to file" chosen.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        fr::printPages(preparedOf(gen), printer, 0, 99, 1, {});
    } else {
        // Reached by pdf and by any kind no branch above takes, so an unknown name writes a PDF
        // instead of raising an error.
        fr::writePdf(preparedOf(gen), path);
    }
}

} // namespace faults
