// Pages -> drawItems on a PdfContent -> page objects written at once; fonts, page tree, document
// information and cross-references at commit, through the checked, atomic PdfSink.
#include "engine/output/pdffile.h"
#include "engine/output/pdfcontent.h"
#include "engine/output/pdffonts.h"
#include "engine/output/pdfobjects.h"
#include "engine/output/pdfsink.h"
#include "engine/output/render.h"
#include <QDateTime>

namespace fr {

namespace {

// Turns laid-out pages into the objects of a PDF. The constructor reserves numbers for the
// catalog, page tree and information, so a page can name its parent before the tree exists. add()
// writes a page's content stream and page object and notes the object's number in kids, while the
// shared font set gathers what the pages use. finish() must come after the last page, since the
// fonts and the tree depend on all of them.
constexpr double kPtPerMm = 72 / 25.4;

} // namespace

struct PdfFile::Impl
{
    Impl(const QString &path, const PdfInfo &entries)
        : docInfo(entries)
        , sink(path)
        , objects(sink)
        , fonts(objects)
    {
        catalog = objects.reserve();
        pageTree = objects.reserve();
        info = objects.reserve();
    }

    void add(const PreparedPage &page)
    {
        // A width of 210 mm becomes about 595.28 points.
        const double widthPt = page.width * kPtPerMm, heightPt = page.height * kPtPerMm;
        PdfContent content(fonts, buffer, heightPt);
        drawItems(content, page.items);
        content.finish();
        const int contents = objects.reserve(), pageObject = objects.reserve();
        objects.writeStream(contents, {}, content.bytes(), true);
        QByteArray dict
            = "<</Type/Page/Parent " + QByteArray::number(pageTree) + " 0 R/MediaBox[0 0 ";
        appendPdfNumber(dict, widthPt);
        dict.append(' ');
        appendPdfNumber(dict, heightPt);
        dict.append("]/Resources<</Font<<");
        // A number here can carry a Type 1 slice above its low 16 bits, so the whole of it makes
        // the name and objectOf() takes it apart: slice 1 of font 2 is /F65538.
        for (int font : content.fonts())
            dict += "/F" + QByteArray::number(font) + ' ' + QByteArray::number(fonts.objectOf(font))
                + " 0 R";
        dict += ">>";
        if (!content.forms().isEmpty()) {
            dict += "/XObject<<";
            // A form's number is its object number, so it serves for both the name and the
            // reference.
            for (int form : content.forms())
                dict += "/G" + QByteArray::number(form) + ' ' + QByteArray::number(form) + " 0 R";
            dict += ">>";
        }
        const QByteArray states = content.graphicsStates();
        if (!states.isEmpty())
            dict += "/ExtGState<<" + states + ">>";
        dict += ">>/Contents " + QByteArray::number(contents) + " 0 R>>";
        objects.write(pageObject, dict);
        kids.append(pageObject);
    }

    void finish()
    {
        // A PDF needs at least one page; an empty report gives one blank A4 page.
        if (kids.isEmpty())
            add(PreparedPage());
        // Fonts are cut to the glyphs marked as used, so a page added after this would miss
        // glyphs.
        fonts.writeAll();
        QByteArray tree = "<</Type/Pages/Count " + QByteArray::number(kids.size()) + "/Kids[";
        for (int kid : kids)
            tree += QByteArray::number(kid) + " 0 R ";
        tree += "]>>";
        objects.write(pageTree, tree);
        objects.write(catalog, "<</Type/Catalog/Pages " + QByteArray::number(pageTree) + " 0 R>>");
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        QByteArray entries;
        if (!docInfo.creator.isEmpty())
            entries += "/Creator" + pdfTextString(docInfo.creator);
        if (!docInfo.producer.isEmpty())
            entries += "/Producer" + pdfTextString(docInfo.producer);
        objects.write(info, "<<" + entries + "/CreationDate (D:" + now.toLatin1() + ")>>");
        // An exception thrown before sink.commit() leaves the new file uncommitted.
        objects.finish(catalog, info);
        sink.commit();
    }

    PdfInfo docInfo;
    // The order of these three matters: objects is built on sink and fonts on objects.
    PdfSink sink;
    PdfObjects objects;
    PdfFontSet fonts;
    int catalog = 0, pageTree = 0, info = 0;
    QList<int> kids;
    QByteArray buffer; // a page's content, its room kept for the next
};

PdfFile::PdfFile(const QString &path, const PdfInfo &info)
    : d(std::make_unique<Impl>(path, info))
{
}

PdfFile::~PdfFile() = default;

void PdfFile::addPage(const PreparedPage &page)
{
    d->add(page);
}

void PdfFile::commit()
{
    d->finish();
}

} // namespace fr
