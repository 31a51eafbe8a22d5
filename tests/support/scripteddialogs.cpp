// Records each request, then pops the queued answer.
#include "support/scripteddialogs.h"
#include "platform/widgets/topendialog.h"
#include "platform/widgets/tsavedialog.h"

// Empties the records only; answers still queued stay and will serve later dialogs.
void ScriptedDialogs::clear()
{
    boxes.clear();
    messages.clear();
    errors.clear();
    saves.clear();
    opens.clear();
}

int ScriptedDialogs::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    boxes.append({ text, caption, flags });
    if (!m_boxAnswers.isEmpty())
        return m_boxAnswers.dequeue();
    // The mask drops icon and default-button bits, so a Yes/No box with an icon still gets IDYES.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

void ScriptedDialogs::showMessage(const QString &text)
{
    messages.append(text);
}

void ScriptedDialogs::errorBox(const QString &text)
{
    errors.append(text);
}

bool ScriptedDialogs::answerFile(TFileDialog &dialog, QQueue<std::optional<QString>> &answers,
                                 QVector<FileAsk> &log)
{
    // Logged before the answer overwrites FileName, so the record shows what the dialog proposed.
    log.append({ dialog.FileName, dialog.InitialDir, dialog.Filter, dialog.FilterIndex,
                 dialog.Options, dialog.effectiveDefaultExt() });
    if (answers.isEmpty())
        return false;
    // A queued nullopt uses up one entry and cancels, leaving FileName untouched, so a test can
    // cancel the first dialog and answer the second.
    const std::optional<QString> answer = answers.dequeue();
    if (!answer)
        return false;
    dialog.FileName = *answer;
    return true;
}

bool ScriptedDialogs::executeSave(TSaveDialog &dialog)
{
    return answerFile(dialog, m_saveAnswers, saves);
}

bool ScriptedDialogs::executeOpen(TOpenDialog &dialog)
{
    return answerFile(dialog, m_openAnswers, opens);
}
