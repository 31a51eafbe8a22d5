#pragma once
// The engine's dialogs as Qt's message boxes and Qt's own file dialog (the classic look, the same
// everywhere).
#include "engine/windows/enginedialogs.h"

namespace fr {

class QtEngineDialogs : public EngineDialogs
{
public:
    void message(QWidget *parent, Message kind, const QString &caption,
                 const QString &text) override;
    SaveAnswer askToSave(QWidget *parent, const QString &caption, const QString &question) override;
    ChosenFile saveFileName(QWidget *parent, const QString &caption, const QList<FileType> &types,
                            const QString &current) override;
    QString openFileName(QWidget *parent, const QString &caption,
                         const QStringList &filters) override;
};

// The one the engine's windows use unless their report is given another.
EngineDialogs &qtEngineDialogs();

} // namespace fr
