#pragma once
// The test double of the engine windows' dialogs: answers are queued beforehand (the next
// question is answered Discard, the next save dialog returns this path and type) and everything
// asked or told is recorded for the test to check. A question asked with nothing queued is
// answered Cancel, a file dialog with nothing queued is cancelled.
#include "engine/windows/enginedialogs.h"
#include <QQueue>
#include <QVector>

class ScriptedEngineDialogs : public fr::EngineDialogs
{
public:
    struct Told
    {
        Message kind;
        QString caption;
        QString text;
    };
    struct FileAsk
    {
        QString caption;
        QStringList filters;
        QString current;
    };

    void answerSave(SaveAnswer answer) { m_saveAnswers.enqueue(answer); }
    void answerSaveFile(const QString &path, int type = 0) { m_files.enqueue({ path, type }); }
    void answerOpenFile(const QString &path) { m_opens.enqueue(path); }

    QVector<Told> told;
    QStringList questions;
    QVector<FileAsk> fileAsks;
    // The texts told, for a quick look in a test's failure message.
    QStringList texts() const;

    void message(QWidget *parent, Message kind, const QString &caption,
                 const QString &text) override;
    SaveAnswer askToSave(QWidget *parent, const QString &caption, const QString &question) override;
    ChosenFile saveFileName(QWidget *parent, const QString &caption, const QList<FileType> &types,
                            const QString &current) override;
    QString openFileName(QWidget *parent, const QString &caption,
                         const QStringList &filters) override;

private:
    QQueue<SaveAnswer> m_saveAnswers;
    QQueue<ChosenFile> m_files;
    QQueue<QString> m_opens;
};
