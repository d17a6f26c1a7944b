// DOTACJA's launcher: the program path cut from the browser command, and the opener started.
#include "otwieranie_linku.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#endif

namespace {

TEST(SciezkaProgramu, TakesTheQuotedPathFromTheBrowserCommand) {
    struct Przypadek {
        const char* opis;
        std::string polecenie;
        std::optional<std::string> oczekiwana;
    };
    // The expected text runs from the first quotation mark through the first ".exe" after it plus
    // one more character, whatever that is. Usually this is the closing quote, but for
    // "C:\a.exe\b.exe" it is the backslash.
    const std::vector<Przypadek> przypadki = {
        {"usual browser command", R"("C:\Program Files\Browser\browser.exe" -osint -url "%1")",
         R"("C:\Program Files\Browser\browser.exe")"},
        {"text before the first quote is skipped", R"(rundll32 "C:\Web\web.exe" "%1")",
         R"("C:\Web\web.exe")"},
        {"text ending right after .exe has no closing quote", R"("C:\Web\web.exe)",
         R"("C:\Web\web.exe)"},
        {"unexpanded variable is kept as is", R"("%ProgramFiles%\Browser\browser.exe" "%1")",
         R"("%ProgramFiles%\Browser\browser.exe")"},
        {"only the first .exe counts", R"("C:\a.exe\b.exe" "%1")", R"("C:\a.exe\)"},
        {"upper-case .EXE is not .exe", R"("C:\Web\WEB.EXE" "%1")", std::nullopt},
        {"no quotation mark", R"(C:\Web\web.exe %1)", std::nullopt},
        {"no .exe", R"("C:\Web\web.com" "%1")", std::nullopt},
        {".exe before the first quote", R"(C:\Web\web.exe "%1")", std::nullopt},
        {"empty command", "", std::nullopt},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(sciezka_programu(p.polecenie), p.oczekiwana) << p.opis << ": " << p.polecenie;
    }
}

#ifndef _WIN32

namespace fs = std::filesystem;

// Reads the bytes as they are, NULs included. A file that cannot be opened gives an empty string,
// so the comparison fails rather than the helper.
std::string czytaj(const fs::path& plik) {
    std::ifstream we(plik, std::ios::binary);
    return {std::istreambuf_iterator<char>(we), std::istreambuf_iterator<char>()};
}

// Polls for a file the stub writes; bounded so that a broken launcher fails instead of hanging.
bool doczekaj(const fs::path& plik) {
    // 600 rounds of 50 ms give up after about 30 seconds.
    for (int i = 0; i < 600; ++i) {
        if (fs::exists(plik)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// True when this process has no child left at all, running or zombie.
bool brak_dzieci() {
    // With WNOHANG, waitpid gives 0 while a child still runs and its pid if it has ended; only -1
    // with ECHILD means there is none. Finding a zombie also reaps it, so a second call may answer
    // differently.
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Gives each test its own temporary directory and puts PATH back afterwards, because the tests
// replace PATH for the whole process.
class OtwieranieLinku : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char wzor[] = "/tmp/zelvon-linku-XXXXXX";
        ASSERT_NE(mkdtemp(wzor), nullptr);
        katalog_ = wzor;
        const char* path = std::getenv("PATH");
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable.
        stary_path_ = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
    }
    void TearDown() override {
        if (stary_path_) {
            setenv("PATH", stary_path_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        // With an error code, remove_all reports a failure through it instead of throwing out of
        // TearDown.
        std::error_code blad;
        fs::remove_all(katalog_, blad);
    }

    fs::path katalog_;
    std::optional<std::string> stary_path_;
};

TEST_F(OtwieranieLinku, StartsTheOpenerOnceWithTheAddressAsOneArgumentAndDoesNotWait) {
    const fs::path bin = katalog_ / "bin";
    fs::create_directory(bin);
    const fs::path starty = katalog_ / "starts";
    const fs::path argv_plik = katalog_ / "argv";
    const fs::path zwolnij = katalog_ / "release";
    const fs::path koniec = katalog_ / "finished";
    const fs::path wlamanie = katalog_ / "pwned";

    // The stub blocks until the test releases it, so "finished" can only exist right after the
    // call if the call waited for the opener.
    const fs::path stub = bin / nazwa_otwieracza;
    {
        // The inner block closes the stream before the launch: the script must be fully written,
        // and a file still open for writing may be refused for execution.
        std::ofstream s(stub);
        // The stub appends to "starts", so a second launch would leave a second line. It writes
        // the argument count and NUL-ended arguments to a temporary file and renames it, so "argv"
        // appears only when complete. Its wait is bounded to about 30 seconds, so a failed test
        // leaves no process behind for good.
        s << "#!/bin/sh\n"
          << "echo started >> '" << starty.string() << "'\n"
          << "printf '%s\\n' \"$#\" > '" << argv_plik.string() << ".tmp'\n"
          << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '" << argv_plik.string()
          << ".tmp'\n"
          << "mv '" << argv_plik.string() << ".tmp' '" << argv_plik.string() << "'\n"
          << "i=0\n"
          << "while [ ! -e '" << zwolnij.string() << "' ] && [ $i -lt 600 ]; do\n"
          << "  sleep 0.05; i=$((i+1))\n"
          << "done\n"
          << "touch '" << koniec.string() << "'\n";
    }
    fs::permissions(stub, fs::perms::owner_all);
    // The stub's directory comes first so that it is found before an installed opener; the system
    // directories stay because the script needs touch, mv and sleep.
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);

    // The address is full of shell syntax. If a shell parsed it, the command substitution would
    // create the "pwned" file that is checked for below.
    std::string adres =
        "http://x.example/?a=1&b=$(touch " + wlamanie.string() + ");`touch x`;'\"| *";
    // A child left from earlier would make the checks after the call meaningless.
    ASSERT_TRUE(brak_dzieci());

    otwieranie_linku(adres.data());

    EXPECT_FALSE(fs::exists(koniec)) << "the call waited for the opener to finish";
    // The stub is still blocked here, so the opener must be running without being this process's
    // child.
    EXPECT_TRUE(brak_dzieci()) << "a child of the game is left behind";

    // Creating the file releases the stub; the temporary stream closes at the end of the
    // statement.
    std::ofstream(zwolnij).put('\n');
    ASSERT_TRUE(doczekaj(koniec)) << "the opener was never started";
    // One argument, then the address byte for byte with its NUL. The stub touches "finished" last,
    // so both of its records are complete by now.
    EXPECT_EQ(czytaj(argv_plik), "1\n" + adres + '\0');
    EXPECT_EQ(czytaj(starty), "started\n");
    EXPECT_FALSE(fs::exists(wlamanie)) << "the address went through a shell";
    EXPECT_TRUE(brak_dzieci());
}

TEST_F(OtwieranieLinku, WithoutAnOpenerTheCallReturnsQuietly) {
    const fs::path pusty = katalog_ / "empty";
    const fs::path niewykonywalny = katalog_ / "not-executable";
    const fs::path katalog_zamiast = katalog_ / "directory";
    fs::create_directory(pusty);
    fs::create_directory(niewykonywalny);
    const fs::path uruchomiony = katalog_ / "started";
    // A newly created file has no execute permission, so the script is found in PATH but cannot be
    // started.
    std::ofstream(niewykonywalny / nazwa_otwieracza)
        << "#!/bin/sh\ntouch '" << uruchomiony.string() << "'\n";
    // Here the opener's name belongs to a directory, which cannot be executed either.
    fs::create_directories(katalog_zamiast / nazwa_otwieracza);

    for (const fs::path& katalog : {pusty, niewykonywalny, katalog_zamiast}) {
        // PATH holds only the directory under test, so an opener installed on the machine cannot
        // be found instead.
        setenv("PATH", katalog.c_str(), 1);
        std::string adres = adres_strony;
        // The capture redirects the file descriptors themselves, so it also catches what a forked
        // child prints when it fails to start the opener.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        otwieranie_linku(adres.data());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << katalog;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << katalog;
        // A child whose exec failed must have ended and been reaped too, or a second copy of the
        // game would be left.
        EXPECT_TRUE(brak_dzieci()) << katalog;
    }
    EXPECT_FALSE(fs::exists(uruchomiony));
}

#endif

}  // namespace
