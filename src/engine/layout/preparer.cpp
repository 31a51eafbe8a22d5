// Template + program callbacks -> prepared pages. Per data row: the totals' arguments are read,
// the band's texts are filled and measured, the page breaks when the row does not fit above the
// page footer, then the row is placed and added to the totals.
#include "engine/layout/preparer.h"
#include "engine/layout/bandsplit.h"
#include "engine/layout/textfit.h"
#include "engine/layout/textmeasure.h"
#include "engine/layout/textpieces.h"
#include "engine/model/engineerror.h"
#include "engine/model/pagesize.h"
#include "engine/model/userdataset.h"
#include "engine/model/valueformat.h"
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>

namespace fr {

namespace {

constexpr double kEps = 1e-6;
constexpr double kMinPartMm = 1; // the least room a part of a split row is cut for

struct CompiledObject
{
    const ReportObject *object = nullptr;
    QVector<TextPiece> pieces;
    bool showsTotals = false; // a reference calls SUM or COUNT
    bool plainText = true; // no reference at all: a label
    bool showsSumArgument = false; // prints what a SUM adds up, such as [T_SUMM]
    ItemStyle style; // shared by every item the object makes
};

struct CompiledBand
{
    const Band *band = nullptr;
    QVector<CompiledObject> objects;
};

// Totals kept per SUM argument: the whole report so far, this page, and the report at the start
// of this page (brought forward).
struct Totals
{
    QVector<double> report, page, pageStart, pending; // by argument index

    int reportCount = 0, pageCount = 0, pageStartCount = 0;
};

enum class Scope { Running, Page, BroughtForward, Report };

Scope scopeOf(BandType type)
{
    switch (type) {
    case BandType::PageHeader:
    case BandType::ColumnHeader:
        return Scope::BroughtForward;
    case BandType::PageFooter:
        return Scope::Page;
    case BandType::MasterFooter:
    case BandType::ReportSummary:
        return Scope::Report;
    default:
        return Scope::Running;
    }
}

class Layout : public ExprContext
{
public:
    Layout(const ReportTemplate &t, const PrepareHooks &hooks, PageSink &out)
        : m_t(t)
        , m_hooks(hooks)
        , m_out(out)
    {
        const QSizeF page = pageSizeMm(t.page);
        m_pageW = page.width();
        m_pageH = page.height();
        for (const Band &b : t.bands)
            m_bands.append(compile(b));
        for (const CompiledBand &b : m_bands)
            for (const CompiledObject &o : b.objects)
                for (const TextPiece &p : o.pieces)
                    collectCalls(p.expr, QStringLiteral("SUM"), m_sumCalls);
        // Equal arguments (in any letter case) share one total; each call knows its index.
        QHash<QString, int> byKey;
        for (const ExprPtr &call : m_sumCalls) {
            if (call->args.size() != 1)
                continue;
            const QString key = call->args[0]->key();
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(m_sumArgs.size()));
                m_sumArgs.append(call->args[0]);
            }
            m_sumIndex.insert(call.get(), *it);
        }
        for (CompiledBand &b : m_bands)
            for (CompiledObject &o : b.objects)
                for (const TextPiece &p : o.pieces)
                    if (p.expr && byKey.contains(p.expr->key()))
                        o.showsSumArgument = true;
        const QVector<double> zeros(m_sumArgs.size(), 0.0);
        m_totals.report = m_totals.page = m_totals.pageStart = m_totals.pending = zeros;
    }

    bool run()
    {
        startPage();
        placeAll(BandType::ReportTitle);
        placeColumnHeaders();
        for (int i = 0; i < m_bands.size() && !m_stopped; ++i) {
            if (m_bands[i].band->type != BandType::MasterData)
                continue;
            walk(m_bands[i]);
            // The master footers that follow this data band, up to the next one.
            for (int j = i + 1; j < m_bands.size() && !m_stopped; ++j) {
                const BandType type = m_bands[j].band->type;
                if (type == BandType::MasterData)
                    break;
                if (type == BandType::MasterFooter)
                    placeBand(m_bands[j]);
            }
        }
        if (!m_stopped)
            placeAll(BandType::ReportSummary);
        // A cancelled run hands out no page it did not finish.
        if (!m_stopped)
            finishPage(true);
        return !m_stopped;
    }

    std::optional<QVariant> name(const QString &name) override
    {
        if (!m_skipAsk || name != m_askedRef) {
            QVariant v;
            ask(name, v);
            if (v.isValid())
                return v;
        }
        return engineVariable(name.toUpper());
    }

    std::optional<QVariant> call(const Expr &call) override
    {
        if (call.name == QLatin1String("COUNT")) {
            switch (m_scope) {
            case Scope::Page:
                return m_totals.pageCount;
            case Scope::BroughtForward:
                return m_totals.pageStartCount;
            case Scope::Report:
                return m_totals.reportCount;
            case Scope::Running:
                return m_totals.reportCount + (m_inRow ? 1 : 0);
            }
        }
        const auto index = m_sumIndex.constFind(&call);
        if (call.name == QLatin1String("SUM") && index != m_sumIndex.cend()) {
            const int i = *index;
            switch (m_scope) {
            case Scope::Page:
                return m_totals.page[i];
            case Scope::BroughtForward:
                return m_totals.pageStart[i];
            case Scope::Report:
                return m_totals.report[i];
            case Scope::Running:
                return m_totals.report[i] + (m_inRow ? m_totals.pending[i] : 0.0);
            }
        }
        return std::nullopt;
    }

private:
    static CompiledBand compile(const Band &b)
    {
        CompiledBand c;
        c.band = &b;
        for (const ReportObject &o : b.objects) {
            CompiledObject co;
            co.object = &o;
            co.style = styleOf(o);
            if (o.type == ObjectType::Text)
                co.pieces = splitText(o.text);
            for (const TextPiece &p : co.pieces) {
                if (!p.isReference)
                    continue;
                co.plainText = false;
                QVector<ExprPtr> calls;
                collectCalls(p.expr, QStringLiteral("SUM"), calls);
                collectCalls(p.expr, QStringLiteral("COUNT"), calls);
                co.showsTotals = co.showsTotals || !calls.isEmpty();
            }
            c.objects.append(co);
        }
        return c;
    }

    void ask(const QString &name, QVariant &v)
    {
        v = QVariant();
        if (m_hooks.getValue)
            m_hooks.getValue(name, v);
    }

    std::optional<QVariant> engineVariable(const QString &upper) const
    {
        if (upper == QLatin1String("PAGE#"))
            return m_pageNo;
        if (upper == QLatin1String("TOTALPAGES"))
            return m_hooks.totalPages;
        if (upper == QLatin1String("LINE#"))
            return m_line;
        if (upper == QLatin1String("DATE"))
            return QDate::currentDate();
        if (upper == QLatin1String("TIME"))
            return QTime::currentTime();
        return std::nullopt;
    }

    // The value a reference stands for; false with the text shown in its stead when it stands
    // for none.
    bool referenceValue(const TextPiece &p, QVariant &v, QString &failure)
    {
        ask(p.text, v);
        if (v.isValid())
            return true;
        if (!p.expr) {
            failure = QStringLiteral("[!%1]").arg(p.text);
            return false;
        }
        // The whole reference was just asked; a plain name is not asked a second time.
        m_skipAsk = true;
        m_askedRef = p.text;
        QString error;
        const bool ok = evaluate(*p.expr, *this, v, error);
        m_skipAsk = false;
        if (!ok)
            failure = p.expr->kind == Expr::Name ? QStringLiteral("[?%1]").arg(p.text)
                                                 : QStringLiteral("[!%1]").arg(p.text);
        return ok;
    }

    QString evaluateReference(const TextPiece &p, const DisplayFormat &format)
    {
        QVariant v;
        QString failure;
        return referenceValue(p, v, failure) ? formatValue(v, format) : failure;
    }

    QString fillText(const CompiledObject &o)
    {
        QString out;
        for (const TextPiece &p : o.pieces)
            out += p.isReference ? evaluateReference(p, o.object->format) : p.text;
        return out;
    }

    // Whether fillText's text would hold a line break; a number shown as a number is not
    // formatted to find out (the counting walk asks this of every unwrapped cell of every row).
    bool breaksLine(const CompiledObject &o)
    {
        for (const TextPiece &p : o.pieces) {
            if (!p.isReference) {
                if (hasLineBreak(p.text))
                    return true;
                continue;
            }
            QVariant v;
            QString failure;
            if (referenceValue(p, v, failure) ? formatBreaksLine(v, o.object->format)
                                              : hasLineBreak(failure))
                return true;
        }
        return false;
    }

    struct Filled
    {
        double height = 0;
        QVector<PreparedItem> items; // relative to the band's top-left
    };

    // A stretching text needs the room of its lines; stretching objects beside one another (their
    // heights overlap) grow together, by the most any of them needs, so the cells of a row stay
    // even. Whatever lies wholly below an object moves down by that object's own move and growth,
    // so a wrapped title pushes the lines under it and a long sum in words the signatures.
    Filled fill(const CompiledBand &b) { return fill(b, !m_hooks.countOnly); }

    Filled fill(const CompiledBand &b, bool makeItems)
    {
        m_scope = scopeOf(b.band->type);
        Filled f;
        const int n = int(b.objects.size());
        QVarLengthArray<double, 16> need(n);
        bool grows = false;
        if (makeItems)
            f.items.reserve(n);
        for (int i = 0; i < n; ++i) {
            const ReportObject &o = *b.objects[i].object;
            if (!makeItems) {
                // The same height as the item would need, from the same fitted lines and font.
                need[i] = 0;
                if (o.type == ObjectType::Text && o.stretch) {
                    // Unwrapped, one line stays one line: fitting only ever makes its font
                    // smaller, so a line that fits the height in the object's font needs nothing.
                    if (!o.wordWrap && lineHeightMm(o.font) + 2 * kTextPadY <= o.rect.height()
                        && !breaksLine(b.objects[i]))
                        continue;
                    const QString text = fillText(b.objects[i]);
                    FontSpec font;
                    const qsizetype lines = fittedLineCount(text, o, font);
                    need[i]
                        = qMax(0.0, lines * lineHeightMm(font) + 2 * kTextPadY - o.rect.height());
                    grows = grows || need[i] > kEps;
                }
                continue;
            }
            PreparedItem item
                = layoutObject(o, o.type == ObjectType::Text ? fillText(b.objects[i]) : QString(),
                               b.objects[i].style);
            need[i] = 0;
            if (o.type == ObjectType::Text) {
                if (o.stretch) {
                    const double needed
                        = item.lines.size() * lineHeightMm(item.style->font) + 2 * kTextPadY;
                    need[i] = qMax(0.0, needed - o.rect.height());
                    grows = grows || need[i] > kEps;
                }
            }
            f.items.append(std::move(item));
        }
        f.height = b.band->height;
        if (grows)
            growAndShift(b, need, f);
        return f;
    }

    static void growAndShift(const CompiledBand &b, const QVarLengthArray<double, 16> &need,
                             Filled &f)
    {
        const int n = int(b.objects.size());
        QVarLengthArray<QRectF, 16> box(n);
        QVarLengthArray<double, 16> growth(n), shift(n);
        for (int i = 0; i < n; ++i)
            box[i] = b.objects[i].object->rect.normalized();
        for (int j = 0; j < n; ++j) {
            growth[j] = 0;
            if (!b.objects[j].object->stretch)
                continue;
            for (int k = 0; k < n; ++k)
                if (need[k] > 0 && box[k].top() < box[j].bottom() - kEps
                    && box[j].top() < box[k].bottom() - kEps)
                    growth[j] = qMax(growth[j], need[k]);
        }
        // Objects in order of their tops, so everything above an object is placed before it.
        QVarLengthArray<int, 16> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](int a, int c) {
            return box[a].top() != box[c].top() ? box[a].top() < box[c].top()
                                                : box[a].bottom() < box[c].bottom();
        });
        double bandGrowth = 0;
        for (int oj = 0; oj < n; ++oj) {
            const int j = order[oj];
            shift[j] = 0;
            for (int oi = 0; oi < oj; ++oi) {
                const int i = order[oi];
                if (box[i].bottom() <= box[j].top() + kEps && box[i].height() > kEps)
                    shift[j] = qMax(shift[j], shift[i] + growth[i]);
            }
            bandGrowth = qMax(bandGrowth, shift[j] + growth[j]);
            if (f.items.isEmpty())
                continue; // a counting walk's band: its height is all
            QRectF &r = f.items[j].rect;
            r.translate(0, shift[j]);
            if (growth[j] <= 0)
                continue;
            // A vertical rule grows at its lower end; boxes grow downwards.
            if (b.objects[j].object->type == ObjectType::Line && r.bottom() < r.top())
                r.setTop(r.top() + growth[j]);
            else
                r.setBottom(r.bottom() + growth[j]);
        }
        f.height = b.band->height + bandGrowth;
    }

    // The items move onto the page; f keeps its height.
    void put(Filled &f, double y)
    {
        if (!m_pageOpen)
            return;
        for (PreparedItem &item : f.items) {
            item.rect.translate(m_t.page.marginLeft, y);
            m_page.items.append(std::move(item));
        }
        f.items.clear();
    }

    bool printsOnThisPage(const Band &b, bool last) const
    {
        if (m_pageNo == 1 && !b.printOnFirstPage)
            return false;
        return !(last && !b.printOnLastPage);
    }

    void startPage()
    {
        // A runaway template must say why nothing came out, not look like a cancel.
        if (m_pageNo >= kMaxReportPages)
            throw EngineError(
                QStringLiteral("Отчёт длиннее %1 страниц и не подготовлен: проверьте шаблон и "
                               "данные.")
                    .arg(QLocale(QLocale::Russian).toString(kMaxReportPages)));
        m_page = PreparedPage();
        m_page.width = m_pageW;
        m_page.height = m_pageH;
        m_pageOpen = true;
        ++m_pageNo;
        m_totals.page.fill(0.0);
        m_totals.pageStart = m_totals.report;
        m_totals.pageCount = 0;
        m_rowOnPage = false;
        m_totals.pageStartCount = m_totals.reportCount;
        m_y = m_t.page.marginTop;
        double footers = 0;
        for (const CompiledBand &b : m_bands)
            if (b.band->type == BandType::PageFooter)
                footers += b.band->height;
        m_bottom = m_pageH - m_t.page.marginBottom - footers;
        for (const CompiledBand &b : m_bands) {
            if (b.band->type == BandType::PageHeader && printsOnThisPage(*b.band, false)) {
                Filled f = fill(b);
                put(f, m_y);
                m_y += f.height;
            }
        }
        m_contentTop = m_y;
        if (m_hooks.keepGoing && !m_hooks.keepGoing(m_pageNo))
            m_stopped = true;
    }

    // The page footer is the last thing a page gets (the brought-forward totals are filled when
    // the next page starts), so here the page is final and goes to the sink.
    void finishPage(bool last)
    {
        if (!m_pageOpen)
            return;
        double y = m_bottom;
        for (const CompiledBand &b : m_bands) {
            if (b.band->type != BandType::PageFooter)
                continue;
            if (printsOnThisPage(*b.band, last)) {
                Filled f = fill(b);
                if (!m_rowOnPage)
                    dropPageTotals(b, f);
                put(f, y);
            }
            y += b.band->height;
        }
        // A finished page gets no more items: the room its vector grew ahead is given back.
        m_page.items.squeeze();
        m_pageOpen = false;
        m_out.addPage(std::move(m_page));
    }

    // A page that holds no row, nor the part of one that shows its amount (the summary alone, or
    // the middle of a row taller than a page), has no page total to show: the totals are left out,
    // with the labels on their line ("Итого по странице:"); page numbers stay.
    static void dropPageTotals(const CompiledBand &b, Filled &f)
    {
        if (f.items.isEmpty())
            return;
        QVector<QRectF> dropped;
        for (const CompiledObject &co : b.objects)
            if (co.showsTotals)
                dropped.append(co.object->rect.normalized());
        if (dropped.isEmpty())
            return;
        QVector<PreparedItem> kept;
        for (int i = 0; i < b.objects.size(); ++i) {
            const CompiledObject &co = b.objects[i];
            const QRectF r = co.object->rect.normalized();
            bool drop = co.showsTotals;
            for (const QRectF &d : dropped)
                drop = drop
                    || (co.plainText && co.object->type == ObjectType::Text
                        && r.top() < d.bottom() - kEps && d.top() < r.bottom() - kEps);
            if (!drop)
                kept.append(f.items[i]);
        }
        f.items = kept;
    }

    // Column headers head the rows: a page begun for a footer or the summary gets none.
    void newPage(bool forRow)
    {
        finishPage(false);
        startPage();
        if (!m_stopped && forRow)
            placeColumnHeaders();
        m_contentTop = m_y;
    }

    bool fits(double h) const { return m_y + h <= m_bottom + kEps; }
    bool pageFresh() const { return m_y <= m_contentTop + kEps; }

    void placeColumnHeaders()
    {
        for (const CompiledBand &b : m_bands) {
            if (b.band->type != BandType::ColumnHeader)
                continue;
            Filled f = fill(b);
            put(f, m_y);
            m_y += f.height;
        }
    }

    void placeAll(BandType type)
    {
        for (const CompiledBand &b : m_bands)
            if (b.band->type == type && !m_stopped)
                placeBand(b);
    }

    // A band, or a data row, that does not fit goes to the next page whole; one taller than a
    // fresh page goes on over the pages it needs. False when the walk stopped before it.
    bool placeBand(const CompiledBand &b)
    {
        Filled f = fill(b);
        if (!fits(f.height) && !pageFresh()) {
            newPage(m_inRow);
            if (m_stopped)
                return false;
            f = fill(b);
        }
        if (fits(f.height)) {
            put(f, m_y);
            m_y += f.height;
            m_rowOnPage = m_rowOnPage || m_inRow;
        } else {
            // Where the parts of a band break depends on its items: a counting walk makes them.
            if (m_hooks.countOnly)
                f = fill(b, true);
            splitBand(b, f);
        }
        return true;
    }

    void readTotalsArguments()
    {
        m_scope = Scope::Running;
        for (int i = 0; i < m_sumArgs.size(); ++i) {
            QVariant v;
            QString error;
            double x = 0;
            m_totals.pending[i]
                = evaluate(*m_sumArgs[i], *this, v, error) && valueToNumber(v, x) ? x : 0.0;
        }
    }

    void commitRow()
    {
        for (int i = 0; i < m_totals.pending.size(); ++i) {
            m_totals.report[i] += m_totals.pending[i];
            m_totals.page[i] += m_totals.pending[i];
        }
        ++m_totals.reportCount;
        ++m_totals.pageCount;
    }

    void placeRow(const CompiledBand &b)
    {
        readTotalsArguments();
        m_inRow = true;
        const bool placed = placeBand(b);
        m_inRow = false;
        if (!placed)
            return;
        if (!m_committed)
            commitRow();
        m_committed = false;
    }

    // A band taller than a whole page goes on over as many pages as it needs. A row's amounts
    // count in the total of the page that prints them; its column headers head every page.
    void splitBand(const CompiledBand &b, const Filled &f)
    {
        BandPart rest;
        rest.items = f.items;
        rest.height = f.height;
        for (int i = 0; i < f.items.size(); ++i)
            rest.sources.append(i);
        for (;;) {
            // A page with (next to) no room below its headers cannot take a part: the rest is
            // placed whole rather than cut into nothing on page after page.
            if (m_bottom - m_y < kMinPartMm) {
                putPart(b, rest, true);
                return;
            }
            BandPart part;
            cutBand(rest, m_bottom - m_y, part);
            const bool last = rest.items.isEmpty() || rest.height <= kEps;
            putPart(b, part, last);
            if (last)
                return;
            newPage(m_inRow);
            if (m_stopped)
                return;
            if (fits(rest.height)) {
                putPart(b, rest, true);
                return;
            }
        }
    }

    // A part of a row puts the row on its page only where the row's amount counts: where the
    // part shows it, or on the last part when no part did. A page holding only a part without
    // it has no page total, as a page without rows.
    void putPart(const CompiledBand &b, const BandPart &part, bool last)
    {
        bool showsAmount = false;
        for (int i = 0; i < part.items.size(); ++i)
            showsAmount = showsAmount
                || (b.objects[part.sources[i]].showsSumArgument && !part.items[i].lines.isEmpty());
        Filled placed { part.height, part.items };
        put(placed, m_y);
        m_y += part.height;
        if (!m_inRow)
            return;
        m_rowOnPage = m_rowOnPage || showsAmount || (last && !m_committed);
        if (showsAmount && !m_committed) {
            commitRow();
            m_committed = true;
        }
    }

    void walk(const CompiledBand &b)
    {
        m_line = 0;
        const QString &name = b.band->dataset;
        if (name.isEmpty()) {
            // A data band bound to no dataset prints once.
            m_line = 1;
            placeRow(b);
            return;
        }
        TfrUserDataset *ds = m_hooks.findDataset ? m_hooks.findDataset(name) : nullptr;
        if (!ds)
            return;
        ds->First();
        while (!ds->Eof()) {
            if (m_hooks.keepGoing && !m_hooks.keepGoing(m_pageNo)) {
                m_stopped = true;
                return;
            }
            ++m_line;
            placeRow(b);
            if (m_stopped)
                return;
            ds->Next();
        }
    }

    const ReportTemplate &m_t;
    const PrepareHooks &m_hooks;
    PageSink &m_out;
    PreparedPage m_page; // the page being laid out
    bool m_pageOpen = false;
    QVector<CompiledBand> m_bands;
    QVector<ExprPtr> m_sumCalls;
    QVector<ExprPtr> m_sumArgs;
    QHash<const Expr *, int> m_sumIndex; // SUM call -> its argument's total
    Totals m_totals;
    Scope m_scope = Scope::Running;
    double m_pageW = 210, m_pageH = 297;
    double m_y = 0, m_bottom = 0, m_contentTop = 0;
    int m_pageNo = 0, m_line = 0;
    bool m_inRow = false, m_stopped = false, m_skipAsk = false;
    bool m_committed = false; // the row in hand is in the totals already (a split row)
    bool m_rowOnPage = false; // a row, or the part of one its amount counts with, is on the page
    QString m_askedRef;
};

} // namespace

bool prepareReport(const ReportTemplate &report, const PrepareHooks &hooks, PageSink &out)
{
    return Layout(report, hooks, out).run();
}

bool prepareReport(const ReportTemplate &report, const PrepareHooks &hooks, PreparedReport &out)
{
    out.pages.clear();
    return prepareReport(report, hooks, static_cast<PageSink &>(out));
}

bool prepareWithPageCount(const ReportTemplate &report, PrepareHooks hooks, PageSink &out,
                          const std::function<bool(bool counting, int page)> &keepGoing)
{
    hooks.totalPages = 0;
    if (usesTotalPages(report)) {
        PageCounter counter;
        hooks.keepGoing = [&keepGoing](int page) { return !keepGoing || keepGoing(true, page); };
        hooks.countOnly = true;
        if (!prepareReport(report, hooks, counter))
            return false;
        hooks.countOnly = false;
        hooks.totalPages = counter.count();
    }
    hooks.keepGoing = [&keepGoing](int page) { return !keepGoing || keepGoing(false, page); };
    return prepareReport(report, hooks, out);
}

bool usesTotalPages(const ReportTemplate &report)
{
    for (const Band &b : report.bands)
        for (const ReportObject &o : b.objects)
            if (o.type == ObjectType::Text
                && o.text.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive))
                return true;
    return false;
}

} // namespace fr
