// Editors are rebuilt only when the kind of selection changes; otherwise their values are
// refreshed in place, so tabbing from field to field keeps the focus while each edit commits.
#include "engine/designer/designerpanel.h"
#include "engine/designer/designeredits.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace fr {

namespace {

// Commits a multi-line text when the editor loses the focus or on Ctrl+Enter.
class TextCommitter : public QObject
{
public:
    // The edit is the parent, so the committer and the callback that captures the edit go away
    // together with it.
    TextCommitter(QPlainTextEdit *edit, std::function<void()> commit)
        : QObject(edit)
        , m_commit(std::move(commit))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is passed on after the commit, because the editor needs it for its own focus
        // handling. Ctrl+Enter is consumed instead, so the key never reaches the text. Leaving the
        // field after Ctrl+Enter calls the callback a second time, so the callback itself must
        // check that the text differs.
        if (event->type() == QEvent::FocusOut)
            m_commit();
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & Qt::ControlModifier)) {
                m_commit();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_commit;
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Full transparency is drawn as a grey frame with a diagonal, since filling with such a colour
    // would show nothing. A one-pixel pen draws a 27 by 13 rectangle over 28 by 14 pixels, which
    // is the whole pixmap.
    if (color.alpha() == 0) {
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawRect(0, 0, 27, 13);
        painter.drawLine(0, 13, 27, 0);
    } else {
        painter.fillRect(0, 0, 28, 14, color);
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawRect(0, 0, 27, 13);
    }
    return QIcon(pixmap);
}

QString colorText(const QColor &color)
{
    // Only alpha 0 reads as none. name() gives #rrggbb without the alpha, so a half-transparent
    // colour shows the same text as the opaque one.
    return color.alpha() == 0 ? QStringLiteral("нет") : color.name().toUpper();
}

} // namespace

DesignerPanel::DesignerPanel(DesignerDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("DesignerPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("PanelTitle"));
    m_title->setContentsMargins(6, 4, 6, 4);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; background: #dde5ee;"));
    layout->addWidget(m_title);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Editors shrink to the panel instead of pushing it into a sideways scroll.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    // Both signals are needed: restore() emits only changed(), even when undo brings back another
    // selection, while a plain selection emits only selectionChanged().
    connect(document, &DesignerDocument::changed, this, [this] { rebuild(); });
    connect(document, &DesignerDocument::selectionChanged, this, [this] { rebuild(); });
    rebuild();
}

// An editor that rebuild() has replaced lives on until its deferred deletion and can still report
// a focus loss. By then its key is either absent from m_editors or belongs to a new widget, so its
// late commit is dropped instead of being written to the new selection.
bool DesignerPanel::isCurrent(const QString &key, const QWidget *editor) const
{
    return m_editors.value(key) == editor;
}

QWidget *DesignerPanel::editor(const QString &key) const
{
    return m_editors.value(key);
}

QVariant DesignerPanel::currentValue(const QString &key) const
{
    const ReportTemplate &report = m_document->report();
    // Relies on rebuild() having set m_subject for the present selection; otherwise the band index
    // could be -1 or the object list empty. For several objects the first one's value stands for
    // the group.
    switch (m_subject) {
    case Subject::Page:
        return pageProperty(report.page, key);
    case Subject::Band:
        return bandProperty(report.bands[m_document->selectedBand()], key);
    case Subject::Objects: {
        const ObjectRef ref = m_document->selectedObjects().first();
        return objectProperty(report.bands[ref.band].objects[ref.object], key);
    }
    }
    return {};
}

void DesignerPanel::apply(const QString &key, const QVariant &value)
{
    // Edits go into a copy, so a refused value leaves the document as it was, and a value set on
    // ten objects is still one undo step.
    ReportTemplate after = m_document->report();
    QString label = key;
    for (const PropertyInfo &info : m_properties) {
        if (info.key == key)
            label = info.label;
    }
    bool ok = true;
    switch (m_subject) {
    case Subject::Page:
        ok = setPageProperty(after.page, key, value);
        break;
    case Subject::Band:
        ok = setBandProperty(after.bands[m_document->selectedBand()], key, value);
        break;
    case Subject::Objects:
        for (const ObjectRef &ref : m_document->selectedObjects()) {
            ReportObject &object = after.bands[ref.band].objects[ref.object];
            // The editors follow the first object's type, and a selection can mix types. Objects
            // without this property are skipped, so they don't count as failures.
            if (objectProperty(object, key).isValid())
                ok = setObjectProperty(object, key, value) && ok;
        }
        break;
    }
    if (!ok) {
        // Nothing was pushed, so no signal will come to do this.
        refresh(); // the editor shows the value that stays
        return;
    }
    // With no mergeId each commit stays a separate undo step. When the template differs, the push
    // emits changed() before this call returns, so rebuild() runs while the editor's signal
    // handler is still active.
    m_document->change(after, QStringLiteral("Свойство «%1»").arg(label));
}

void DesignerPanel::rebuild()
{
    const ReportTemplate &report = m_document->report();
    const ObjectRefs &sel = m_document->selectedObjects();
    // Names the set of editors needed: "o" with the type of the first object, "b" with the band
    // type, or "p" for the page. Going from one text to another keeps the shape, so the widgets
    // stay and only the title and values change.
    QString shape;
    if (!sel.isEmpty()) {
        m_subject = Subject::Objects;
        const ReportObject &first = report.bands[sel.first().band].objects[sel.first().object];
        m_properties = objectProperties(first.type);
        shape = QStringLiteral("o%1").arg(int(first.type));
        m_title->setText(sel.size() == 1
                             ? QStringLiteral("%1 %2 — %3")
                                   .arg(objectTypeTitle(first.type), first.name,
                                        bandTypeTitle(report.bands[sel.first().band].type))
                             : QStringLiteral("Выбрано объектов: %1").arg(sel.size()));
    } else if (m_document->selectedBand() >= 0) {
        m_subject = Subject::Band;
        const Band &band = report.bands[m_document->selectedBand()];
        m_properties = bandProperties(band.type);
        shape = QStringLiteral("b%1").arg(int(band.type));
        m_title->setText(QStringLiteral("Полоса «%1»").arg(bandTypeTitle(band.type)));
    } else {
        m_subject = Subject::Page;
        m_properties = pageProperties();
        shape = QStringLiteral("p");
        m_title->setText(QStringLiteral("Страница"));
    }
    if (shape == m_shape) {
        refresh();
        return;
    }
    m_shape = shape;
    // Cleared before the old form is taken out, because removing it can make the focused editor
    // lose focus and try to commit. isCurrent() then turns it away, which matters as m_subject
    // already describes the new selection.
    m_editors.clear();
    // Later, not now: the editor whose signal led here may still be on the stack.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // Has no parent until setWidget() below hands it to the scroll area. It must exist before
    // makeEditor() runs, which uses it as the parent of the editors.
    m_form = new QWidget;
    auto *form = new QFormLayout(m_form);
    form->setContentsMargins(6, 4, 6, 6);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    QString group;
    for (const PropertyInfo &info : m_properties) {
        // A header is added at each change of group, so the properties of one group must be listed
        // next to each other; a group that came back later would get a second header.
        if (info.group != group) {
            group = info.group;
            auto *header = new QLabel(group, m_form);
            header->setStyleSheet(
                QStringLiteral("font-weight: bold; color: #2a4a70; padding-top: 6px;"));
            form->addRow(header);
        }
        QWidget *editor = makeEditor(info);
        editor->setObjectName(QStringLiteral("Property_") + info.key);
        if (!info.toolTip.isEmpty())
            editor->setToolTip(info.toolTip);
        m_editors.insert(info.key, editor);
        form->addRow(info.label, editor);
    }
    // The layout has to be in place before this call, or the scroll area would not show the form.
    m_scroll->setWidget(m_form);
    refresh();
}

void DesignerPanel::refresh()
{
    // Reads each value back from the document, so an edit that was refused or undone disappears
    // from the editors.
    for (const PropertyInfo &info : m_properties) {
        if (QWidget *editor = m_editors.value(info.key))
            setEditorValue(editor, info, currentValue(info.key));
    }
}

QWidget *DesignerPanel::makeEditor(const PropertyInfo &info)
{
    // A copy for the lambdas to capture: info refers to an element of m_properties, which
    // rebuild() replaces while the editors may live on.
    const QString key = info.key;
    switch (info.kind) {
    case PropertyKind::Text: {
        auto *edit = new QLineEdit(m_form);
        edit->setMinimumWidth(60);
        // editingFinished comes on Enter and again when the focus leaves, so the comparison keeps
        // the second from applying the same text again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
            if (isCurrent(key, edit) && edit->text() != currentValue(key).toString())
                apply(key, edit->text());
        });
        return edit;
    }
    case PropertyKind::MultiLineText: {
        auto *edit = new QPlainTextEdit(m_form);
        edit->setFixedHeight(72);
        // Tab leaves the field instead of typing a tab character, and the loss of focus then
        // commits the text.
        edit->setTabChangesFocus(true);
        new TextCommitter(edit, [this, edit, key] {
            if (isCurrent(key, edit) && edit->toPlainText() != currentValue(key).toString())
                apply(key, edit->toPlainText());
        });
        return edit;
    }
    case PropertyKind::Double: {
        auto *spin = new QDoubleSpinBox(m_form);
        spin->setDecimals(2);
        spin->setRange(info.minimum, info.maximum);
        spin->setSingleStep(info.step);
        // Without this, typing 125 would commit 1, 12 and 125 as three undo steps.
        spin->setKeyboardTracking(false);
        spin->setAccelerated(true);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin, key](double value) {
            // qFuzzyCompare() is relative and of little use near zero, so both sides are shifted
            // by 1: 0 against a tiny rounding remainder becomes 1 against almost 1 and counts as
            // equal.
            if (isCurrent(key, spin) && !qFuzzyCompare(value + 1, currentValue(key).toDouble() + 1))
                apply(key, value);
        });
        return spin;
    }
    case PropertyKind::Bool: {
        auto *box = new QCheckBox(m_form);
        // toggled is also emitted when code sets the box. Only the signal blocker in
        // setEditorValue() keeps a refresh from applying the value again.
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { apply(key, on); });
        return box;
    }
    case PropertyKind::Choice: {
        auto *combo = new QComboBox(m_form);
        combo->addItems(info.choices);
        // activated comes only from the user, not from setCurrentIndex(). The index itself is the
        // stored value, so the order of info.choices must match the property's values.
        connect(combo, &QComboBox::activated, this, [this, key](int index) { apply(key, index); });
        return combo;
    }
    case PropertyKind::Color: {
        auto *button = new QToolButton(m_form);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        menu->addAction(QStringLiteral("Выбрать цвет…"), button, [this, key, button] {
            const QColor chosen
                = QColorDialog::getColor(currentValue(key).value<QColor>(), button,
                                         QStringLiteral("Цвет"), QColorDialog::DontUseNativeDialog);
            // Cancelling the dialog gives an invalid colour, and the property is then left alone.
            if (chosen.isValid())
                apply(key, chosen);
        });
        menu->addAction(QStringLiteral("Чёрный"), button,
                        [this, key] { apply(key, QColor(Qt::black)); });
        menu->addAction(QStringLiteral("Белый"), button,
                        [this, key] { apply(key, QColor(Qt::white)); });
        menu->addAction(QStringLiteral("Светло-серый"), button,
                        [this, key] { apply(key, QColor(0xe8, 0xe8, 0xe8)); });
        // Qt::transparent has alpha 0, which swatch() and colorText() show as no colour.
        menu->addAction(QStringLiteral("Нет (прозрачный)"), button,
                        [this, key] { apply(key, QColor(Qt::transparent)); });
        button->setMenu(menu);
        return button;
    }
    case PropertyKind::FontFamily: {
        auto *combo = new QFontComboBox(m_form);
        combo->setEditable(false);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        // This signal also follows setCurrentFont(), so refreshing relies on the blocker, and the
        // comparison skips a family that is already set.
        connect(combo, &QFontComboBox::currentFontChanged, this, [this, key](const QFont &font) {
            if (font.family() != currentValue(key).toString())
                apply(key, font.family());
        });
        return combo;
    }
    case PropertyKind::Format: {
        auto *combo = new QComboBox(m_form);
        // The list only offers common formats; any other can be typed.
        combo->setEditable(true);
        combo->addItems({ QString(), QStringLiteral("N0"), QStringLiteral("N2"),
                          QStringLiteral("N2G"), QStringLiteral("D:dd.MM.yyyy"),
                          QStringLiteral("D:dd MMMM yyyy") });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, key] {
            if (isCurrent(key, combo) && combo->currentText() != currentValue(key).toString())
                apply(key, combo->currentText());
        });
        // Picking from the list doesn't finish the line edit, so it needs its own commit. When the
        // focus leaves later, the handler above finds the text already stored and does nothing.
        connect(combo, &QComboBox::activated, this, [this, combo, key](int) {
            if (combo->currentText() != currentValue(key).toString())
                apply(key, combo->currentText());
        });
        return combo;
    }
    }
    // Reached only by a kind that no case handles; an empty widget keeps rebuild() from
    // dereferencing null.
    return new QWidget(m_form);
}

void DesignerPanel::setEditorValue(QWidget *editor, const PropertyInfo &info, const QVariant &value)
{
    // Without the blocker, setting a spin box, check box or font would emit its change signal and
    // lead back into apply() in the middle of a refresh.
    const QSignalBlocker blocker(editor);
    // The casts are unchecked, so each kind must name the widget class that makeEditor() creates
    // for it.
    switch (info.kind) {
    case PropertyKind::Text:
        static_cast<QLineEdit *>(editor)->setText(value.toString());
        break;
    case PropertyKind::MultiLineText: {
        auto *edit = static_cast<QPlainTextEdit *>(editor);
        // setPlainText() resets the cursor and the editor's own undo history, so text that already
        // matches is left alone.
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
        break;
    }
    case PropertyKind::Double:
        static_cast<QDoubleSpinBox *>(editor)->setValue(value.toDouble());
        break;
    case PropertyKind::Bool:
        static_cast<QCheckBox *>(editor)->setChecked(value.toBool());
        break;
    case PropertyKind::Choice:
        static_cast<QComboBox *>(editor)->setCurrentIndex(value.toInt());
        break;
    case PropertyKind::Color: {
        auto *button = static_cast<QToolButton *>(editor);
        const QColor color = value.value<QColor>();
        button->setIcon(swatch(color));
        button->setText(colorText(color));
        break;
    }
    case PropertyKind::FontFamily:
        static_cast<QFontComboBox *>(editor)->setCurrentFont(QFont(value.toString()));
        break;
    case PropertyKind::Format:
        // Sets only the text and not the index, so a format outside the list is shown as well.
        static_cast<QComboBox *>(editor)->setEditText(value.toString());
        break;
    }
}

} // namespace fr
