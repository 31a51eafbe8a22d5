// With no dialogs of its own given, the engine's messages reach the user as Qt's warning box
// captioned with the engine's name; every other test gives the scripted ones, so this one shows
// the box itself.
#include "engine/report.h"
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(EngineMessage, WithoutAHookTheUserSeesAWarningBox)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("шаблон.frf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\">\n"
               " <band type=\"Шапка\" name=\"a\" height=\"10\"/>\n"
               " <band type=\"ReportTitle\" name=\"b\" height=\"20\"/>\n</report>\n");
    file.close();

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int boxes = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->close();
        }
    });
    timer.start(10);
    // Nothing came: close whatever the command opened so that the test ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(5000);
    TfrReport report;
    report.LoadFromFile(path);
    timer.stop();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "Генератор отчётов");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(text.startsWith("Шаблон отчёта прочитан с ошибками")) << text.toStdString();
    EXPECT_TRUE(text.contains("Шапка")) << text.toStdString();
    ASSERT_EQ(report.Template().bands.size(), 1) << "what could be read is loaded";
}
