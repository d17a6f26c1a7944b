// The colour marks' switch at start: the command line and ZELVON_ZNAKI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "znaki.h"

namespace {

TEST(Znaki, StartFromTheCommandLineAndTheEnvironment) {
    struct Przypadek {
        std::vector<const char*> slowa;  // after the program's name
        const char* zmienna;             // ZELVON_ZNAKI, null when unset
        bool znaki;
        std::string bledy;  // what stderr gets
    };
    const std::string nieznane =
        "zelvon: unknown option \"--znak\" ignored; --znaki shows colour marks\n";
    // Either source can turn the marks on, and the variable cannot undo the option: "--znaki" with
    // "0" still gives true. Of the values tried only the exact "1" counts; "11", " 1" and "yes"
    // leave the marks off without a message. An unknown word is reported, yet a later "--znaki"
    // still works.
    const Przypadek przypadki[] = {
        {{}, nullptr, false, ""},
        {{"--znaki"}, nullptr, true, ""},
        {{}, "1", true, ""},
        {{}, "0", false, ""},
        {{}, "", false, ""},
        {{}, "yes", false, ""},
        {{}, "11", false, ""},
        {{}, " 1", false, ""},
        {{"--znaki"}, "0", true, ""},
        {{"--znak"}, nullptr, false, nieznane},
        {{"--znak", "--znaki"}, nullptr, true, nieznane},
        {{"--znak"}, "1", true, nieznane},
    };
    for (const Przypadek& p : przypadki) {
        // The program's name takes argv[0], so two words make argc 3. No null pointer follows the
        // last word, as it would in main's argv.
        std::vector<const char*> argv{"zelvon"};
        argv.insert(argv.end(), p.slowa.begin(), p.slowa.end());
        SCOPED_TRACE(std::to_string(p.slowa.size()) + " words, ZELVON_ZNAKI " +
                     (p.zmienna != nullptr ? "\"" + std::string(p.zmienna) + "\"" : "unset"));
        // GoogleTest allows one stderr capture at a time, so each row must end its own before the
        // next begins.
        testing::internal::CaptureStderr();
        const bool znaki = znaki_ze_startu(static_cast<int>(argv.size()), argv.data(), p.zmienna);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), p.bledy);
        EXPECT_EQ(znaki, p.znaki);
    }
}

}  // namespace
