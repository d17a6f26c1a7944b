// DOTACJA's launcher: the registry and the shell on Windows, the desktop's opener elsewhere.
#include "otwieranie_linku.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
// shellapi.h relies on the types from windows.h.
#include <shellapi.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;
#endif

std::optional<std::string> sciezka_programu(const std::string& polecenie) {
    const std::string::size_type cudzyslow = polecenie.find('"');
    const std::string::size_type exe = polecenie.find(".exe");
    if (cudzyslow == std::string::npos || exe == std::string::npos || exe < cudzyslow) {
        return std::nullopt;
    }
    // One character past ".exe" is kept: in a well-formed command it is the closing quote, and
    // ShellExecute wants the path quoted as a whole. substr stops early when the text ends first.
    return polecenie.substr(cudzyslow, exe + 5 - cudzyslow);
}

#ifdef _WIN32

void otwieranie_linku(char* adres) {
    HKEY klucz;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "HTTP\\shell\\open\\command", 0, KEY_READ, &klucz) !=
        ERROR_SUCCESS) {
        return;
    }
    char bufor[256];
    DWORD typ = 0;
    DWORD rozmiar = sizeof bufor;
    // The type is deliberately ignored: a REG_EXPAND_SZ command is used as stored, unexpanded.
    const LONG wynik =
        RegQueryValueExA(klucz, "", nullptr, &typ, reinterpret_cast<BYTE*>(bufor), &rozmiar);
    RegCloseKey(klucz);
    // ERROR_MORE_DATA (a command longer than the buffer) lands here too: a cut-off command could
    // name the wrong program.
    if (wynik != ERROR_SUCCESS) {
        return;
    }
    const char* const poczatek = bufor;
    const char* const koniec = bufor + std::min<DWORD>(rozmiar, sizeof bufor);
    const std::string polecenie(poczatek, std::find(poczatek, koniec, '\0'));

    const std::optional<std::string> program = sciezka_programu(polecenie);
    if (!program) {
        return;
    }
    // Only the address goes to the browser: the registry's own arguments ("%1" and the rest)
    // are left out.
    ShellExecuteA(nullptr, "open", program->c_str(), adres, nullptr, SW_SHOWNORMAL);
}

#else

namespace {

// The PATH search is done here, before fork, because the child may only call
// async-signal-safe functions (the game has other threads) and execvp is not one of them.
std::string znajdz_na_path(const std::string& nazwa) {
    const char* zmienna = std::getenv("PATH");
    const std::string path = zmienna != nullptr ? zmienna : "/usr/local/bin:/usr/bin:/bin";
    std::string::size_type poczatek = 0;
    while (true) {
        const std::string::size_type dwukropek = path.find(':', poczatek);
        std::string katalog = path.substr(
            poczatek, dwukropek == std::string::npos ? std::string::npos : dwukropek - poczatek);
        if (katalog.empty()) {
            katalog = ".";  // an empty PATH entry means the current directory
        }
        const std::string kandydat = katalog + "/" + nazwa;
        struct stat info;
        if (stat(kandydat.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(kandydat.c_str(), X_OK) == 0) {
            return kandydat;
        }
        if (dwukropek == std::string::npos) {
            return {};
        }
        poczatek = dwukropek + 1;
    }
}

}  // namespace

void otwieranie_linku(char* adres) {
    if (adres == nullptr) {
        return;
    }
    const std::string program = znajdz_na_path(nazwa_otwieracza);
    if (program.empty()) {
        return;
    }
    // Passed as one argv entry and never through a shell, so nothing in the address is
    // interpreted.
    char* const argumenty[] = {const_cast<char*>(nazwa_otwieracza), adres, nullptr};

    // Double fork: the middle child starts the opener and exits at once, so the opener is
    // adopted by init, which reaps it. We wait only for the middle child, which takes no
    // time, and leave no zombie behind while the browser keeps running.
    const pid_t posrednik = fork();
    if (posrednik < 0) {
        return;
    }
    if (posrednik == 0) {
        const pid_t otwierajacy = fork();
        if (otwierajacy == 0) {
            execve(program.c_str(), argumenty, environ);
            _exit(127);
        }
        _exit(otwierajacy < 0 ? 1 : 0);
    }
    int stan;
    while (waitpid(posrednik, &stan, 0) < 0 && errno == EINTR) {
    }
}

#endif
