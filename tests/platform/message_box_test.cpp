// Message boxes without any display: written to standard error and answered
// with their default.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/sdl_platform.h"

namespace {

// Runs `body` with standard error going to a file and returns what it wrote.
template <typename Body>
std::string capturedErrorOutput(Body body)
{
    char path[] = "/tmp/penumbrix-stderr-XXXXXX";
    int file = mkstemp(path);
    std::fflush(stderr);
    int saved = dup(2);
    dup2(file, 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path);
    return text.str();
}

}  // namespace

TEST(MessageBoxWithoutDisplay, IsWrittenAsOneLineAndAnsweredWithItsDefault)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlPlatform sdl;
    int question = 0, notice = 0;
    std::string written = capturedErrorOutput([&] {
        question = sdl.messageBox(nullptr, "Cela obrazovka?", "Nastavenie obrazovky (pocas behu pomocou F1)",
                                  MB_YESNO | MB_ICONQUESTION);
        notice = sdl.messageBox(nullptr, "data/a.bmp", "Nen\xE1jden\xFD s\xFA" "bor", MB_OK | MB_ICONERROR);
    });
    EXPECT_EQ(question, IDNO);
    EXPECT_EQ(notice, IDOK);
    EXPECT_EQ(written,
              "Nastavenie obrazovky (pocas behu pomocou F1): Cela obrazovka?\n"
              "Nenájdený súbor: data/a.bmp\n");
}

// A box's text converts each of its pieces by what it is: the program's
// words from Windows-1250, a path not at all, a name from a model file from
// Windows-1252 unless it is UTF-8. The box and its line get the same text.
TEST(MessageBoxWithoutDisplay, EachPieceOfTheTextIsConvertedByWhatItIs)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlPlatform sdl;
    const MessageText text = MessageText("s\xFA" "bor ").path("/home/j\xC3\xBCrgen inst/data/").foreignName("w\xF6" "d.tga");
    EXPECT_EQ(text.utf8(), "súbor /home/jürgen inst/data/wöd.tga");
    const std::string written =
        capturedErrorOutput([&] { sdl.messageBox(nullptr, text, MessageText("Nen\xE1jden\xFD"), MB_OK); });
    EXPECT_EQ(written, "Nenájdený: súbor /home/jürgen inst/data/wöd.tga\n");
    // A path's bytes stay as they are even where they are no UTF-8.
    EXPECT_EQ(MessageText().path("a/\xE8").words(" \xE8").utf8(), "a/\xE8 č");
}
