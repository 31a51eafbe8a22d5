// Test helpers: template builders and the recording table source.
#include "support/reportfixture.h"
#include <QDir>

namespace enginetest {

// The top is fixed at 0, so a test that wants an object lower must change rect afterwards.
fr::ReportObject text(double x, double w, const QString &content, double h)
{
    fr::ReportObject o;
    o.type = fr::ObjectType::Text;
    o.rect = QRectF(x, 0, w, h);
    o.text = content;
    return o;
}

fr::Band band(fr::BandType type, double height, QVector<fr::ReportObject> objects,
              const QString &dataset)
{
    fr::Band b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    b.dataset = dataset;
    return b;
}

// The handlers capture this, so the source must stay at the same address for as long as the
// dataset may call them.
void TableSource::walk(TfrUserDataset &dataset)
{
    dataset.OnFirst = [this] {
        calls.append(QStringLiteral("First"));
        cursor = 0;
    };
    dataset.OnNext = [this] {
        calls.append(QStringLiteral("Next"));
        ++cursor;
    };
    dataset.OnCheckEOF = [this](bool &eof) {
        // The incoming flag is logged before it is overwritten, so a test can see what the engine
        // passed in.
        calls.append(
            QStringLiteral("Eof?%1").arg(eof ? QStringLiteral("in-true") : QStringLiteral("")));
        // With two rows the end comes at cursor 2; with none it comes right after First. Before
        // First the cursor is -1, which is not the end.
        eof = cursor >= rows.size();
    };
}

void TableSource::answer(const QString &name, QVariant &value)
{
    // A trailing "!" marks a value that was already valid when asked for.
    calls.append(
        QStringLiteral("Get:%1%2").arg(name, value.isValid() ? QStringLiteral("!") : QString()));
    // Past the last row only globals can answer, and a name found in neither place leaves the
    // value untouched.
    if (cursor >= 0 && cursor < rows.size() && rows[cursor].contains(name))
        value = rows[cursor].value(name);
    else if (globals.contains(name))
        value = globals.value(name);
}

QStringList shippedTemplates()
{
    const QDir dir(QStringLiteral(SOURCE_DIR "/examples/workdir/templates"));
    QStringList paths;
    // Sorting by name keeps the order the same on every file system.
    for (const QString &name : dir.entryList({ QStringLiteral("*.frf") }, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QStringList pageTexts(const fr::PreparedPage &page)
{
    QStringList out;
    for (const fr::PreparedItem &item : page.items)
        if (item.type == fr::ObjectType::Text)
            out.append(QStringList(item.lines.begin(), item.lines.end()).join(QLatin1Char('\n')));
    return out;
}

QStringList allTexts(const fr::PreparedReport &report)
{
    QStringList out;
    for (const fr::PreparedPage &page : report.pages)
        out += pageTexts(page);
    return out;
}

} // namespace enginetest
