/*
 * Checks the id range, the sizes and the error messages of a symbol library loaded from the
 * build's binary folder, and the silent empty state when a folder holds none. Both tests hand the
 * fixture's scripted prompter to the library, so messages are read back from its record.
 */
#include "app/IconLibrary.h"
#include "GuiTestEnvironment.h"

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

using IconLibraryTest = GuiTestEnvironment;

TEST_F(IconLibraryTest, SymbolsComeFromTheLibraryBesideTheProgram) {
    IconLibrary icons(prompter, core->log());
    icons.load(QStringLiteral(WBQ_BIN_DIR "/"));
    ASSERT_TRUE(icons.isLoaded());
    int first = 0, last = 0;
    icons.GetRange(first, last);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(last, 1301);
    // Both ends of the range and one id between; 1000 to 1301 inclusive makes 302 symbols.
    for (int id : {1000, 1150, 1301}) {
        const QIcon icon = icons.GetIcon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        EXPECT_EQ(icon.availableSizes(), QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
    }
    EXPECT_TRUE(icons.GetIcon(0).isNull()); // no symbol
    EXPECT_TRUE(prompter.shown.isEmpty());

    // With trace on, each id just outside the range adds one message naming it, hence two in the
    // end.
    core->log().setTrace(true);
    for (int id : {999, 1302}) {
        EXPECT_TRUE(icons.GetIcon(id).isNull()) << id;
        EXPECT_EQ(prompter.shown.last().title, QStringLiteral("MFC-Error"));
        EXPECT_TRUE(prompter.shown.last().text.contains(QString::number(id)));
    }
    EXPECT_EQ(prompter.shown.size(), 2);
}

TEST_F(IconLibraryTest, WithoutTheLibraryThereAreNoSymbols) {
    IconLibrary icons(prompter, core->log());
    icons.load(path("bin/")); // the test's program folder has no library
    EXPECT_FALSE(icons.isLoaded());
    // -7 is a marker: with nothing loaded, GetRange must leave it untouched.
    int first = -7, last = -7;
    icons.GetRange(first, last);
    EXPECT_EQ(first, -7);
    EXPECT_TRUE(icons.GetIcon(1000).isNull());
    EXPECT_TRUE(prompter.shown.isEmpty());
}
