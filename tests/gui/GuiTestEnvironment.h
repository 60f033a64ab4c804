#pragma once

#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/WBQApp.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace wbq::test {

// The program's folder in a temporary directory (skin, theme and help copied
// from the build), its own settings, a scripted prompter, recorded URLs and
// file dialogs answered from a queue.
class GuiTestEnvironment : public ::testing::Test {
protected:
    GuiTestEnvironment();
    ~GuiTestEnvironment() override;

    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray readBytes(const QString& file) const;
    // A data file with client "Familie" and password "Geheim" (or as given).
    QString dataFile(const QString& name, const QString& password = QStringLiteral("Geheim"));
    void agreeBeforehand();
    // Starts the program with these arguments; false when it ended.
    bool start(const QStringList& arguments = {});

    // Runs 'action' on the next modal dialog of type T once it is shown.
    template <typename T> void whenShown(std::function<void(T*)> action) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(dlg);
            }
        });
        timer->start();
    }

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 30))};
    std::unique_ptr<AppCore> core;
    ScriptedPrompter prompter;
    QList<QUrl> openedUrls;
    bool urlOpens = true;
    QStringList fileAnswers;
    int fileDialogs = 0;
    std::unique_ptr<gui::GuiContext> context;
    std::unique_ptr<gui::CWBQApp> app;
};

} // namespace wbq::test
