#pragma once
// The test double of Dialogs: answers are queued beforehand (the next box returns Yes, the next
// save dialog returns this path) and everything asked is recorded for the test to check. A box
// asked with nothing queued answers its first button; a file dialog with nothing queued cancels.
#include "platform/widgets/dialogs.h"
#include <QQueue>
#include <QStringList>
#include <QVector>
#include <optional>

class TFileDialog;

class ScriptedDialogs : public Dialogs
{
public:
    struct Box
    {
        QString text;
        QString caption;
        unsigned flags;
    };
    // What a file dialog held when it was shown.
    struct FileAsk
    {
        QString fileName;
        QString initialDir;
        QString filter;
        int filterIndex;
        unsigned options;
        QString defaultExt;
    };

    void answerBox(int result) { m_boxAnswers.enqueue(result); }
    void answerSave(const QString &path) { m_saveAnswers.enqueue(path); }
    void cancelSave() { m_saveAnswers.enqueue(std::nullopt); }
    void answerOpen(const QString &path) { m_openAnswers.enqueue(path); }
    void cancelOpen() { m_openAnswers.enqueue(std::nullopt); }

    QVector<Box> boxes;
    QStringList messages;
    QStringList errors;
    QVector<FileAsk> saves;
    QVector<FileAsk> opens;
    void clear();

    int messageBox(const QString &text, const QString &caption, unsigned flags) override;
    void showMessage(const QString &text) override;
    void errorBox(const QString &text) override;
    bool executeSave(TSaveDialog &dialog) override;
    bool executeOpen(TOpenDialog &dialog) override;

private:
    bool answerFile(TFileDialog &dialog, QQueue<std::optional<QString>> &answers,
                    QVector<FileAsk> &log);
    QQueue<int> m_boxAnswers;
    QQueue<std::optional<QString>> m_saveAnswers;
    QQueue<std::optional<QString>> m_openAnswers;
};
