#pragma once
// What the engine's windows ask the user and tell him, in one place: the preview and the designer
// get it from their TfrReport, so the program may answer them its own way and tests answer them
// from a script. QtEngineDialogs is the real one.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace fr {

class EngineDialogs
{
public:
    virtual ~EngineDialogs() = default;

    // A box with one OK button: help texts, the engine's own warnings (a template read with
    // errors), a command that failed. Rich text shows as such.
    enum class Message { Information, Warning, Failure };
    virtual void message(QWidget *parent, Message kind, const QString &caption, const QString &text)
        = 0;

    // Changes not saved: save them, drop them, or stay.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askToSave(QWidget *parent, const QString &caption, const QString &question)
        = 0;

    struct FileType
    {
        QString filter; // "Документ PDF (*.pdf)"
        QString suffix; // added to a name typed without one while this type is chosen
    };
    struct ChosenFile
    {
        QString path; // empty: cancelled
        int type = 0; // index into the types offered
    };
    // current: the name proposed, empty for none.
    virtual ChosenFile saveFileName(QWidget *parent, const QString &caption,
                                    const QList<FileType> &types, const QString &current)
        = 0;
    // An existing file; empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption,
                                 const QStringList &filters)
        = 0;
};

} // namespace fr
