// A copy of a test program started as a child process, on Windows and on POSIX systems alike,
// for the records' test programs that run under wine too.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace potomek {

#ifdef _WIN32
inline constexpr bool kWindows = true;
// How this system's text files end a line.
inline constexpr char kKoniecLinii[] = "\r\n";
using Proces = intptr_t;

// Started, not waited for; -1 when it could not be started.
inline Proces uruchom(const std::string& program, const std::vector<std::string>& argumenty) {
    // The C runtime joins the arguments with spaces: each is quoted for it.
    std::vector<std::string> slowa = {"\"" + program + "\""};
    for (const auto& argument : argumenty) {
        slowa.push_back("\"" + argument + "\"");
    }
    std::vector<const char*> argv;
    for (const auto& slowo : slowa) {
        argv.push_back(slowo.c_str());
    }
    argv.push_back(nullptr);
    return _spawnv(_P_NOWAIT, program.c_str(), argv.data());
}

// None while it runs, else its exit code (on POSIX systems 256 + the signal's number when a
// signal ended it); -1 when it could not be started.
inline std::optional<long> koniec_procesu(Proces proces) {
    const auto uchwyt = reinterpret_cast<HANDLE>(proces);
    if (proces == -1) {
        return -1;
    }
    if (WaitForSingleObject(uchwyt, 0) == WAIT_TIMEOUT) {
        return std::nullopt;
    }
    DWORD kod = 1;
    GetExitCodeProcess(uchwyt, &kod);
    CloseHandle(uchwyt);
    return static_cast<long>(kod);
}
#else
inline constexpr bool kWindows = false;
inline constexpr char kKoniecLinii[] = "\n";
using Proces = pid_t;

inline Proces uruchom(const std::string& program, const std::vector<std::string>& argumenty) {
    std::vector<std::string> slowa = {program};
    slowa.insert(slowa.end(), argumenty.begin(), argumenty.end());
    std::vector<char*> argv;
    for (auto& slowo : slowa) {
        argv.push_back(slowo.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                           : -1;
}

inline std::optional<long> koniec_procesu(Proces proces) {
    int status = 0;
    if (proces <= 0) {
        return -1;
    }
    const pid_t wynik = waitpid(proces, &status, WNOHANG);
    if (wynik == 0) {
        return std::nullopt;
    }
    if (wynik != proces) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
}
#endif

// Run to its end: its exit code (on POSIX systems 256 + the signal's number for one a signal
// ended), -1 when it could not be run.
inline long wykonaj(const std::string& program, const std::vector<std::string>& argumenty) {
    const Proces proces = uruchom(program, argumenty);
    for (;;) {
        if (const std::optional<long> koniec = koniec_procesu(proces)) {
            return *koniec;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A fresh folder of its own in the system's temporary folder, the working directory while it
// lives, which the copies started then share; removed at its end.
class KatalogPracy {
public:
    explicit KatalogPracy(const std::string& przedrostek)
        : katalog_(std::filesystem::temp_directory_path() /
                   (przedrostek +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        std::filesystem::create_directory(katalog_);
        std::filesystem::current_path(katalog_);
    }
    ~KatalogPracy() {
        std::error_code nie_szkodzi;
        std::filesystem::current_path(katalog_.parent_path(), nie_szkodzi);
        std::filesystem::remove_all(katalog_, nie_szkodzi);
    }
    KatalogPracy(const KatalogPracy&) = delete;
    KatalogPracy& operator=(const KatalogPracy&) = delete;

private:
    std::filesystem::path katalog_;
};

}  // namespace potomek
