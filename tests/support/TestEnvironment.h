#pragma once

#include "QtPrinters.h"
#include "ScriptedHooks.h"
#include "ScriptedPrompter.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "data/Database.h"
#include "data/WBQDoc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wbq::test {

// A fresh folder, a clock standing at 15 May 2024 10:30, the program's core
// with default options (settings in the folder), a scripted prompter and hooks.
class TestEnvironment : public ::testing::Test {
protected:
    TestEnvironment();

    QString path(const QString& name) const { return dir.filePath(name); }
    // A new data file whose first logon is done with the given client and password.
    QString newDataFile(const QString& name, const QString& client = QStringLiteral("Familie"),
                        const QString& password = QStringLiteral("Geheim"));
    // A plain connection to an existing file (no opening sequence).
    std::unique_ptr<Database> connect(const QString& file);
    std::unique_ptr<CWBQDoc> document();
    QByteArray readBytes(const QString& file) const;
    void writeBytes(const QString& file, const QByteArray& bytes) const;

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 30))};
    std::unique_ptr<AppCore> app;
    ScriptedPrompter prompter;
    ScriptedHooks hooks;
};

} // namespace wbq::test
