// Fixed layout in pixels; the memo shows the CR LF separated lines the delete command gives it.
#include "dialogs/tdelform.h"
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor &c)
{
    auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A grey between ground and text, as near the ground as a contrast of 5:1 (above the 4.5:1 that
// reading asks) allows: still seen as disabled, never hard to read, on any palette.
QColor readableOn(const QColor &ground, const QColor &text)
{
    for (int step = 1; step < 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed
            = QColor::fromRgbF(ground.redF() + (text.redF() - ground.redF()) * t,
                               ground.greenF() + (text.greenF() - ground.greenF()) * t,
                               ground.blueF() + (text.blueF() - ground.blueF()) * t);
        if (contrast(mixed, ground) >= 5.0)
            return mixed;
    }
    return text;
}

} // namespace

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
    const QColor ground = pal.color(QPalette::Active, QPalette::Window);
    pal.setColor(QPalette::Base, ground);
    pal.setColor(QPalette::Disabled, QPalette::Base, ground);
    // The row about to be deleted is the one thing to read here: the memo stays disabled, but
    // its text is not the style's faint disabled grey.
    pal.setColor(QPalette::Disabled, QPalette::Text,
                 readableOn(ground, pal.color(QPalette::Active, QPalette::WindowText)));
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

void TDelForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
