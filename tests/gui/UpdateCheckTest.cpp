/*
 * Runs the update check against an HTTP server in the test process and judges it by what the user
 * would notice: the prompts shown and the URLs opened. The fixture points updateUrl at that
 * server, a test sets the reply with respond(), and check() answers the opening question with Yes.
 * The program's own version ends in a message, any other version opens the download, and a failure
 * ends in its message without opening anything.
 */
#include "GuiTestEnvironment.h"
#include "LocalHttpServer.h"
#include "frame/UpdateChecker.h"

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;
using wbq::test::LocalHttpServer;

class UpdateCheckTest : public GuiTestEnvironment {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        core->options().updateUrl = server.baseUrl();
    }
    void check() {
        // Tests call this in loops, so old prompts are dropped to make shown[0] this run's
        // question. openedUrls is not cleared here; a loop that expects a download clears it
        // itself.
        prompter.shown.clear();
        prompter.answers = {PromptAnswer::Yes};
        UpdateChecker checker(*context);
        checker.timeoutMs = 5000;
        checker.run();
    }
    static QByteArray answer(const QString& version) {
        return "<?xml version=\"1.0\"?><update><version>" + version.toUtf8() +
               "</version></update>";
    }
    LocalHttpServer server;
};

TEST_F(UpdateCheckTest, TheSameVersionNeedsNoDownload) {
    server.respond(200, answer(AppCore::versionText()));
    check();
    EXPECT_TRUE(server.lastRequest.startsWith("GET /wbq/update.xml HTTP/1.1"));
    EXPECT_TRUE(server.lastRequest.contains("Content-Type: text/xml"));
    EXPECT_EQ(prompter.texts(),
              QStringList({"Jetzt auf neue Version testen?\n(Internetverbindung erforderlich)",
                           "Derzeit keine aktuellere Version vorhanden..."}));
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(openedUrls.isEmpty());
}

TEST_F(UpdateCheckTest, AnyOtherVersionOpensTheDownload) {
    // For a program version between these two, one reply is newer and the other older. Both must
    // open the download, so only equality counts.
    for (const char* version : {"9.9.9.999", "0.0.1.001"}) {
        openedUrls.clear();
        server.respond(200, answer(QString::fromLatin1(version)));
        check();
        ASSERT_EQ(openedUrls.size(), 1) << version;
        EXPECT_EQ(openedUrls[0], QUrl(server.baseUrl() + "WBQSetup.zip"));
        EXPECT_EQ(prompter.shown.size(), 1); // only the question
    }
}

TEST_F(UpdateCheckTest, FailuresEndTheCheckWithTheirMessage) {
    struct Case {
        int status;
        QByteArray body;
        QString message;
    };
    const QString generic = QStringLiteral("Fehler beim Ermitteln der aktuellen Version !!!");
    const Case cases[] = {
        {404, "nicht da", "Fehler beim Ermitteln der aktuellen Version (RetCode: 404) !!!"},
        {500, "", "Fehler beim Ermitteln der aktuellen Version (RetCode: 500) !!!"},
        {200, "<update><version>1.0</update>", generic},     // malformed
        {200, "<update><build>1</build></update>", generic}, // no version
    };
    for (const Case& c : cases) {
        server.respond(c.status, c.body);
        check();
        EXPECT_EQ(prompter.texts().last(), c.message) << c.status;
        EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Error"));
        EXPECT_TRUE(openedUrls.isEmpty());
    }
}

TEST_F(UpdateCheckTest, ARefusedConnectionGivesTheGenericFailure) {
    // Read before close(), while the server still listens there; the check then meets a port
    // nobody answers.
    const QString url = server.baseUrl();
    server.close();
    core->options().updateUrl = url;
    check();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Fehler beim Ermitteln der aktuellen Version !!!"));
    EXPECT_TRUE(openedUrls.isEmpty());
}

TEST_F(UpdateCheckTest, DecliningTheQuestionDoesNothing) {
    server.respond(200, answer("9.9"));
    prompter.answers = {PromptAnswer::No};
    // Not through check(), which would answer Yes. The empty lastRequest shows that the question
    // comes before any network access.
    UpdateChecker(*context).run();
    EXPECT_TRUE(server.lastRequest.isEmpty());
    EXPECT_TRUE(openedUrls.isEmpty());
}
