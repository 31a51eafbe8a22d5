// Commands of the designer over its document. The report keeps the template its file holds:
// the edited copy is handed to it only for a preview, and the saved one is put back on closing.
#include "engine/designer/designerwindow.h"
#include "engine/designer/designerpanel.h"
#include "engine/designer/designervariables.h"
#include "engine/enginewindows.h"
#include "engine/model/engineerror.h"
#include "engine/report.h"
#include "engine/windows/commandtable.h"
#include "engine/windows/enginedialogs.h"
#include "engine/windows/engineicons.h"
#include "engine/windows/windowplace.h"
#include "engine/windows/zoomsteps.h"
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace fr {

namespace {

// Resolved through the application's style rather than a widget's, so the command lists can call
// this free function without a window at hand.
QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

QString gridStepName(double mm)
{
    return QStringLiteral("ActionGridStep%1").arg(qRound(mm * 10));
}

const double GridSteps[] = { 0.5, 1.0, 2.5, 5.0 };

} // namespace

// Builds the window in a fixed order: document, then the views that read it, then the layout, then
// the actions, then the connections. The handlers use m_position, m_status, m_delete and
// m_selectTool, so these must exist before the first refresh at the end. The report is held by
// reference and must outlive the window.
DesignerWindow::DesignerWindow(TfrReport &report, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_report(report)
    , m_saved(report.Template())
{
    setObjectName(QStringLiteral("DesignerWindow"));
    placeWithinScreen(this, QSize(1180, 820));
    // The document works on its own copy of the template, so edits do not show in the report until
    // preview() or done() assigns to it.
    m_document = new DesignerDocument(report.Template(), report.FileName(), this);

    // Created without a parent; the scroll area takes ownership of the canvas in setWidget(), and
    // the splitters do the same for the panes added to them below.
    m_canvas = new DesignerCanvas(m_document);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("DesignerScroll"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_panel = new DesignerPanel(m_document);
    m_variables = new DesignerVariables(report.ProgramVariables);

    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(m_panel);
    side->addWidget(m_variables);
    // Spare height is shared 3 to 2 between the properties and the variable list.
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_scroll);
    split->addWidget(side);
    // The side column keeps stretch 0, so widening the window gives the extra room to the canvas.
    // The starting sizes, 820 and 360, add up to the 1180 asked for above.
    split->setStretchFactor(0, 1);
    split->setSizes({ 820, 360 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("DesignerToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(18, 18));
    layout->addWidget(toolBar);
    layout->addWidget(split, 1);
    auto *statusRow = new QWidget(this);
    auto *status = new QHBoxLayout(statusRow);
    status->setContentsMargins(8, 3, 8, 3);
    m_status = new QLabel(statusRow);
    m_status->setObjectName(QStringLiteral("DesignerStatus"));
    m_position = new QLabel(statusRow);
    m_position->setMinimumWidth(260);
    m_position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(m_status, 1);
    status->addWidget(m_position);
    layout->addWidget(statusRow);

    // Must come before the connections and the first updateActions(): it sets m_delete, which
    // updateActions() dereferences without a check, and m_selectTool, which the toolFinished
    // handler uses.
    buildActions(menuBar, toolBar);

    connect(m_document, &DesignerDocument::changed, this, [this] { updateActions(); });
    connect(m_document, &DesignerDocument::selectionChanged, this, [this] { updateActions(); });
    connect(m_document, &DesignerDocument::fileNameChanged, this, [this] { updateTitle(); });
    // The stack's clean state is what isModified() reports, so the title mark follows undo and
    // redo as well as saving: undoing back to the saved step clears it again.
    connect(m_document->undoStack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // A negative band means the pointer is over no band, and the label is emptied; the check also
    // guards the index into bands below. Numbers are written the Russian way with one decimal, so
    // 12.5 shows as 12,5.
    connect(m_canvas, &DesignerCanvas::positionChanged, this, [this](QPointF mm, int band) {
        if (band < 0) {
            m_position->clear();
            return;
        }
        m_position->setText(QStringLiteral("%1: X %2 мм, Y %3 мм")
                                .arg(bandTypeTitle(m_document->report().bands[band].type))
                                .arg(QLocale(QLocale::Russian).toString(mm.x(), 'f', 1))
                                .arg(QLocale(QLocale::Russian).toString(mm.y(), 'f', 1)));
    });
    connect(m_canvas, &DesignerCanvas::editTextRequested, this,
            [this](ObjectRef ref) { editText(ref); });
    // Moves the check mark back to the selection tool. The tool actions share an exclusive group,
    // so checking this one unchecks the create tool that was in use.
    connect(m_canvas, &DesignerCanvas::toolFinished, this,
            [this] { m_selectTool->setChecked(true); });
    connect(m_variables, &DesignerVariables::insertRequested, this,
            [this](const QString &text) { insertReference(text); });
    // No signal has fired yet, so the title, the state of the delete action and the status hint
    // are set by hand once.
    updateTitle();
    updateActions();
    m_canvas->setFocus();
}

DesignerWindow::~DesignerWindow()
{
    // The undo stack signals as it is cleared; it must not reach this window's handlers after
    // the window has begun to come apart, so it goes first, while everything is whole.
    m_document->undoStack()->disconnect();
    // The canvas reports the pointer leaving it while QWidget deletes the children, when this is
    // no longer a DesignerWindow.
    m_canvas->disconnect(this);
    // The document is a child of this window and would be deleted by the base class anyway, but
    // too late. Deleting it here also takes it off the parent's list of children, so it is not
    // deleted twice.
    delete m_document;
}

// Works in three steps that must keep their order: first the commands go into the table, then the
// groups and submenus are made from them by name, and last the menu bar and toolbar are filled
// from lists of those names. A name in such a list has to match the name given in one of the
// command functions exactly.
void DesignerWindow::buildActions(QMenuBar *menuBar, QToolBar *toolBar)
{
    CommandTable table(this);
    table.add(fileCommands());
    QUndoStack *undo = m_document->undoStack();
    // Made by the stack itself, so the action is enabled just when there is something to undo and
    // its text gains the name of the change, such as the text passed to change(). The object name
    // is set before the action is adopted, because the menu and toolbar lists below refer to it by
    // that name.
    QAction *undoAction = undo->createUndoAction(this, QStringLiteral("Отменить"));
    undoAction->setShortcuts({ QKeySequence::Undo });
    undoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    undoAction->setToolTip(QStringLiteral("Отменить (Ctrl+Z)"));
    undoAction->setObjectName(QStringLiteral("ActionUndo"));
    table.adopt(undoAction);
    QAction *redoAction = undo->createRedoAction(this, QStringLiteral("Повторить"));
    // Two shortcuts are given outright, so both habits work whatever the platform's standard redo
    // key is.
    redoAction->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    redoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    redoAction->setToolTip(QStringLiteral("Повторить (Ctrl+Y)"));
    redoAction->setObjectName(QStringLiteral("ActionRedo"));
    table.adopt(redoAction);
    table.add(editCommands());
    table.add(insertCommands());
    table.add(viewCommands());

    // This list serves three times: for the exclusive group, for the insert menu and for the
    // toolbar. The order here is the order shown in both places.
    const QStringList tools = { QStringLiteral("ToolSelect"), QStringLiteral("ToolText"),
                                QStringLiteral("ToolLine"), QStringLiteral("ToolRect") };
    m_tools = new QActionGroup(this);
    for (QAction *action : table.actions(tools))
        m_tools->addAction(action);
    // Kept as a member because reject() and the toolFinished handler have to check it again when a
    // create tool is given up or done.
    m_selectTool = table.action(QStringLiteral("ToolSelect"));
    m_delete = table.action(QStringLiteral("ActionDelete"));
    QStringList steps;
    // A group of its own, so choosing a grid step unchecks the previous step without touching the
    // drawing tools.
    auto *stepGroup = new QActionGroup(this);
    for (double mm : GridSteps) {
        steps.append(gridStepName(mm));
        stepGroup->addAction(table.action(steps.last()));
    }
    QStringList bands;
    // Rebuilds the names that insertCommands() gave its band commands; both loops must run over
    // the same range. The numbers are enum values, so ReportSummary has to stay the last band
    // type, or later ones would get neither a command nor a menu entry.
    for (int t = 0; t <= int(BandType::ReportSummary); ++t)
        bands.append(QStringLiteral("ActionAddBand%1").arg(t));
    QStringList alignments;
    // Alignment runs from Left, 0, to SameHeight, 5, which gives ActionAlign0 to ActionAlign5. A
    // value inserted between them also needs a row in editCommands(), since this loop would name
    // its action too.
    for (int a = 0; a <= int(Alignment::SameHeight); ++a)
        alignments.append(QStringLiteral("ActionAlign%1").arg(a));

    // The submenus are registered before the menu bar is filled, because the edit, insert and view
    // menus list them by name like ordinary commands.
    table.addMenu(QStringLiteral("MenuAlign"), QStringLiteral("Выр&овнять"), alignments);
    QMenu *bandMenu = table.addMenu(QStringLiteral("MenuBands"), QStringLiteral("&Полоса"), bands);
    table.addMenu(QStringLiteral("MenuGridStep"), QStringLiteral("Шаг сетки"), steps);
    // Opens the same QMenu as the insert menu does, so the two cannot drift apart. With
    // InstantPopup a click anywhere on the button opens the menu, as the button has no action of
    // its own. Its object name is how the toolbar list below places it.
    auto *bandButton = new QToolButton(toolBar);
    bandButton->setObjectName(QStringLiteral("AddBandButton"));
    bandButton->setText(QStringLiteral("Полоса"));
    bandButton->setIcon(engineIcon(EngineIcon::Band));
    bandButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bandButton->setToolTip(QStringLiteral("Добавить полосу"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    table.addWidget(bandButton);

    const QString sep = Separator;
    table.fill(menuBar,
               { { QStringLiteral("&Файл"),
                   { "ActionSave", "ActionSaveAs", sep, "ActionPreview", sep, "ActionClose" } },
                 { QStringLiteral("&Правка"),
                   { "ActionUndo", "ActionRedo", sep, "ActionEditText", "ActionDelete",
                     "ActionCopy", "ActionCut", "ActionPaste", "ActionDuplicate", sep,
                     "ActionSelectAll", "MenuAlign" } },
                 { QStringLiteral("&Вставка"), tools + QStringList { sep, "MenuBands" } },
                 { QStringLiteral("В&ид"),
                   { "ActionZoomIn", "ActionZoomOut", "ActionZoom100", "ActionPageWidth", sep,
                     "ActionShowGrid", "ActionSnap", "MenuGridStep", sep, "ActionPaperView" } },
                 { QStringLiteral("&Справка"), { "ActionKeys" } } });
    // Refers to the same actions as the menus by name, so a change of enabled or checked state,
    // such as that of the delete action, shows in both places.
    table.fill(toolBar,
               QStringList { "ActionSave", "ActionPreview", sep, "ActionUndo", "ActionRedo",
                             "ActionDelete", sep }
                   + tools + QStringList { "AddBandButton", sep, "ActionZoomOut", "ActionZoomIn" });
}

// The handlers capture this, so the actions must not outlive the window. Closing goes through
// reject(), which means the menu command asks about unsaved changes just as Esc does.
QList<Command> DesignerWindow::fileCommands()
{
    return {
        { .name = "ActionSave",
          .text = QStringLiteral("&Сохранить"),
          .tip = QStringLiteral("Сохранить шаблон"),
          .keys = { QKeySequence::Save },
          .icon = standard(QStyle::SP_DialogSaveButton),
          .run = [this] { save(); } },
        { .name = "ActionSaveAs",
          .text = QStringLiteral("Сохранить &как…"),
          .tip = QStringLiteral("Сохранить шаблон в другой файл"),
          .keys = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
          .run = [this] { saveAs(); } },
        { .name = "ActionPreview",
          .text = QStringLiteral("&Просмотр"),
          .tip = QStringLiteral("Предварительный просмотр отчёта с данными программы"),
          .keys = { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_F2) },
          .icon = engineIcon(EngineIcon::Preview),
          .run = [this] { preview(); } },
        { .name = "ActionClose",
          .text = QStringLiteral("&Закрыть"),
          .tip = QStringLiteral("Закрыть дизайнер"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_W) },
          .icon = standard(QStyle::SP_DialogCloseButton),
          .run = [this] { reject(); } },
    };
}

// The fixed rows come first, then one row per alignment. Handlers read the selection when they
// run, not when the list is built, so the list is made once and needs no rebuilding as the
// selection changes.
QList<Command> DesignerWindow::editCommands()
{
    QList<Command> rows = {
        { .name = "ActionEditText",
          .text = QStringLiteral("Изменить &текст…"),
          .tip = QStringLiteral("Изменить текст выбранного объекта"),
          .keys = { QKeySequence(Qt::Key_F2) },
          .run =
              [this] {
                  // With several objects selected there is no single text to show, so the command
                  // does nothing; the same holds for a selected band or an empty selection.
                  if (m_document->selectedObjects().size() == 1)
                      editText(m_document->selectedObjects().first());
              } },
        { .name = "ActionDelete",
          .text = QStringLiteral("&Удалить"),
          .tip = QStringLiteral("Удалить выбранные объекты или полосу"),
          .keys = { QKeySequence::Delete },
          .icon = standard(QStyle::SP_TrashIcon),
          .run = [this] { deleteSelection(); } },
        { .name = "ActionCopy",
          .text = QStringLiteral("&Копировать"),
          .tip = QStringLiteral("Копировать выбранные объекты"),
          .keys = { QKeySequence::Copy },
          .run = [this] { copySelection(); } },
        { .name = "ActionCut",
          .text = QStringLiteral("&Вырезать"),
          .tip = QStringLiteral("Вырезать выбранные объекты"),
          .keys = { QKeySequence::Cut },
          .run = [this] { cutSelection(); } },
        { .name = "ActionPaste",
          .text = QStringLiteral("Вст&авить"),
          .tip = QStringLiteral("Вставить объекты в выбранную полосу"),
          .keys = { QKeySequence::Paste },
          .run = [this] { paste(); } },
        { .name = "ActionDuplicate",
          .text = QStringLiteral("&Дублировать"),
          .tip = QStringLiteral("Копия выбранных объектов рядом"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_D) },
          .run =
              [this] {
                  // Goes through the window's own clipboard, so duplicating replaces what was
                  // copied before. Copying pushes no command, which leaves the paste as the one
                  // undo step. Since the objects stay selected, the target is the band they came
                  // from, and the copies land 2 mm right and down.
                  copySelection();
                  paste();
              } },
        { .name = "ActionSelectAll",
          .text = QStringLiteral("Выделить &всё"),
          .tip = QStringLiteral("Выделить все объекты полосы или шаблона"),
          .keys = { QKeySequence::SelectAll },
          .run = [this] { selectAll(); } },
    };
    const std::pair<Alignment, QString> alignments[]
        = { { Alignment::Left, QStringLiteral("По левому краю") },
            { Alignment::Right, QStringLiteral("По правому краю") },
            { Alignment::Top, QStringLiteral("По верхнему краю") },
            { Alignment::Bottom, QStringLiteral("По нижнему краю") },
            { Alignment::SameWidth, QStringLiteral("Одинаковая ширина") },
            { Alignment::SameHeight, QStringLiteral("Одинаковая высота") } };
    // The enum value makes the action's name, which buildActions() rebuilds with the same formula.
    // Both loop variables are captured by value, because the handler runs long after this array is
    // gone.
    for (const auto &[alignment, text] : alignments) {
        rows.append(
            { .name = QStringLiteral("ActionAlign%1").arg(int(alignment)),
              .text = text,
              .tip = text + QStringLiteral(": по первому выбранному объекту"),
              .run = [this, alignment, text] {
                  // The first selected object is the one the others follow, so the order of the
                  // selection decides the result. The lower-cased title goes into the undo text.
                  m_document->change(
                      alignObjects(m_document->report(), m_document->selectedObjects(), alignment),
                      QStringLiteral("Выравнивание: %1").arg(text.toLower()));
              } });
    }
    return rows;
}

QList<Command> DesignerWindow::insertCommands()
{
    // One row per drawing tool, with its name, texts, canvas tool and icon together. The names
    // must match the list of tools in buildActions().
    const struct
    {
        const char *name;
        QString text, tip;
        DesignerCanvas::Tool tool;
        EngineIcon icon;
    } tools[] = {
        { "ToolSelect", QStringLiteral("Выбор"), QStringLiteral("Выбор и перемещение объектов"),
          DesignerCanvas::Tool::Select, EngineIcon::Select },
        { "ToolText", QStringLiteral("Текст"),
          QStringLiteral("Новый текст: щёлкните или обведите место в полосе"),
          DesignerCanvas::Tool::Text, EngineIcon::Text },
        { "ToolLine", QStringLiteral("Линия"),
          QStringLiteral("Новая линия: проведите мышью в полосе"), DesignerCanvas::Tool::Line,
          EngineIcon::Line },
        { "ToolRect", QStringLiteral("Прямоугольник"),
          QStringLiteral("Новый прямоугольник: обведите место в полосе"),
          DesignerCanvas::Tool::Rect, EngineIcon::Rect },
    };
    QList<Command> rows;
    for (const auto &info : tools) {
        // Copied out of the row so that the handler holds the value itself; the array is local and
        // gone by the time the action runs.
        const DesignerCanvas::Tool tool = info.tool;
        rows.append({ .name = QLatin1String(info.name),
                      .text = info.text,
                      .tip = info.tip,
                      .icon = engineIcon(info.icon),
                      .run =
                          [this, tool] {
                              // The focus moves to the canvas so that the keys pressed next, such
                              // as the arrows, reach it rather than the widget that had the focus
                              // before.
                              m_canvas->setTool(tool);
                              m_canvas->setFocus();
                          },
                      .checkable = true,
                      .checked = tool == DesignerCanvas::Tool::Select });
    }
    // These commands have no checked state: each adds a band at once instead of switching the
    // canvas to a mode. The type is captured by value, one per action.
    for (int t = 0; t <= int(BandType::ReportSummary); ++t) {
        const BandType type = BandType(t);
        rows.append({ .name = QStringLiteral("ActionAddBand%1").arg(t),
                      .text = bandTypeTitle(type),
                      .run = [this, type] { addBand(type); } });
    }
    return rows;
}

// Everything here changes how the canvas shows or handles the template, not the template itself,
// so none of it goes through change() or can be undone.
QList<Command> DesignerWindow::viewCommands()
{
    QList<Command> rows = {
        { .name = "ActionZoomIn",
          .text = QStringLiteral("Крупнее"),
          .tip = QStringLiteral("Увеличить масштаб"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) },
          .icon = engineIcon(EngineIcon::ZoomIn),
          .run = [this] { m_canvas->setZoom(steppedZoom(m_canvas->zoom(), 1)); } },
        { .name = "ActionZoomOut",
          .text = QStringLiteral("Мельче"),
          .tip = QStringLiteral("Уменьшить масштаб"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_Minus) },
          .icon = engineIcon(EngineIcon::ZoomOut),
          .run = [this] { m_canvas->setZoom(steppedZoom(m_canvas->zoom(), -1)); } },
        { .name = "ActionZoom100",
          .text = QStringLiteral("Масштаб 100 %"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_0) },
          .run = [this] { m_canvas->setZoom(1); } },
        { .name = "ActionPageWidth",
          .text = QStringLiteral("По ширине"),
          .tip = QStringLiteral("Лист во всю ширину окна"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_2) },
          .icon = engineIcon(EngineIcon::PageWidth),
          .run = [this] { fitWidth(); } },
        { .name = "ActionShowGrid",
          .text = QStringLiteral("Показывать сетку"),
          .checkable = true,
          .checked = true,
          .toggled = [this](bool on) { m_canvas->setShowGrid(on); } },
        { .name = "ActionPaperView",
          .text = QStringLiteral("Как на бумаге"),
          .tip = QStringLiteral("Только лист и объекты, без полос, сетки и выделения"),
          .checkable = true,
          .toggled = [this](bool on) { m_canvas->setPaperView(on); } },
        { .name = "ActionSnap",
          .text = QStringLiteral("Привязка к сетке"),
          .tip = QStringLiteral("Объекты встают на узлы сетки"),
          .checkable = true,
          .checked = true,
          .toggled = [this](bool on) { m_canvas->setSnap(on); } },
        { .name = "ActionKeys",
          .text = QStringLiteral("Клавиши дизайнера"),
          .keys = { QKeySequence::HelpContents },
          .icon = standard(QStyle::SP_DialogHelpButton),
          .run = [this] { showKeys(); } },
    };
    // The name comes from the same function buildActions() uses to find the action. The label is
    // formatted for Russian, so 0.5 reads 0,5. Comparing with 1.0 by equality is sound here, as
    // the array holds that very constant and nothing is computed.
    for (double mm : GridSteps) {
        rows.append({ .name = gridStepName(mm),
                      .text = QStringLiteral("%1 мм").arg(QLocale(QLocale::Russian).toString(mm)),
                      .run = [this, mm] { m_canvas->setGrid(mm); },
                      .checkable = true,
                      .checked = mm == 1.0 });
    }
    return rows;
}

// The table is written by hand and is not derived from the commands, so a shortcut changed in one
// of the command lists or in the canvas must be changed here as well.
void DesignerWindow::showKeys()
{
    m_report.dialogs().message(
        this, EngineDialogs::Message::Information, QStringLiteral("Клавиши дизайнера"),
        QStringLiteral(
            "<table cellspacing=3>"
            "<tr><td><b>Щелчок, Ctrl+щелчок</b></td><td>выбрать объект, добавить к "
            "выбору</td></tr>"
            "<tr><td><b>Рамка мышью</b></td><td>выбрать несколько объектов</td></tr>"
            "<tr><td><b>Стрелки</b></td><td>сдвинуть на шаг сетки</td></tr>"
            "<tr><td><b>Ctrl+стрелки</b></td><td>сдвинуть на 0,1 мм</td></tr>"
            "<tr><td><b>Shift+стрелки</b></td><td>изменить размер (у полосы — высоту)</td></tr>"
            "<tr><td><b>Нижний край полосы</b></td><td>тянуть мышью — высота полосы</td></tr>"
            "<tr><td><b>Enter, F2, двойной щелчок</b></td><td>изменить текст</td></tr>"
            "<tr><td><b>Delete</b></td><td>удалить выбранное</td></tr>"
            "<tr><td><b>Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D</b></td><td>копировать, вырезать, "
            "вставить, дублировать</td></tr>"
            "<tr><td><b>Перетаскивание из списка</b></td><td>переменная в текст или новым "
            "текстом</td></tr>"
            "<tr><td><b>Ctrl+Z, Ctrl+Y</b></td><td>отменить, повторить</td></tr>"
            "<tr><td><b>Ctrl+S, Ctrl+Shift+S</b></td><td>сохранить, сохранить как</td></tr>"
            "<tr><td><b>F5</b></td><td>просмотр отчёта с данными</td></tr>"
            "<tr><td><b>Ctrl++, Ctrl+−, Ctrl+0</b></td><td>масштаб</td></tr>"
            "<tr><td><b>Esc</b></td><td>снять выбор; ещё раз — закрыть</td></tr>"
            "</table>"));
}

void DesignerWindow::fitWidth()
{
    // Room for a vertical scroll bar is set aside beforehand: fitting the width may make the page
    // taller than the viewport, and the bar that then appears would narrow it and cut the page
    // off. With a viewport 820 pixels wide and a bar of 16, the page is fitted to 804.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_canvas->setZoom(m_canvas->fitWidthZoom(m_scroll->viewport()->width() - bar));
}

// The fit waits for the first showing, because the viewport has no reliable width while the window
// is being constructed. The flag limits it to that one time; otherwise showing the window again,
// after it was minimised for example, would throw away the zoom the user has chosen.
void DesignerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        fitWidth();
    }
}

void DesignerWindow::updateTitle()
{
    // Just the file name without its folder, or a placeholder for a template that has not been
    // given a file.
    const QString name = m_document->fileName().isEmpty()
        ? QStringLiteral("без имени")
        : QFileInfo(m_document->fileName()).fileName();
    // Qt replaces [*] with the modified mark when setWindowModified(true) is in force and drops it
    // otherwise. Without the placeholder the second call would have nothing to show in the title.
    setWindowTitle(QStringLiteral("Дизайнер отчёта — %1[*]").arg(name));
    setWindowModified(m_document->isModified());
}

// Runs after each change of the template or the selection. Objects take precedence over a band
// here, in the same order as in deleteSelection(), so the hint and the delete command speak of the
// same thing.
void DesignerWindow::updateActions()
{
    m_delete->setEnabled(!m_document->selectedObjects().isEmpty()
                         || m_document->selectedBand() >= 0);
    const ObjectRefs &sel = m_document->selectedObjects();
    if (!sel.isEmpty())
        m_status->setText(
            sel.size() == 1 ? QStringLiteral("Стрелки двигают объект, Shift+стрелки меняют размер")
                            : QStringLiteral("Выбрано объектов: %1").arg(sel.size()));
    else if (m_document->selectedBand() >= 0)
        m_status->setText(
            QStringLiteral("Полоса выбрана: Shift+↑/↓ меняют высоту, Delete удаляет"));
    else
        m_status->setText(QStringLiteral("Щёлкните объект, чтобы выбрать его; свойства — справа"));
}

// Chooses the band that new or pasted objects go to: that of the first selected object, else the
// selected band, else the topmost one. If the selection starts with an object in band 2 and also
// holds one in band 4, the answer is 2. The result is -1 when the template has no bands, and
// callers must rule that out before using it as an index.
int DesignerWindow::targetBand() const
{
    if (!m_document->selectedObjects().isEmpty())
        return m_document->selectedObjects().first().band;
    if (m_document->selectedBand() >= 0)
        return m_document->selectedBand();
    return m_document->report().bands.isEmpty() ? -1 : 0;
}

void DesignerWindow::addObject(ObjectType type)
{
    const int band = targetBand();
    if (band < 0) {
        showFailure(QStringLiteral("Сначала добавьте полосу: объекты лежат в полосах."));
        return;
    }
    const ReportTemplate &report = m_document->report();
    // Millimetres from the band's origin. A line gets height 0, which makes it horizontal and 40
    // mm long; the other types start as a box of 40 by 5.
    QRectF rect = type == ObjectType::Line ? QRectF(0, 0, 40, 0) : QRectF(0, 0, 40, 5);
    ReportObject object = makeObject(report, type, rect);
    if (type == ObjectType::Text)
        object.text = QStringLiteral("Текст");
    // A full copy of the state, so the new template and the new selection travel in one command
    // and undo brings back both.
    DesignerState after = m_document->state();
    after.report = fr::addObject(report, band, object);
    after.objects = { { band, int(report.bands[band].objects.size()) } };
    after.band = -1;
    m_document->change(after, QStringLiteral("Новый объект: %1").arg(object.name));
}

void DesignerWindow::addBand(BandType type)
{
    Band band;
    band.type = type;
    band.name = uniqueBandName(m_document->report(), type);
    // Millimetres; a data band starts at half the height of the others.
    band.height = type == BandType::MasterData ? 6 : 12;
    // A data band is given a dataset name from the start; the other types keep the default of
    // Band.
    if (type == BandType::MasterData)
        band.dataset = QStringLiteral("UserDataset");
    int at = -1;
    DesignerState after = m_document->state();
    // The fr:: prefix is needed because the member function of the same name hides the free one.
    // The free function picks the place that keeps bands in print order and reports it through at,
    // which then becomes the selection. Selected objects are dropped, since their band indexes may
    // have shifted.
    after.report = fr::addBand(m_document->report(), band, &at);
    after.objects.clear();
    after.band = at;
    m_document->change(after, QStringLiteral("Новая полоса: %1").arg(bandTypeTitle(type)));
}

void DesignerWindow::deleteSelection()
{
    // Works on a copy and clears the selection in it, because the old indexes would point at other
    // objects, or past the end, once the template has shrunk. With nothing selected neither branch
    // runs and no command is pushed.
    DesignerState after = m_document->state();
    if (!after.objects.isEmpty()) {
        after.report = deleteObjects(after.report, after.objects);
        after.objects.clear();
        after.band = -1;
        m_document->change(after, QStringLiteral("Удаление объектов"));
    } else if (after.band >= 0) {
        // The title has to be read before the band is removed; afterwards the same index would
        // name the band below it or none at all.
        const QString title = bandTypeTitle(after.report.bands[after.band].type);
        after.report = deleteBand(after.report, after.band);
        after.band = -1;
        m_document->change(after, QStringLiteral("Удаление полосы: %1").arg(title));
    }
}

void DesignerWindow::copySelection()
{
    const ObjectRefs &sel = m_document->selectedObjects();
    // Leaves the earlier contents in place, so copying with nothing selected does not empty the
    // clipboard.
    if (sel.isEmpty())
        return;
    m_clipboard.clear();
    // Stores copies of the objects rather than references to them, so they can still be pasted
    // after the originals have been changed or deleted. The clipboard is a member of this window
    // and not the system's.
    for (const ObjectRef &ref : sel)
        m_clipboard.append(m_document->report().bands[ref.band].objects[ref.object]);
    // Objects picked from several bands are remembered under the band of the first, and paste()
    // puts them all into one band.
    m_clipboardBand = sel.first().band;
}

void DesignerWindow::cutSelection()
{
    // This check matters: without it, cutting with just a band selected would copy nothing and
    // then delete the band, as deleteSelection() falls back to it.
    if (m_document->selectedObjects().isEmpty())
        return;
    copySelection();
    deleteSelection();
}

// Puts copies of the clipboard's objects into one band and selects them, as one undo step. The
// clipboard itself is left as it was, so the same objects can be pasted again.
void DesignerWindow::paste()
{
    const ReportTemplate &report = m_document->report();
    if (m_clipboard.isEmpty() || report.bands.isEmpty())
        return;
    int band = targetBand();
    // With nothing selected, targetBand() would answer 0, so the band the objects were copied from
    // is preferred. It is remembered as an index, and bands may have been deleted since, hence the
    // range check; when it fails, the topmost band is used.
    if (m_document->selectedObjects().isEmpty() && m_document->selectedBand() < 0
        && m_clipboardBand >= 0 && m_clipboardBand < report.bands.size())
        band = m_clipboardBand;
    // Pasted where they came from, the copies are set off a little so they can be seen.
    const double offset = band == m_clipboardBand ? 2 : 0;
    DesignerState after = m_document->state();
    after.objects.clear();
    after.band = -1;
    for (ReportObject object : m_clipboard) {
        // The name is sought in after.report, which already holds the copies pasted so far.
        // Searching the unchanged document instead could give two objects of one paste the same
        // name.
        object.name = uniqueObjectName(after.report, object.type);
        object.rect.translate(offset, offset);
        // The count before the append is the index the copy is about to get: in a band with 3
        // objects the first copy becomes number 3 and the next number 4. Swapping this line with
        // the next would make each reference one too high.
        after.objects.append({ band, int(after.report.bands[band].objects.size()) });
        after.report.bands[band].objects.append(object);
    }
    m_document->change(after, QStringLiteral("Вставка объектов"));
}

void DesignerWindow::selectAll()
{
    const ReportTemplate &report = m_document->report();
    ObjectRefs all;
    // A selected band limits the result to its own objects. Otherwise this is -1 and the objects
    // of all bands are collected, band by band from the top.
    const int only = m_document->selectedBand();
    for (int b = 0; b < report.bands.size(); ++b) {
        if (only >= 0 && b != only)
            continue;
        for (int o = 0; o < report.bands[b].objects.size(); ++o)
            all.append({ b, o });
    }
    m_document->select(all);
}

// Tries three places in turn: the panel's text editor at its cursor, the end of the one selected
// text, and a new text object in the target band. The argument is inserted as it comes, so it must
// already carry its brackets.
void DesignerWindow::insertReference(const QString &text)
{
    const ObjectRefs &sel = m_document->selectedObjects();
    const ReportTemplate &report = m_document->report();
    if (sel.size() == 1
        && report.bands[sel.first().band].objects[sel.first().object].type == ObjectType::Text) {
        // Into the text being edited in the panel, at its cursor, when it has the focus.
        if (auto *edit = qobject_cast<QPlainTextEdit *>(m_panel->editor(QStringLiteral("text")));
            edit && edit->hasFocus()) {
            // The text goes into the editor widget, and no command is pushed from here. Pushing
            // one as well would insert the reference twice.
            edit->insertPlainText(text);
            return;
        }
        ReportTemplate after = report;
        // The editor is not in use, so there is no cursor to go by and the reference is added at
        // the end. With no merge id given, each insertion is an undo step of its own.
        after.bands[sel.first().band].objects[sel.first().object].text += text;
        m_document->change(after, QStringLiteral("Вставка %1").arg(text));
        return;
    }
    const int band = targetBand();
    if (band < 0) {
        // Written to the status line instead of a message box; the hint stays until
        // updateActions() next sets the label.
        m_status->setText(QStringLiteral("Выберите текст или полосу, куда вставить %1").arg(text));
        return;
    }
    ReportObject object = makeObject(report, ObjectType::Text, QRectF(0, 0, 40, 5));
    object.text = text;
    DesignerState after = m_document->state();
    after.report = fr::addObject(report, band, object);
    // The new object's index is the band's object count before the insertion, read from the
    // unchanged template. This relies on fr::addObject() appending to the end of the list.
    after.objects = { { band, int(report.bands[band].objects.size()) } };
    after.band = -1;
    m_document->change(after, QStringLiteral("Вставка %1").arg(text));
}

void DesignerWindow::editText(ObjectRef ref)
{
    const ReportTemplate &report = m_document->report();
    // The reference may come from a signal of the canvas, so it is checked before it is used as an
    // index. A default ObjectRef, with both parts -1, names no object.
    if (!isValid(report, ref))
        return;
    bool ok = false;
    const QString now = report.bands[ref.band].objects[ref.object].text;
    const QString text = QInputDialog::getMultiLineText(
        this, QStringLiteral("Текст объекта"),
        QStringLiteral("Текст; переменные — в квадратных скобках, например [PAGE#]:"), now, &ok);
    // Cancelling and confirming the same text both end here, so neither leaves an undo step
    // behind.
    if (!ok || text == now)
        return;
    ReportTemplate after = report;
    after.bands[ref.band].objects[ref.object].text = text;
    m_document->change(after, QStringLiteral("Изменение текста"));
}

void DesignerWindow::showFailure(const QString &text)
{
    m_report.dialogs().message(this, EngineDialogs::Message::Failure,
                               QStringLiteral("Дизайнер отчёта"), text);
}

// Returns true only when the template has reached its file. confirmClose() relies on this: a
// cancelled file dialog or a failed write gives false and keeps the window open with the edits in
// it.
bool DesignerWindow::save()
{
    if (m_document->fileName().isEmpty())
        return saveAs();
    try {
        m_document->save();
    } catch (const EngineError &error) {
        showFailure(error.text());
        return false;
    }
    // Taken after the write has succeeded, because this copy is what done() leaves in the report.
    // Setting it earlier would let a failed save pass for a saved template.
    m_saved = m_document->report();
    return true;
}

bool DesignerWindow::saveAs()
{
    const QString path = m_report.dialogs()
                             .saveFileName(this, QStringLiteral("Сохранить шаблон как"),
                                           { { QStringLiteral("Шаблоны отчётов (*.frf)"),
                                               QStringLiteral("frf") } },
                                           m_document->fileName())
                             .path;
    // An empty path means the dialog was cancelled; nothing is written and the file name stays as
    // it was.
    if (path.isEmpty())
        return false;
    try {
        m_document->saveAs(path);
    } catch (const EngineError &error) {
        showFailure(error.text());
        return false;
    }
    m_saved = m_document->report();
    return true;
}

void DesignerWindow::preview()
{
    // The report prepares whatever its Template() holds, so the unsaved edits must be put there
    // first. Neither m_saved nor the undo stack is touched: a preview does not count as saving,
    // and done() later replaces this copy.
    m_report.Template() = m_document->report();
    try {
        // The preview opens only if preparing succeeds. A false result ends quietly, while an
        // EngineError is shown to the user.
        if (m_report.PrepareReport())
            showPreviewWindow(m_report, this);
    } catch (const EngineError &error) {
        showFailure(error.text());
    }
    m_canvas->setFocus();
}

// Tells whether the window may close. An unmodified document passes without a question; after one,
// discarding allows it, cancelling refuses it, and saving allows it only if the save went through.
bool DesignerWindow::confirmClose()
{
    if (!m_document->isModified())
        return true;
    const QString name = m_document->fileName().isEmpty()
        ? QStringLiteral("без имени")
        : QFileInfo(m_document->fileName()).fileName();
    switch (m_report.dialogs().askToSave(
        this, QStringLiteral("Дизайнер отчёта"),
        QStringLiteral("Шаблон «%1» изменён. Сохранить изменения?").arg(name))) {
    case EngineDialogs::SaveAnswer::Save:
        return save();
    case EngineDialogs::SaveAnswer::Discard:
        return true;
    case EngineDialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

// QDialog brings both Esc and the window's close box here, and the close command calls it too, so
// the question about unsaved changes is asked in one place. When it is refused, done() is not
// called and the window stays open.
void DesignerWindow::reject()
{
    // Esc first gives up a create tool or the selection, as the canvas does; then it closes.
    if (m_canvas->tool() != DesignerCanvas::Tool::Select) {
        m_canvas->setTool(DesignerCanvas::Tool::Select);
        m_selectTool->setChecked(true);
        return;
    }
    if (confirmClose())
        done(QDialog::Rejected);
}

void DesignerWindow::done(int result)
{
    // Must happen before the base call ends the dialog, so that the code waiting on exec() finds
    // the right template. If template A was opened, edited to B, previewed and discarded, the
    // report gets A back; had B been saved, m_saved would be B and the report would keep it.
    m_report.Template() = m_saved;
    QDialog::done(result);
}

// Blocks until the designer is closed. By the time it returns, done() has settled which template
// the report holds and the window has been destroyed, so no handler can still refer to the report.
void showDesignerWindow(TfrReport &report, QWidget *parent)
{
    DesignerWindow window(report, parent);
    window.exec();
}

} // namespace fr
