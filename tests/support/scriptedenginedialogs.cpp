// Each call -> one record; the answer -> the next queued one, or the cautious one.
#include "support/scriptedenginedialogs.h"

QStringList ScriptedEngineDialogs::texts() const
{
    QStringList out;
    for (const Told &t : told)
        out << t.text;
    return out;
}

// Nothing is shown and the parent widget is ignored; texts() later returns these records in the
// order they came.
void ScriptedEngineDialogs::message(QWidget *, Message kind, const QString &caption,
                                    const QString &text)
{
    told.append({ kind, caption, text });
}

fr::EngineDialogs::SaveAnswer ScriptedEngineDialogs::askToSave(QWidget *, const QString &,
                                                               const QString &question)
{
    // Only the question is recorded. With no answer queued the result is Cancel, so a test must
    // queue any other choice beforehand.
    questions.append(question);
    return m_saveAnswers.isEmpty() ? SaveAnswer::Cancel : m_saveAnswers.dequeue();
}

fr::EngineDialogs::ChosenFile ScriptedEngineDialogs::saveFileName(QWidget *, const QString &caption,
                                                                  const QList<FileType> &types,
                                                                  const QString &current)
{
    QStringList filters;
    for (const FileType &type : types)
        filters << type.filter;
    // Logged before the answer is taken, so a request that gets the default ChosenFile is recorded
    // as well.
    fileAsks.append({ caption, filters, current });
    return m_files.isEmpty() ? ChosenFile() : m_files.dequeue();
}

QString ScriptedEngineDialogs::openFileName(QWidget *, const QString &caption,
                                            const QStringList &filters)
{
    // Open and save requests share this log in call order, with the third field empty here, but
    // their answers come from separate queues.
    fileAsks.append({ caption, filters, {} });
    return m_opens.isEmpty() ? QString() : m_opens.dequeue();
}
