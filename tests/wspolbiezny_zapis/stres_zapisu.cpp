// Many games saving records into one file at once, through the game's own records code:
//   stres_zapisu [processes [saves [lock limit in ms [stop in ms [folder mode]]]]]
// (8, 200, 60000, 0 and none by default) starts that many copies of itself in a fresh directory,
// each raising the record of its own row (process p: row p % 5) at every save, as the game offers a
// score, and then making the game's last offer at its close. It reads the file all the while:
// every read must find five whole lines, and no row may ever go down. At the end each row must
// hold the highest value any process gave it: no save may lose a record another one saved. Exit
// 0 when all of that holds; the figures go to stdout, with how many saves gave up waiting for
// the lock and wrote nothing (the game's own limit is 1000 ms). With a stop, process 0 is
// stopped once (SIGSTOP; on Windows its threads suspended) between its read and its replace
// (while its temporary file stands, the lock held), for that long: a slow disk or a loaded
// machine at its worst, which every save of the others that gives up on the lock meanwhile must
// survive. With a folder mode (octal; POSIX systems), the directory is given that mode while
// they save, and they save as an ordinary user (nobody, when started as root, whom no mode
// stops): 300 is a folder its games may write but not list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../potomek.h"
#include "punkty.h"

#ifdef _WIN32
// After windows.h (potomek.h), which it builds on.
#include <tlhelp32.h>
#else
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

namespace fs = std::filesystem;
using potomek::kKoniecLinii;
using potomek::koniec_procesu;
using potomek::kWindows;
using potomek::Proces;
using potomek::uruchom;

#ifdef _WIN32
void przerwa() {
    Sleep(1);
}

// The process's own number, which names its temporary file.
long numer(Proces proces) {
    return static_cast<long>(GetProcessId(reinterpret_cast<HANDLE>(proces)));
}

// Every thread of the process suspended (once each has really stopped: GetThreadContext waits
// for that) or resumed; false when it has none left.
bool wstrzymaj(Proces proces, bool wstrzymac) {
    const DWORD pid = GetProcessId(reinterpret_cast<HANDLE>(proces));
    const HANDLE watki = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (watki == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool jest = false;
    THREADENTRY32 watek{};
    watek.dwSize = sizeof watek;
    for (BOOL dalej = Thread32First(watki, &watek); dalej; dalej = Thread32Next(watki, &watek)) {
        if (watek.th32OwnerProcessID != pid) {
            continue;
        }
        const HANDLE uchwyt =
            OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, watek.th32ThreadID);
        if (uchwyt == nullptr) {
            continue;
        }
        if (wstrzymac && SuspendThread(uchwyt) != static_cast<DWORD>(-1)) {
            CONTEXT stan{};
            stan.ContextFlags = CONTEXT_CONTROL;
            GetThreadContext(uchwyt, &stan);
            jest = true;
        } else if (!wstrzymac) {
            ResumeThread(uchwyt);
            jest = true;
        }
        CloseHandle(uchwyt);
    }
    CloseHandle(watki);
    return jest;
}

bool zatrzymaj(Proces proces) {
    return wstrzymaj(proces, true);
}

void wznow(Proces proces) {
    wstrzymaj(proces, false);
}
#else
void przerwa() {
    const timespec milisekunda{0, 1000000};
    nanosleep(&milisekunda, nullptr);
}

long numer(Proces proces) {
    return static_cast<long>(proces);
}

// SIGSTOP, and back once it has stopped; false when it ended instead. It is left waitable, so
// that the loop in main still learns of its end.
bool zatrzymaj(Proces proces) {
    siginfo_t stan{};
    return kill(proces, SIGSTOP) == 0 &&
           waitid(P_PID, static_cast<id_t>(proces), &stan, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
           stan.si_code == CLD_STOPPED;
}

void wznow(Proces proces) {
    kill(proces, SIGCONT);
}
#endif

// Process p's k-th save (k from 1): values of different processes never meet, and each
// process's values grow.
int wartosc(int proces, int procesy, int zapis) {
    return zapis * procesy + proces;
}

// Exit code of a process whose records never reached the file, even at its close.
const int kNiezapisane = 251;

// The saver to be stopped goes on saving past its count until the reader has caught it between
// its read and its replace and let it go again, which the reader tells it with this file: on a
// fast disk or a quiet moment it could otherwise be through all its saves before that. It then
// leaves the number of its last save in kOstatni, since its row's highest value depends on it.
const char kZlapany[] = "zlapany";
const char kOstatni[] = "ostatni";

// One game: what it loads at start-up, then one record after another in its own row, each
// offered as the game offers a score at a game over, and at the end the last offer, as at the
// game's close. With a limit of a minute every save takes its turn; with the game's own second,
// eight games saving back to back on a loaded machine can keep one waiting longer, and that save
// then writes nothing and leaves its record to the next offer. The close waits as long as the
// game's does, and is tried again should a stopped saver outlast even that, which no record may
// be lost to. Its exit code is how many of its saves gave up (at most 250), or kNiezapisane.
// With `do_zlapania`, it saves on past `zapisy` until kZlapany is there (see above).
int dziecko(int proces, int procesy, int zapisy, int limit, bool do_zlapania) {
    int rekordy[5] = {0, 0, 0, 0, 0};
    {
        std::ifstream odczyt(plik_rekordow);
        wczytaj_rekordy(odczyt, rekordy);
    }
    ZAPIS_PLIKU zapis;
    const int slot = proces % 5;
    bool niezapisane = false;
    int oddane = 0;
    int k = 1;
    const int najwiecej = 100 * zapisy;  // caught long before, unless the reader cannot catch
    for (; k <= zapisy || (do_zlapania && k <= najwiecej && !fs::exists(kZlapany)); ++k) {
        if (zaproponuj_wynik(zapis, rekordy, niezapisane, slot, wartosc(proces, procesy, k),
                             plik_rekordow, std::chrono::milliseconds(limit)) &&
            niezapisane) {
            ++oddane;
        }
    }
    if (do_zlapania) {
        std::ofstream(kOstatni) << k - 1 << "\n";
    }
    const auto na_koniec = std::max(std::chrono::milliseconds(limit), limit_ostatniej_blokady);
    for (int raz = 0; niezapisane && raz < 10; ++raz) {
        zaproponuj_wynik(zapis, rekordy, niezapisane, slot, 0, plik_rekordow, na_koniec);
    }
    return niezapisane ? kNiezapisane : std::min(oddane, 250);
}

// The five values of a whole file: five lines, each a number and this system's line end.
bool cale(const std::string& tresc, int (&rekordy)[5]) {
    std::size_t poczatek = 0;
    for (int& rekord : rekordy) {
        const std::size_t koniec = tresc.find(kKoniecLinii, poczatek);
        if (koniec == std::string::npos || koniec == poczatek) {
            return false;
        }
        const std::string liczba = tresc.substr(poczatek, koniec - poczatek);
        if (liczba.find_first_not_of("-0123456789") != std::string::npos) {
            return false;
        }
        rekord = std::atoi(liczba.c_str());
        poczatek = koniec + std::strlen(kKoniecLinii);
    }
    return poczatek == tresc.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "dziecko") == 0) {
        return dziecko(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                       std::atoi(argv[5]), std::strcmp(argv[6], "1") == 0);
    }
    const int procesy = argc > 1 ? std::atoi(argv[1]) : 8;
    const int zapisy = argc > 2 ? std::atoi(argv[2]) : 200;
    const int limit = argc > 3 ? std::atoi(argv[3]) : 60000;
    const int przestoj = argc > 4 ? std::atoi(argv[4]) : 0;
    const long tryb = argc > 5 ? std::strtol(argv[5], nullptr, 8) : -1;
    if (procesy < 1 || zapisy < 1 || limit < 1 || przestoj < 0 || argc > 6 ||
        (argc > 5 && (kWindows || tryb < 0 || tryb > 0777))) {
        std::cerr << "usage: stres_zapisu [processes [saves [lock limit in ms [stop in ms [folder "
                     "mode]]]]]\n";
        return 2;
    }
    const std::string program = fs::absolute(argv[0]).string();
    const potomek::KatalogPracy katalog("zelvon-stres-");
    std::ofstream(plik_rekordow) << "0\n0\n0\n0\n0\n";
#ifndef _WIN32
    if (tryb >= 0) {
        if (geteuid() == 0 &&
            (chown(".", 65534, 65534) != 0 || chown(plik_rekordow, 65534, 65534) != 0 ||
             setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            std::cerr << "could not become nobody: " << std::strerror(errno) << "\n";
            return 2;
        }
        fs::permissions(".", static_cast<fs::perms>(tryb));
    }
#endif

    const auto poczatek = std::chrono::steady_clock::now();
    std::vector<Proces> dzieci;
    for (int p = 0; p < procesy; ++p) {
        const bool do_zlapania = p == 0 && przestoj > 0;
        dzieci.push_back(uruchom(
            program, {"dziecko", std::to_string(p), std::to_string(procesy), std::to_string(zapisy),
                      std::to_string(limit), do_zlapania ? "1" : "0"}));
    }

    // The reader: whole files only, and no row ever lower than it was.
    int bledy = 0;
    long odczyty = 0;
    long zajety = 0;
    int widziane[5] = {0, 0, 0, 0, 0};
    const auto czytaj = [&] {
        std::ifstream wejscie(plik_rekordow, std::ios::binary);
        if (!wejscie) {
            ++zajety;
            // Windows keeps a file being replaced from being opened for that moment; a POSIX
            // rename leaves no moment without the file.
            if (!kWindows && ++bledy <= 5) {
                std::cerr << "the records file could not be opened\n";
            }
            return;
        }
        std::ostringstream tresc;
        tresc << wejscie.rdbuf();
        int rekordy[5];
        ++odczyty;
        if (!cale(tresc.str(), rekordy)) {
            if (++bledy <= 5) {
                std::cerr << "not a whole file: \"" << tresc.str() << "\"\n";
            }
            return;
        }
        for (int i = 0; i < 5; ++i) {
            if (rekordy[i] < widziane[i] && ++bledy <= 5) {
                std::cerr << "row " << i << " went down from " << widziane[i] << " to "
                          << rekordy[i] << "\n";
            }
            widziane[i] = std::max(widziane[i], rekordy[i]);
        }
    };
    // Process 0 stopped between its read and its replace: stopped at a moment of the reader's
    // choosing, again and again, until its temporary file is there once it has stopped, and then
    // held so. (Stopped only when the file was seen first, it would nearly always stop after
    // the replace on a fast disk, where the file lives for microseconds.)
    bool zatrzymany = false;
    bool wznowiony = false;
    auto od_zatrzymania = std::chrono::steady_clock::now();
    const auto zatrzymuj = [&] {
        const Proces cel = dzieci.front();
        if (wznowiony) {
            return;
        }
        if (zatrzymany) {
            if (std::chrono::steady_clock::now() - od_zatrzymania >=
                std::chrono::milliseconds(przestoj)) {
                std::ofstream(kZlapany) << "\n";
                wznow(cel);
                wznowiony = true;
            }
            return;
        }
        const std::string tymczasowy =
            std::string(plik_rekordow) + "." + std::to_string(numer(cel)) + ".tmp";
        if (!zatrzymaj(cel)) {
            return;
        }
        if (fs::exists(tymczasowy)) {
            zatrzymany = true;
            od_zatrzymania = std::chrono::steady_clock::now();
        } else {
            wznow(cel);
        }
    };

    // Read while any of them still saves.
    int nieudane = 0;
    int niezapisane = 0;
    long oddane = 0;
    const std::vector<Proces> wszystkie = dzieci;
    while (!dzieci.empty()) {
        czytaj();
        if (przestoj > 0 && dzieci.front() == wszystkie.front()) {
            zatrzymuj();
        }
        przerwa();
        for (auto dziecko = dzieci.begin(); dziecko != dzieci.end();) {
            const long ktory = numer(*dziecko);  // before its end closes a Windows handle
            const auto koniec = koniec_procesu(*dziecko);
            if (koniec) {
                if (*koniec >= 0 && *koniec <= 250) {
                    oddane += *koniec;
                } else if (*koniec == kNiezapisane) {
                    ++niezapisane;
                } else {
                    ++nieudane;
                    std::cerr << "the saver numbered " << ktory << " ended with " << *koniec
                              << (!kWindows && *koniec > 256 ? " (256 + its signal)" : "") << "\n";
                }
                dziecko = dzieci.erase(dziecko);
            } else {
                ++dziecko;
            }
        }
    }
    const double sekundy =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - poczatek).count();

    int oczekiwane[5] = {0, 0, 0, 0, 0};
    for (int p = 0; p < procesy; ++p) {
        int ostatni = zapisy;
        if (p == 0 && przestoj > 0) {
            std::ifstream(kOstatni) >> ostatni;
        }
        oczekiwane[p % 5] = std::max(oczekiwane[p % 5], wartosc(p, procesy, ostatni));
    }
    fs::remove(kZlapany);
    fs::remove(kOstatni);
    int koncowe[5] = {0, 0, 0, 0, 0};
    std::ifstream wejscie(plik_rekordow, std::ios::binary);
    std::ostringstream tresc;
    tresc << wejscie.rdbuf();
    wejscie.close();
    const bool caly_plik = cale(tresc.str(), koncowe);
    bool zgodne = caly_plik;
    for (int i = 0; i < 5; ++i) {
        zgodne = zgodne && koncowe[i] == oczekiwane[i];
    }
    std::vector<std::string> pozostale;
    if (tryb >= 0) {
        fs::permissions(".", fs::perms::owner_all);
    }
    for (const auto& wpis : fs::directory_iterator(".")) {
        const std::string nazwa = wpis.path().filename().string();
        // In a folder the games cannot list, their lock is a file of its own, and stays.
        if (!(nazwa == std::string(plik_rekordow) + ".lock" && tryb >= 0 && (tryb & 0444) == 0)) {
            pozostale.push_back(nazwa);
        }
    }

    std::cout << procesy << " processes x " << zapisy << " saves, lock limit " << limit << " ms"
              << (tryb >= 0 ? ", in a folder of mode " + std::string(argv[5]) : std::string())
              << ", in " << sekundy << " s; " << oddane
              << " saves gave up on the lock and wrote nothing; " << odczyty
              << " reads of the file meanwhile (" << zajety << " times it could not be"
              << " opened), " << bledy << " faults seen\n";
    if (przestoj > 0) {
        std::cout << "process 0 " << (zatrzymany ? "was" : "was never") << " stopped for "
                  << przestoj << " ms between its read and its replace\n";
    }
    std::cout << "rows at the end:";
    for (int i = 0; i < 5; ++i) {
        std::cout << " " << koncowe[i] << " (highest given " << oczekiwane[i] << ")";
    }
    std::cout << "\n";

    bool dobrze = true;
    if (nieudane > 0) {
        std::cerr << nieudane << " saving processes failed\n";
        dobrze = false;
    }
    if (niezapisane > 0) {
        std::cerr << niezapisane << " saving processes never had their records saved\n";
        dobrze = false;
    }
    if (przestoj > 0 && !zatrzymany) {
        std::cerr << "process 0 was never caught between its read and its replace\n";
        dobrze = false;
    }
    if (bledy > 0 || odczyty == 0) {
        std::cerr << "the reader saw " << bledy << " faults in " << odczyty << " reads\n";
        dobrze = false;
    }
    if (!zgodne) {
        std::cerr << "the rows at the end are not the highest values given: \"" << tresc.str()
                  << "\"\n";
        dobrze = false;
    }
    if (pozostale.size() != 1) {
        std::cerr << "left in the directory:";
        for (const auto& nazwa : pozostale) {
            std::cerr << " " << nazwa;
        }
        std::cerr << "\n";
        dobrze = false;
    }
    return dobrze ? 0 : 1;
}
