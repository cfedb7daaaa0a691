/*
 * Writes settings files and runs the two readers over them, readSettings for the global settings
 * and Scene::readSceneSettings for the texture filter, then compares the values, the wish to ask
 * about fullscreen and the text on standard error. A scene and a GL window are built once for a
 * suite and shared, so the tests first set the file and the globals they depend on. The
 * SettingsLine tests call readSettingsLine on files in memory, to show how lines are cut and
 * split.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "scene/scene.h"
#include "shell/gl_window.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "tests/scene/scene_files.h"
#include "tests/support/file_permissions.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

// The defaults are what a file that sets nothing must give, so a case with {} expects its lines to
// change nothing.
struct Expected {
    int width = 800;
    int height = 600;
    int colorBits = 16;
    bool fullscreen = true;
    bool english = true;
    bool ask = false;
    int textureFilter = 2;
    std::string told;  // on standard error
};

struct SettingsCase {
    const char* name;
    std::string file;
    Expected expected;

    friend void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }
};

// Starts from the defaults, so a case names only what differs. It takes a plain function pointer,
// so the lambdas in the table cannot capture anything.
Expected with(void (*change)(Expected&))
{
    Expected e;
    change(e);
    return e;
}

std::string notUnderstood(const std::string& shown)
{
    return "penumbrix: data/init.txt: fullscreen = \"" + shown +
           "\" is not understood, so the program asks (y, yes, true, 1, on, a: fullscreen; n, no, false, 0, off: a "
           "window; m: ask)\n";
}

std::string longLineWithWidthInItsSecondPiece()
{
    // 99 characters of a key that means nothing, then "width=1024" and blanks up to 150 characters.
    std::string line(99, 'x');
    line += "width=1024";
    // The line has 99 + 10 characters so far, so 41 blanks follow. A piece holds 99 characters, so
    // the second starts exactly at "width=1024" and is read like a line of its own.
    line += std::string(150 - line.size(), ' ');
    return line + "\n";
}

// Words that mean fullscreen follow a fullscreen=n line, or an ignored word would pass because of
// the default. WIDTH counts while filterfortexture does not, as that key's case matters. Two of
// the three bytes of a byte-order mark are not skipped but spoil the key, so width keeps 800. The
// literal before filterForTexture is split because its f would be taken for one more hex digit.
const SettingsCase CASES[] = {
    {"blanks", "width = 1024\n", with([](Expected& e) { e.width = 1024; })},
    {"capitals", "WIDTH=1024\n", with([](Expected& e) { e.width = 1024; })},
    {"zero", "width=0\n", {}},
    {"not a number", "width=abc\n", {}},
    {"negative", "height=-5\n", {}},
    {"negative width", "width=-5\nheight=480\n", with([](Expected& e) { e.height = 480; })},
    {"zero height", "width=640\nheight=0\n", with([](Expected& e) { e.width = 640; })},
    {"comment", "colorbit=32 // true colour\n", with([](Expected& e) { e.colorBits = 32; })},
    // The fullscreen words, in any case; the last line decides.
    {"no", "fullscreen=no\n", with([](Expected& e) { e.fullscreen = false; })},
    {"n", "fullscreen=N\n", with([](Expected& e) { e.fullscreen = false; })},
    {"false", "fullscreen = false\n", with([](Expected& e) { e.fullscreen = false; })},
    {"FALSE", "fullscreen=FALSE\n", with([](Expected& e) { e.fullscreen = false; })},
    {"off", "fullscreen=off\n", with([](Expected& e) { e.fullscreen = false; })},
    {"digit zero", "fullscreen=0\n", with([](Expected& e) { e.fullscreen = false; })},
    {"y", "fullscreen=n\nfullscreen=y\n", {}},
    {"yes", "fullscreen=n\nfullscreen=Yes\n", {}},
    {"true", "fullscreen=n\nfullscreen=true\n", {}},
    {"digit one", "fullscreen=n\nfullscreen=1\n", {}},
    {"on", "fullscreen=n\nfullscreen=ON\n", {}},
    {"a", "fullscreen=n\nfullscreen=a\n", {}},
    {"ask", "fullscreen=M\n", with([](Expected& e) { e.ask = true; })},
    {"ask then window", "fullscreen=m\nfullscreen=n\n", with([](Expected& e) { e.fullscreen = false; })},
    {"no fullscreen line", "width=640\n", with([](Expected& e) { e.width = 640; })},
    {"CR LF word", "fullscreen=off\r\n", with([](Expected& e) { e.fullscreen = false; })},
    // Any other word: the question, and a line that names the word.
    {"nein", "fullscreen=n\nfullscreen=nein\n", with([](Expected& e) {
         // The word overrides the n on the line before: fullscreen is expected to be true again,
         // and the question is asked.
         e.ask = true;
         e.told = notUnderstood("nein");
     })},
    {"ano", "fullscreen=Ano\r\n", with([](Expected& e) {
         e.ask = true;
         e.told = notUnderstood("Ano");
     })},
    {"a word that starts like one", "fullscreen=offline\n", with([](Expected& e) {
         e.ask = true;
         e.told = notUnderstood("offline");
     })},
    {"empty value", "fullscreen=n\nfullscreen=\n", with([](Expected& e) {
         e.ask = true;
         e.told = notUnderstood("");
     })},
    {"control bytes", "fullscreen=\x1b[2J\"x\\\n", with([](Expected& e) {
         // The control byte, the quotation mark and the backslash are shown as \x and two hex
         // digits; the other characters stay as they are.
         e.ask = true;
         e.told = notUnderstood("\\x1B[2J\\x22x\\x5C");
     })},
    {"slovak", "language=1\n", with([](Expected& e) { e.english = false; })},
    {"other language", "language=2\n", {}},
    {"filter", "filterForTexture=3\n", with([](Expected& e) { e.textureFilter = 3; })},
    {"filter out of range", "filterForTexture=7\n", {}},
    {"filter key in lower case", "filterfortexture=0\n", {}},
    {"last value wins", "width=640\nwidth=1280\n", with([](Expected& e) { e.width = 1280; })},
    {"later equals signs dropped", "width=1=2\n", with([](Expected& e) { e.width = 12; })},
    {"CR LF", "WIDTH=1024\r\nfullscreen=no\r\nlanguage=1\r\nfilterForTexture=1\r\n",
     with([](Expected& e) { e.width = 1024; e.fullscreen = false; e.english = false; e.textureFilter = 1; })},
    {"no final line feed", "height=480\nwidth=640", with([](Expected& e) { e.width = 640; e.height = 480; })},
    {"150-character line", longLineWithWidthInItsSecondPiece(), with([](Expected& e) { e.width = 1024; })},
    // A UTF-8 byte-order mark is skipped at the start of the file, for both readers.
    {"byte-order mark", "\xEF\xBB\xBFwidth=1024\nfullscreen=n\n",
     with([](Expected& e) { e.width = 1024; e.fullscreen = false; })},
    {"byte-order mark before the filter", "\xEF\xBB\xBF" "filterForTexture=0\n",
     with([](Expected& e) { e.textureFilter = 0; })},
    {"byte-order mark alone", "\xEF\xBB\xBF", {}},
    {"byte-order mark past the start", "width=640\n\xEF\xBB\xBFheight=480\n",
     with([](Expected& e) { e.width = 640; })},
    {"start of a byte-order mark", "\xEF\xBBwidth=640\nheight=480\n", with([](Expected& e) { e.height = 480; })},
};

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    // gtest runs this once for the table and once for the TEST_F tests, which it counts as two
    // suites. The scene is built last, when its files, the GL window and the global window handle
    // are in place.
    static void SetUpTestSuite()
    {
        directory = new ScratchDirectory;
        // A scene needs its font and models to be built at all.
        writeSceneFiles(*directory, smallScene());
        gl = new GlTestWindow(32, 32);
        window = gl->handle();
        settings.fullscreen = false;
        scene = new Scene;
    }

    // Deletes the scene while its GL window still exists, then clears the global handle that came
    // from that window.
    static void TearDownTestSuite()
    {
        delete scene;
        delete gl;
        delete directory;
        window = nullptr;
    }

    static ScratchDirectory* directory;
    static GlTestWindow* gl;
    static Scene* scene;
};

ScratchDirectory* SettingsFileTest::directory = nullptr;
GlTestWindow* SettingsFileTest::gl = nullptr;
Scene* SettingsFileTest::scene = nullptr;

}  // namespace

TEST_P(SettingsFileTest, Line)
{
    ASSERT_TRUE(gl->ready()) << gl->failure();
    ASSERT_FALSE(sceneFailed);
    const SettingsCase& c = GetParam();
    directory->write("data/init.txt", c.file);
    settings = Settings{};

    // Only readSettings runs under the capture, so told holds nothing that the scene's reader may
    // write.
    testing::internal::CaptureStderr();
    bool ask = readSettings();
    const std::string told = testing::internal::GetCapturedStderr();
    bool opened = scene->readSceneSettings("data/init.txt");

    EXPECT_TRUE(opened);
    EXPECT_EQ(settings.width, c.expected.width);
    EXPECT_EQ(settings.height, c.expected.height);
    EXPECT_EQ(settings.colorBits, c.expected.colorBits);
    EXPECT_EQ(settings.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(settings.english, c.expected.english);
    EXPECT_EQ(ask, c.expected.ask);
    // The filter is not reset between cases. The reader puts the default 2 back itself, or
    // filterForTexture=7 would keep the 3 of the case before it.
    EXPECT_EQ(scene->textureFilter, c.expected.textureFilter);
    EXPECT_EQ(told, c.expected.told);
}

// gtest takes only letters, digits and underscores here, so "negative width" becomes
// negative_width. Names in the table must still differ after this, because it stops on duplicates.
INSTANTIATE_TEST_SUITE_P(Table, SettingsFileTest, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndTheQuestion)
{
    ASSERT_TRUE(gl->ready()) << gl->failure();
    std::remove("data/init.txt");
    settings = Settings{};
    EXPECT_TRUE(readSettings());
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.colorBits, 16);
    EXPECT_TRUE(settings.english);
    // Not the default, so the 2 below must come from the call, which sets it although it returns
    // false.
    scene->textureFilter = 0;
    EXPECT_FALSE(scene->readSceneSettings("data/init.txt"));
    EXPECT_EQ(scene->textureFilter, 2);
}

// A settings file that is there but cannot be read (no permission, a folder
// in its place) counts as missing: the defaults and the question, as the
// program starts without the file, and a line that says why the settings
// were not taken, once. What was read before the read failed is not kept.
TEST_F(SettingsFileTest, AFileThatCannotBeReadCountsAsMissingAndSaysWhy)
{
    ASSERT_TRUE(gl->ready()) << gl->failure();
    const struct {
        const char* what;
        bool folder;
        const char* reason;
    } cases[] = {
        {"no permission", false, "permission denied"},
        {"a folder", true, "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("data/init.txt");
        if (c.folder) {
            // Putting a file into it makes init.txt a folder. The file's name looks like a
            // setting, but width must stay at 800.
            directory->write("data/init.txt/width=640", "");
        } else {
            directory->write("data/init.txt", "width=640\nfullscreen=n\nfilterForTexture=0\n");
            ASSERT_EQ(chmod("data/init.txt", 0), 0);
        }
        settings = Settings{};
        settings.height = 480;  // as it stood before the file was read
        bool ask = false;
        std::string told;
        {
            // Mode 0 does not stop a process that runs as root, so the check of holding() makes
            // sure that permissions count here before the result is relied on.
            FilePermissionsHold permissions;
            ASSERT_TRUE(permissions.holding());
            testing::internal::CaptureStderr();
            ask = readSettings();
            // Both readers run under one capture and told is compared as a whole, so the line must
            // appear once and not once for each reader.
            scene->textureFilter = 0;
            scene->readSceneSettings("data/init.txt");
            told = testing::internal::GetCapturedStderr();
        }
        EXPECT_TRUE(ask) << "the question, as without the file";
        EXPECT_EQ(settings.width, 800);
        // The failed read does not put height back to 600, and neither the 640 nor the n of the
        // unreadable file gets through.
        EXPECT_EQ(settings.height, 480);
        EXPECT_TRUE(settings.fullscreen);
        EXPECT_EQ(scene->textureFilter, 2);
        EXPECT_EQ(told, std::string("penumbrix: data/init.txt: cannot be read (") + c.reason +
                            "); the program goes on as without it, with the default settings and the question "
                            "about fullscreen\n");
    }
    std::filesystem::remove_all("data/init.txt");
}

// A buffer of 100 holds 99 characters and the closing null, so 150 characters come back as keys of
// 99 and 51. The third call is at the end of the file and returns false.
TEST(SettingsLine, ALongLineIsReadInPiecesOf99)
{
    std::string text(150, 'k');
    text += "\n";
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    ASSERT_NE(file, nullptr);
    char line[100], key[100], value[100];
    ASSERT_TRUE(readSettingsLine(line, file, key, value, 100));
    EXPECT_EQ(std::string(key), std::string(99, 'k'));
    ASSERT_TRUE(readSettingsLine(line, file, key, value, 100));
    EXPECT_EQ(std::string(key), std::string(51, 'k'));
    EXPECT_FALSE(readSettingsLine(line, file, key, value, 100));
    std::fclose(file);
}

TEST(SettingsLine, SplitsKeyAndValue)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // Blanks go even from inside a word, a single slash starts a comment, and a carriage return
    // stays in the value for the caller to deal with. A comment line returns true with both
    // strings empty: true means that a piece was read, not that it holds a key.
    const Case cases[] = {
        {"\t wid th =\t10 24 \n", "width", "1024"},
        {"a=b=c\n", "a", "bc"},
        {"no equals sign\n", "noequalssign", ""},
        {"// comment=1\n", "", ""},
        {"key=value/comment\n", "key", "value"},
        {"cr=1\r\n", "cr", "1\r"},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        std::FILE* file = fmemopen(text.data(), text.size(), "rb");
        char line[100], key[100], value[100];
        ASSERT_TRUE(readSettingsLine(line, file, key, value, 100)) << c.line;
        EXPECT_STREQ(key, c.key) << c.line;
        EXPECT_STREQ(value, c.value) << c.line;
        std::fclose(file);
    }
}

TEST(SettingsFile, AnyBytesAreReadSafely)
{
    ScratchDirectory directory;
    std::string garbage;
    // 7919 is odd, so each run of 256 steps gives every byte value once.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    // The second string states its length because a null would end it early: 22 takes it to the
    // first null after height=480. Its literal is split so that the 6 is not read as part of the
    // octal escape.
    const std::string files[] = {
        garbage,
        std::string("width=\0" "640\nheight=480\0\0\0\n", 22),
        std::string(1 << 20, 'w') + "=1",
        "width=99999999999999999999999\nheight=-99999999999999999999\ncolorbit=",
    };
    for (const std::string& file : files) {
        directory.write("data/init.txt", file);
        settings = Settings{};
        readSettings();
    }
    // Only the last file's values are checked, since settings starts afresh in each round; for the
    // others it is enough that the read returns.
    EXPECT_EQ(settings.width, 2147483647) << "an absurd number saturates";
    EXPECT_EQ(settings.height, 600) << "a height below zero keeps the default";
    EXPECT_EQ(settings.colorBits, 16);
}
