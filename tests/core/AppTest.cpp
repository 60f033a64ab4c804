/*
 * Exercises the program's settings, its log file, the folder layout of the program and the reading
 * of command-line arguments. Most tests go through the `app` and `clock` of TestEnvironment, which
 * googletest builds anew for each test, so a value written in one test does not rest in the object
 * of the next. The settings tests write through `app` and read the store with a plain QSettings,
 * or the other way round, which pins the key names as well as the values. The log tests move
 * `clock` by hand so that time stamps can be compared exactly.
 */
#include "TestEnvironment.h"
#include "app/CommandLineInfoEx.h"
#include "app/ProcessSetup.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace wbq;
using wbq::test::TestEnvironment;

using AppTest = TestEnvironment;

TEST_F(AppTest, OptionsStartWithTheirDefaults) {
    const AppOptions o = app->options();
    EXPECT_EQ(o.lastFile, QString());
    EXPECT_FALSE(o.openLastFile);
    EXPECT_TRUE(o.dayName);
    EXPECT_FALSE(o.showKind);
    EXPECT_TRUE(o.logOn);
    EXPECT_TRUE(o.autoRefresh);
    EXPECT_FALSE(o.trace);
    EXPECT_FALSE(o.sik);
    EXPECT_TRUE(o.symbol);
    EXPECT_EQ(o.startNav, 0);
    EXPECT_FALSE(o.noStartTip);
    EXPECT_FALSE(o.agree);
    EXPECT_EQ(o.currency, QStringLiteral("EUR"));
}

TEST_F(AppTest, TheMachinesCurrencyIsTheDefaultUntilTheUserChoosesOne) {
    {
        // The inner scope matters: destroying the QSettings object writes the value out before the
        // program's own settings are read.
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Pellmore Systems",
                         "WBQ");
        system.setValue("Settings/WAE", "DM");
    }
    EXPECT_EQ(app->settings().read().currency, QStringLiteral("DM"));
    AppOptions o = app->settings().read();
    o.currency = QStringLiteral("€");
    // The choice goes into the user's scope and from then on hides the machine's "DM", which stays
    // where it is.
    ASSERT_TRUE(app->settings().writeOptions(o));
    EXPECT_EQ(app->settings().read().currency, QStringLiteral("€"));
}

TEST_F(AppTest, OptionsAreStoredUnderTheirValueNames) {
    AppOptions o;
    o.openLastFile = true;
    o.dayName = false;
    o.logOn = false;
    o.sik = true;
    o.startNav = 2;
    o.currency = QStringLiteral("CHF");
    ASSERT_TRUE(app->settings().writeOptions(o));
    app->settings().writeLastFile(QStringLiteral("/daten/haus.wbq"));
    app->settings().writeAgree(true);

    // A plain QSettings with the program's own organisation and application names shows the stored
    // keys without going through the code under test.
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Pellmore Systems", "WBQ");
    EXPECT_EQ(user.value("Settings/LogOn").toInt(), 0);
    EXPECT_EQ(user.value("Settings/StartNav").toInt(), 2);
    EXPECT_EQ(user.value("Settings/LastFile").toString(), QStringLiteral("/daten/haus.wbq"));
    // the currency symbol is the user's own choice; the machine's value is
    // only the default
    user.setFallbacksEnabled(false);
    EXPECT_EQ(user.value("Settings/WAE").toString(), QStringLiteral("CHF"));
    QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Pellmore Systems", "WBQ");
    EXPECT_FALSE(system.contains("Settings/WAE"));

    // `o.agree` was left false, so the true expected below can only come from writeAgree, which
    // had to run after writeOptions.
    const AppOptions back = app->settings().read();
    EXPECT_TRUE(back.openLastFile);
    EXPECT_FALSE(back.dayName);
    EXPECT_FALSE(back.logOn);
    EXPECT_TRUE(back.sik);
    EXPECT_TRUE(back.agree);
    EXPECT_EQ(back.currency, QStringLiteral("CHF"));
}

TEST_F(AppTest, TheOlderSpellingLogONIsRead) {
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Pellmore Systems", "WBQ");
    // This key differs from the usual "LogOn" in its last letter only. The default is true, so
    // reading false proves that the value was found.
    user.setValue("Settings/LogON", 0);
    user.sync();
    EXPECT_FALSE(app->settings().read().logOn);
}

TEST_F(AppTest, LogWritesTimestampedLinesOnlyWhileTracing) {
    Log& log = app->log();
    // A line dropped because tracing is off still counts as success, and the file is not even
    // created.
    EXPECT_TRUE(log.WriteLog(QStringLiteral("INFO: nicht geschrieben")));
    EXPECT_FALSE(QFile::exists(log.path()));

    log.setTrace(true);
    EXPECT_TRUE(log.WriteLog(QStringLiteral("INFO: Application started...")));
    // The clock starts at 10:30:00, as the first expected line shows. Moving it to 10:31:05 proves
    // that each line takes its time when it is written.
    clock.set(QDateTime(QDate(2024, 5, 15), QTime(10, 31, 5)));
    EXPECT_TRUE(log.WriteLog(QStringLiteral("INFO: Application closed...")));

    EXPECT_EQ(readBytes(log.path()),
              QByteArray("15.05.2024 10:30:00 - INFO: Application started...\n"
                         "15.05.2024 10:31:05 - INFO: Application closed...\n"));
}

TEST_F(AppTest, LogLiesBesideTheProgramInLowerCase) {
    // The extension is replaced and the file name put in lower case: ZIZUZEDE.EXE gives
    // zizuzede.log. A program without an extension simply gains ".log".
    EXPECT_EQ(Log::logPathFor(QStringLiteral("/opt/wbq/ZIZUZEDE.EXE")),
              QStringLiteral("/opt/wbq/zizuzede.log"));
    EXPECT_EQ(Log::logPathFor(QStringLiteral("/opt/wbq/wbq")), QStringLiteral("/opt/wbq/wbq.log"));

    Log beside(path(QStringLiteral("bin/WBQ")), path(QStringLiteral("fallback")), clock);
    EXPECT_EQ(beside.path(), path(QStringLiteral("bin/wbq.log")));
}

TEST_F(AppTest, LogFallsBackToTheUserFolderWhenTheProgramFolderIsNotWritable) {
    Log log(QStringLiteral("/nonexistent-folder/wbq"), path(QStringLiteral("fallback")), clock);
    log.setTrace(true);
    EXPECT_TRUE(log.WriteLog(QStringLiteral("INFO: test")));
    // The path is asked for after the write and names the fallback file, so a caller showing it
    // points at the file that really holds the lines.
    EXPECT_EQ(log.path(), path(QStringLiteral("fallback/wbq.log")));
    EXPECT_TRUE(QFile::exists(log.path()));
}

TEST_F(AppTest, AnInstalledProgramFindsItsPartsBesideItsFolderAndWritesNothingThere) {
    // the build folder: everything beside the executable, the log too
    QDir(path({})).mkpath(QStringLiteral("build/bin"));
    // No file named wbq is created here, so the layout must follow from the path and the folders
    // around it.
    const ProgramLayout build = ProgramLayout::forExecutable(path(QStringLiteral("build/bin/wbq")));
    EXPECT_FALSE(build.installed);
    EXPECT_EQ(build.moduleDir, path(QStringLiteral("build/bin/")));
    EXPECT_EQ(build.dataDir, path(QStringLiteral("build/bin/")));

    // installed: the modules and the files in their own folders, the log in
    // the user's folder even where the program's folder is writable
    const QString modules = QStringLiteral("usr/") + QString::fromUtf8(WBQ_TEST_MODULEDIR);
    // The three folders together make up the installed tree, and they have to exist before
    // forExecutable is asked about it.
    for (const QString& dir : {QStringLiteral("usr/bin"), modules, QStringLiteral("usr/share/trevisto")})
        ASSERT_TRUE(QDir(path({})).mkpath(dir));
    const QString program = path(QStringLiteral("usr/bin/wbq-cli"));
    const ProgramLayout installed = ProgramLayout::forExecutable(program);
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.moduleDir, path(modules) + QLatin1Char('/'));
    EXPECT_EQ(installed.dataDir, path(QStringLiteral("usr/share/trevisto/")));
    // AppCore receives only the program path and must arrive at the same layout by itself.
    AppCore core(program, clock);
    EXPECT_EQ(core.moduleDir(), installed.moduleDir);
    core.log().setTrace(true);
    EXPECT_TRUE(core.log().WriteLog(QStringLiteral("INFO: test")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("usr/bin/wbq-cli.log"))));
    EXPECT_EQ(core.log().path(), AppCore::userDataDir() + QStringLiteral("/wbq-cli.log"));
}

TEST(CommandLineTest, SwitchesAndFileName) {
    // `trace` says whether the switch is present, `traceValue` what it carries. A switch without a
    // value reads as "TRUE", an absent one as an empty string.
    struct Case {
        QStringList args;
        bool trace;
        QString traceValue;
        QString file;
    };
    const Case cases[] = {
        {{}, false, {}, {}},
        {{"/trace"}, true, "TRUE", {}},
        {{"-trace"}, true, "TRUE", {}},
        {{"haus.wbq"}, false, {}, "haus.wbq"},
        // a plain argument after a switch becomes its value and still opens
        {{"/trace", "haus.wbq"}, true, "haus.wbq", "haus.wbq"},
        {{"haus.wbq", "-trace"}, true, "TRUE", "haus.wbq"},
        // absolute paths are file names, not switches
        {{"/home/anna/haus.wbq"}, false, {}, "/home/anna/haus.wbq"},
        // the switch name is exact lower case
        {{"/TRACE"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // A new parser for each case keeps the switches and file name of one case out of the next.
        CCommandLineInfoEx cmd;
        cmd.parse(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(cmd.hasSwitch("trace"), c.trace);
        EXPECT_EQ(cmd.switchValue("trace"), c.traceValue);
        EXPECT_EQ(cmd.fileName(), c.file);
    }
}

TEST_F(AppTest, TheTraceSwitchLogsWithoutChangingTheOption) {
    CCommandLineInfoEx cmd;
    cmd.parse({QStringLiteral("/trace")});
    // The switch reaches the log alone. Neither the options in memory nor the stored ones change,
    // so a later start without the switch does not trace.
    app->applyCommandLine(cmd);
    EXPECT_TRUE(app->log().trace());
    EXPECT_FALSE(app->options().trace);
    EXPECT_FALSE(app->settings().read().trace);
}
