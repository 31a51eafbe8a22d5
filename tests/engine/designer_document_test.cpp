// The designer's document: undo and redo of changes with their selection, nudges merged into
// one step, the clean state after saving, and every property of the property tables surviving
// the designer's save and the engine's load.
#include "engine/designer/designerdocument.h"
#include "engine/designer/designerproperty.h"
#include "engine/model/templatefile.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One data band holding a text, a line and a rectangle at indexes 0, 1 and 2. The tests below
// address objects by these positions.
fr::ReportTemplate sample()
{
    fr::ReportTemplate t;
    fr::Band band;
    band.type = fr::BandType::MasterData;
    band.name = "MasterData1";
    band.dataset = "UserDataset";
    for (fr::ObjectType type :
         { fr::ObjectType::Text, fr::ObjectType::Line, fr::ObjectType::Rect }) {
        fr::ReportObject o = fr::makeObject(t, type, QRectF(1, 1, 10, 5));
        t.bands = { band };
        band.objects.append(o);
    }
    // The copy stored inside the loop is taken before the append and so lags one object behind.
    // Without this last assignment the rectangle would be missing.
    t.bands = { band };
    return t;
}

// A value that differs from the property's current one and that the file can hold.
QVariant otherValue(const fr::PropertyInfo &info, const QVariant &now)
{
    switch (info.kind) {
    case fr::PropertyKind::Text:
        // The decimal point is restricted (",," is refused further down), so it flips between a
        // dot and a comma. Any other text simply gets a suffix.
        return info.key == "decimalPoint" ? QVariant(now.toString() == "." ? "," : ".")
                                          : QVariant(now.toString() + "_изм");
    case fr::PropertyKind::MultiLineText:
        // A line break, square brackets, an ampersand and angle brackets must all come back from
        // the file unchanged.
        return "Строка 1\nСтрока [PAGE#] & <2>";
    case fr::PropertyKind::Double:
        return now.toDouble() + 1.25;
    case fr::PropertyKind::Bool:
        return !now.toBool();
    case fr::PropertyKind::Choice:
        // A choice is stored as an index into the list and wraps round: with three choices, 2
        // becomes 0. The list must not be empty, and with a single choice the value would stay the
        // same.
        return (now.toInt() + 1) % int(info.choices.size());
    case fr::PropertyKind::Color:
        // The alpha of 200 makes the round trip cover transparency as well as the three colour
        // channels.
        return QColor(12, 34, 56, 200);
    case fr::PropertyKind::FontFamily:
        return "Liberation Mono";
    case fr::PropertyKind::Format:
        return now.toString() == "N3G" ? "D:dd.MM.yy" : "N3G";
    }
    return {};
}

// Writes the template to bytes and parses them back. Parse errors are reported without stopping,
// so the caller's comparison still runs and shows what was lost.
fr::ReportTemplate reloaded(const fr::ReportTemplate &t)
{
    QStringList errors;
    const fr::ReportTemplate back = fr::parseTemplate(fr::serializeTemplate(t), "t.frf", errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    return back;
}

} // namespace

TEST(DesignerDocument, UndoAndRedoRestoreTemplateAndSelection)
{
    fr::DesignerDocument doc(sample());
    doc.select({ { 0, 0 } });
    // A state joins the template with the selection. The selection is cleared along with the
    // deletion because {0, 0} would otherwise refer to the line, which moves up into the freed
    // place.
    fr::DesignerState after = doc.state();
    after.report = fr::deleteObjects(doc.report(), { { 0, 0 } });
    after.objects.clear();
    doc.change(after, "Удаление");
    EXPECT_EQ(doc.report().bands[0].objects.size(), 2);
    EXPECT_TRUE(doc.isModified());
    doc.undoStack()->undo();
    EXPECT_EQ(doc.report(), sample());
    EXPECT_EQ(doc.selectedObjects(), (fr::ObjectRefs { { 0, 0 } }));
    // Undoing back to the starting point makes the document clean again, since modification is
    // judged by the position in the undo history.
    EXPECT_FALSE(doc.isModified());
    doc.undoStack()->redo();
    EXPECT_EQ(doc.report().bands[0].objects.size(), 2);
    EXPECT_TRUE(doc.selectedObjects().isEmpty());
}

TEST(DesignerDocument, NudgesInARowAreOneStepAndNoChangeIsNoStep)
{
    fr::DesignerDocument doc(sample());
    doc.select({ { 0, 0 } });
    // The final argument, 1, is the same in each call and lets consecutive moves merge. The x
    // coordinate goes 1, 2, 3, 4, and a single undo takes it back to 1.
    for (int i = 0; i < 3; ++i)
        doc.change(fr::moveObjects(doc.report(), doc.selectedObjects(), 1, 0), "Перемещение", 1);
    EXPECT_EQ(doc.undoStack()->count(), 1);
    EXPECT_DOUBLE_EQ(doc.report().bands[0].objects[0].rect.x(), 4);
    doc.undoStack()->undo();
    EXPECT_DOUBLE_EQ(doc.report().bands[0].objects[0].rect.x(), 1);
    // After the undo the index is 0, and a recorded step would raise it to 1.
    doc.change(doc.report(), "ничего");
    EXPECT_EQ(doc.undoStack()->index(), 0) << "an edit that changes nothing is not recorded";
}

TEST(DesignerDocument, SavingMakesItCleanAndWritesWhatTheEngineReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.frf");
    fr::DesignerDocument doc(sample(), path);
    // Kept as a separate copy so that the file can be compared with the intended template, not
    // with the document's own state.
    fr::ReportTemplate changed = doc.report();
    changed.bands[0].objects[0].text = "Новый текст";
    doc.change(changed, "Текст");
    ASSERT_TRUE(doc.isModified());
    doc.save();
    EXPECT_FALSE(doc.isModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList errors;
    EXPECT_EQ(fr::parseTemplate(file.readAll(), path, errors), changed);
    // Saving moved the clean mark to the current step, so an undo now leads away from what is on
    // disk.
    doc.undoStack()->undo();
    EXPECT_TRUE(doc.isModified()) << "the file now holds the changed text";
}

TEST(DesignerDocument, EveryObjectPropertySurvivesSaveAndLoad)
{
    const fr::ReportTemplate base = sample();
    for (int o = 0; o < base.bands[0].objects.size(); ++o) {
        const fr::ReportObject &object = base.bands[0].objects[o];
        for (const fr::PropertyInfo &info : fr::objectProperties(object.type)) {
            // Each property is changed in a fresh copy, so a failure points to one key, and base
            // still holds the old value for the comparison below.
            fr::ReportTemplate t = base;
            fr::ReportObject &edited = t.bands[0].objects[o];
            const QVariant value = otherValue(info, fr::objectProperty(edited, info.key));
            ASSERT_TRUE(fr::setObjectProperty(edited, info.key, value)) << info.key.toStdString();
            // Guards the test itself: if the value had not really changed, the round trip would
            // pass without proving anything.
            ASSERT_NE(fr::objectProperty(edited, info.key), fr::objectProperty(object, info.key))
                << info.key.toStdString();
            const fr::ReportTemplate back = reloaded(t);
            EXPECT_EQ(fr::objectProperty(back.bands[0].objects[o], info.key),
                      fr::objectProperty(edited, info.key))
                << fr::objectTypeTitle(object.type).toStdString() << " " << info.key.toStdString();
            // Comparing whole templates also catches a property whose saving disturbs another one.
            EXPECT_EQ(back, t) << info.key.toStdString();
        }
    }
}

TEST(DesignerDocument, EveryBandAndPagePropertySurvivesSaveAndLoad)
{
    // Walks the enumeration by number from 0 to ReportSummary, so a band type added after
    // ReportSummary would need this bound moved.
    for (int type = 0; type <= int(fr::BandType::ReportSummary); ++type) {
        fr::ReportTemplate base = sample();
        // Only the type is replaced. The band keeps its dataset and objects, and these must
        // survive the reload for each type too.
        base.bands[0].type = fr::BandType(type);
        for (const fr::PropertyInfo &info : fr::bandProperties(fr::BandType(type))) {
            fr::ReportTemplate t = base;
            ASSERT_TRUE(fr::setBandProperty(
                t.bands[0], info.key, otherValue(info, fr::bandProperty(t.bands[0], info.key))));
            EXPECT_EQ(reloaded(t), t) << type << " " << info.key.toStdString();
        }
    }
    for (const fr::PropertyInfo &info : fr::pageProperties()) {
        fr::ReportTemplate t = sample();
        ASSERT_TRUE(fr::setPageProperty(t.page, info.key,
                                        otherValue(info, fr::pageProperty(t.page, info.key))));
        EXPECT_EQ(reloaded(t), t) << info.key.toStdString();
    }
}

TEST(DesignerDocument, UnreadableValuesAreRefused)
{
    fr::ReportObject o;
    EXPECT_FALSE(fr::setObjectProperty(o, "format", "Z9"));
    EXPECT_FALSE(fr::setObjectProperty(o, "decimalPoint", ",,"));
    EXPECT_FALSE(fr::setObjectProperty(o, "noSuchProperty", 1));
    // A refused value must leave the object untouched, so after three refusals it still equals a
    // default one.
    EXPECT_EQ(o, fr::ReportObject());
}
