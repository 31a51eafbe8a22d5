// Fixed layout in pixels; the memo shows the CR LF separated lines the delete command gives it.
#include "dialogs/tdelform.h"
#include <QPlainTextEdit>
#include <QPushButton>

TDelForm::TDelForm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("DelForm"));
    setWindowTitle(QStringLiteral("Удалить строку"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setFixedSize(306, 113);
    move(217, 210);

    MemoCurData = new QPlainTextEdit(this);
    MemoCurData->setObjectName(QStringLiteral("MemoCurData"));
    MemoCurData->setGeometry(8, 8, 289, 65);
    MemoCurData->setEnabled(false);
    MemoCurData->setPlainText(
        QStringLiteral("Номер филиала\nФамилия Имя Отчество\nНомер счета\nСумма"));
    QPalette pal = MemoCurData->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Window));
    MemoCurData->setPalette(pal);

    BitBtnDel = new QPushButton(QStringLiteral("Удалить"), this);
    BitBtnDel->setObjectName(QStringLiteral("BitBtnDel"));
    BitBtnDel->setGeometry(8, 80, 137, 25);
    connect(BitBtnDel, &QPushButton::clicked, this, &TDelForm::BitBtnDelClick);

    BitBtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setGeometry(160, 80, 137, 25);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TDelForm::BitBtnCancelClick);
}

void TDelForm::BitBtnDelClick()
{
    done(ResultOk);
}

void TDelForm::BitBtnCancelClick()
{
    done(ResultCancel);
}

void TDelForm::setMemoText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    MemoCurData->setPlainText(shown);
}

void TDelForm::reject()
{
    done(ResultCancel);
}
