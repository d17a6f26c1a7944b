// A record save killed with SIGKILL at any moment must leave "wyniki.dat" holding exactly the old
// records or exactly the new ones: never missing (when there was one), empty or half written.
// The saving is done by zapis_rekordu, a separate program on the game's code; it is killed at
// every system call of the save in turn under ptrace, then at random moments of a run of saves.
// A temporary file left by a kill is expected (nothing can clean up after SIGKILL), but it must
// never stand in for the records. What only a power cut would show, the order of the flush to
// disk and the rename, is read from the same tracing, and so is what a signal that ends the
// game (SIGTERM, SIGHUP, SIGINT) does before and during a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kPlik[] = "wyniki.dat";

std::optional<std::string> czytaj(const fs::path& plik) {
    std::ifstream wejscie(plik, std::ios::binary);
    if (!wejscie) {
        return std::nullopt;
    }
    std::ostringstream tresc;
    tresc << wejscie.rdbuf();
    return tresc.str();
}

void pisz(const fs::path& plik, const std::string& tresc) {
    std::ofstream(plik, std::ios::binary | std::ios::trunc) << tresc;
}

// A fresh directory for one run of the helper, removed with everything left in it.
class Katalog {
public:
    Katalog() {
        std::string wzor = (fs::temp_directory_path() / "zelvon-zabicie-XXXXXX").string();
        if (mkdtemp(wzor.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        sciezka_ = wzor;
    }
    ~Katalog() {
        std::error_code blad;
        fs::remove_all(sciezka_, blad);
    }
    Katalog(const Katalog&) = delete;
    Katalog& operator=(const Katalog&) = delete;
    const fs::path& sciezka() const { return sciezka_; }

    // Everything in it but the records file.
    std::vector<std::string> inne() const {
        std::vector<std::string> nazwy;
        for (const auto& wpis : fs::directory_iterator(sciezka_)) {
            if (wpis.path().filename() != kPlik) {
                nazwy.push_back(wpis.path().filename().string());
            }
        }
        return nazwy;
    }

private:
    fs::path sciezka_;
};

// Starts zapis_rekordu in `katalog` with `argumenty`. The child waits for a byte on `start`
// before it execs, so the caller can prepare things that depend on its pid; with `sledzony` it
// asks to be traced first, with `wyjscie` >= 0 its stdout goes there, and it starts with the
// signals `ignorowane` ignored, as nohup or a shell's background job starts a program.
pid_t uruchom(const fs::path& katalog, const std::vector<std::string>& argumenty, int start,
              bool sledzony, int wyjscie = -1, const std::vector<int>& ignorowane = {}) {
    std::vector<std::string> slowa = {ZELVON_ZAPIS_REKORDU};
    slowa.insert(slowa.end(), argumenty.begin(), argumenty.end());
    std::vector<char*> argv;
    for (auto& slowo : slowa) {
        argv.push_back(slowo.data());
    }
    argv.push_back(nullptr);
    const std::string sciezka = katalog.string();
    const pid_t rodzic = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != rodzic || chdir(sciezka.c_str()) != 0) {
            _exit(126);
        }
        if (wyjscie >= 0) {
            dup2(wyjscie, STDOUT_FILENO);
        }
        for (const int sygnal : ignorowane) {
            signal(sygnal, SIG_IGN);
        }
        char bajt;
        if (read(start, &bajt, 1) != 1) {
            _exit(126);
        }
        if (sledzony) {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

struct Rura {
    int czytaj = -1;
    int pisz = -1;
    Rura() {
        int konce[2];
        if (pipe2(konce, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe2 failed");
        }
        czytaj = konce[0];
        pisz = konce[1];
    }
    ~Rura() {
        close(czytaj);
        close(pisz);
    }
    void pusc() const {
        const char bajt = 1;
        if (write(pisz, &bajt, 1) != 1) {
            throw std::runtime_error("pipe write failed");
        }
    }
};

// A system call as it was entered: its number and its first argument.
struct Wywolanie {
    long numer;
    long argument;
};

struct Przebieg {
    pid_t pid = -1;
    bool zabity = false;  // false: it ran to its end
    int status = 0;
    int stopy = 0;                     // system call stops seen after the save began
    std::vector<Wywolanie> wywolania;  // the calls entered after the save began, in order
};

// One traced run of "zapis_rekordu raz": SIGKILL at the k-th system call stop (entries and exits
// both count) after the marker that opens the save; k = 0 lets it finish.
// The helper started under this process's trace and let go to its first system call stop.
pid_t uruchom_sledzony(const fs::path& katalog, const std::vector<std::string>& argumenty,
                       int wyjscie = -1) {
    Rura start;
    const pid_t pid = uruchom(katalog, argumenty, start.czytaj, true, wyjscie);
    start.pusc();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        throw std::runtime_error("the helper did not stop for its tracer");
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    return pid;
}

Przebieg przebieg_sledzony(const fs::path& katalog, int k) {
    Przebieg wynik;
    wynik.pid = uruchom_sledzony(katalog, {"raz"});
    int status = 0;
    bool zapis_trwa = false;
    for (;;) {
        if (waitpid(wynik.pid, &status, 0) != wynik.pid) {
            throw std::runtime_error("waitpid failed");
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            wynik.status = status;
            return wynik;
        }
        const int sygnal = WSTOPSIG(status);
        long przekaz = 0;
        if (sygnal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (zapis_trwa && ptrace(PTRACE_GET_SYSCALL_INFO, wynik.pid, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                wynik.wywolania.push_back(
                    {static_cast<long>(info.entry.nr), static_cast<long>(info.entry.args[0])});
            }
            if (zapis_trwa && ++wynik.stopy == k) {
                kill(wynik.pid, SIGKILL);
                waitpid(wynik.pid, &status, 0);
                wynik.zabity = true;
                wynik.status = status;
                return wynik;
            }
        } else if (sygnal == SIGUSR2) {
            zapis_trwa = true;  // the marker; not passed on
        } else if (sygnal != SIGTRAP) {
            przekaz = sygnal;
        }
        ptrace(PTRACE_SYSCALL, wynik.pid, nullptr, reinterpret_cast<void*>(przekaz));
    }
}

std::string linie(const std::vector<int>& rekordy) {
    std::string tekst;
    for (int rekord : rekordy) {
        tekst += std::to_string(rekord) + '\n';
    }
    return tekst;
}

std::string nazwa_tymczasowego(pid_t pid) {
    return std::string(kPlik) + "." + std::to_string(pid) + ".tmp";
}

// What a kill may leave besides the records file: at most the temporary file of the process
// killed, holding the start of the new lines.
void sprawdz_pozostalosci(const Katalog& katalog, pid_t pid, const std::string& nowe,
                          int& tymczasowe) {
    const auto inne = katalog.inne();
    ASSERT_LE(inne.size(), 1u) << "left behind: " << ::testing::PrintToString(inne);
    if (inne.empty()) {
        return;
    }
    ASSERT_EQ(inne[0], nazwa_tymczasowego(pid));
    const auto tresc = czytaj(katalog.sciezka() / inne[0]);
    ASSERT_TRUE(tresc);
    EXPECT_EQ(nowe.compare(0, tresc->size(), *tresc), 0)
        << "the temporary file holds \"" << *tresc << "\", not the start of \"" << nowe << "\"";
    ++tymczasowe;
}

bool jedno_z(long numer, const std::vector<long>& numery) {
    return std::find(numery.begin(), numery.end(), numer) != numery.end();
}

const std::vector<long> kZapisy = {SYS_write, SYS_pwrite64, SYS_writev};
const std::vector<long> kUtrwalenia = {SYS_fsync, SYS_fdatasync};
const std::vector<long> kZastapienia = {
#ifdef SYS_rename
    SYS_rename,
#endif
    SYS_renameat, SYS_renameat2};

struct Stare {
    const char* opis;
    std::optional<std::string> tresc;  // none: no records file yet
    std::string nowe;                  // after one more point for 5 colours
};

const Stare kStare[] = {
    {"LF lines", "11\n22\n33\n44\n55\n", "11\n22\n34\n44\n55\n"},
    {"CR LF lines", "11\r\n22\r\n33\r\n44\r\n55\r\n", "11\n22\n34\n44\n55\n"},
    {"no file yet", std::nullopt, "0\n0\n1\n0\n0\n"},
};

TEST(PrzerwanyZapis, KilledAtEverySystemCallOfTheSaveTheFileIsOldOrNew) {
    for (const Stare& stare : kStare) {
        SCOPED_TRACE(stare.opis);
        int zabicia = 0;
        int stare_zostaly = 0;
        int nowe_byly = 0;
        int tymczasowe = 0;
        bool ukonczony = false;
        // Kill at stop 1, 2, ... until a run gets to its end before its stop comes.
        for (int k = 1; !ukonczony && k < 10000; ++k) {
            SCOPED_TRACE("killed at system call stop " + std::to_string(k));
            Katalog katalog;
            if (stare.tresc) {
                pisz(katalog.sciezka() / kPlik, *stare.tresc);
            }
            const Przebieg przebieg = przebieg_sledzony(katalog.sciezka(), k);
            const auto po = czytaj(katalog.sciezka() / kPlik);
            if (!przebieg.zabity) {
                ukonczony = true;
                ASSERT_TRUE(WIFEXITED(przebieg.status) && WEXITSTATUS(przebieg.status) == 0)
                    << "status " << przebieg.status;
                ASSERT_GT(przebieg.stopy, 0) << "the save's marker never came";
                EXPECT_EQ(po, stare.nowe);
                EXPECT_TRUE(katalog.inne().empty()) << ::testing::PrintToString(katalog.inne());
                continue;
            }
            ++zabicia;
            ASSERT_TRUE(WIFSIGNALED(przebieg.status) && WTERMSIG(przebieg.status) == SIGKILL);
            if (po == stare.tresc) {
                // Once the new records have been in place, no later kill may bring back the old.
                ASSERT_EQ(nowe_byly, 0) << "old records again after the new ones";
                ++stare_zostaly;
            } else {
                ASSERT_EQ(po, stare.nowe) << "neither the old nor the new records";
                ++nowe_byly;
            }
            ASSERT_NO_FATAL_FAILURE(
                sprawdz_pozostalosci(katalog, przebieg.pid, stare.nowe, tymczasowe));
        }
        ASSERT_TRUE(ukonczony);
        // Kills before and after the new file takes the old one's place: the save was covered.
        EXPECT_GT(stare_zostaly, 0);
        EXPECT_GT(nowe_byly, 0);
        std::cout << "[ kills    ] " << stare.opis << ": " << zabicia << " kills, " << stare_zostaly
                  << " left the old file, " << nowe_byly << " the new one, " << tymczasowe
                  << " a temporary file\n";
    }
}

std::string opis(const std::vector<Wywolanie>& wywolania) {
    std::ostringstream tekst;
    for (const Wywolanie& w : wywolania) {
        const char* nazwa = jedno_z(w.numer, kZapisy)        ? "write"
                            : jedno_z(w.numer, kUtrwalenia)  ? "fsync"
                            : w.numer == SYS_close           ? "close"
                            : jedno_z(w.numer, kZastapienia) ? "rename"
                                                             : nullptr;
        if (nazwa && jedno_z(w.numer, kZastapienia)) {
            tekst << nazwa << " ";
        } else if (nazwa) {
            tekst << nazwa << "(" << w.argument << ") ";
        } else {
            tekst << "#" << w.numer << " ";
        }
    }
    return tekst.str();
}

// A kill cannot tell a save that skips the flush to disk, or flushes too late, from a good
// one: what a process has written survives its death in the page cache, and only a power cut
// loses it. So the order is read from the save's own system calls: after the last write to the
// temporary file come its flush and its close, and only then the rename over the records.
TEST(PrzerwanyZapis, TheFileIsFlushedAndClosedBeforeItReplacesTheRecords) {
    for (const Stare& stare : kStare) {
        SCOPED_TRACE(stare.opis);
        Katalog katalog;
        if (stare.tresc) {
            pisz(katalog.sciezka() / kPlik, *stare.tresc);
        }
        const Przebieg przebieg = przebieg_sledzony(katalog.sciezka(), 0);
        ASSERT_FALSE(przebieg.zabity);
        ASSERT_EQ(czytaj(katalog.sciezka() / kPlik), stare.nowe);
        const std::vector<Wywolanie>& w = przebieg.wywolania;
        SCOPED_TRACE("the save's calls: " + opis(w));

        const auto ostatnie_przed = [&](std::size_t koniec, auto&& warunek) {
            for (std::size_t i = koniec; i-- > 0;) {
                if (warunek(w[i])) {
                    return i;
                }
            }
            return w.size();
        };
        const std::size_t zastapienie = ostatnie_przed(
            w.size(), [](const Wywolanie& x) { return jedno_z(x.numer, kZastapienia); });
        ASSERT_LT(zastapienie, w.size()) << "no rename";
        const std::size_t zapis = ostatnie_przed(
            zastapienie, [](const Wywolanie& x) { return jedno_z(x.numer, kZapisy); });
        ASSERT_LT(zapis, w.size()) << "no write before the rename";
        const long plik = w[zapis].argument;
        const auto na_pliku = [&](std::vector<long> numery) {
            return [plik, numery](const Wywolanie& x) {
                return jedno_z(x.numer, numery) && x.argument == plik;
            };
        };
        // Searched back from the rename: a close, before it a flush, before that the last write.
        const std::size_t zamkniecie = ostatnie_przed(zastapienie, na_pliku({SYS_close}));
        ASSERT_LT(zamkniecie, w.size()) << "the file is not closed before the rename";
        const std::size_t utrwalenie = ostatnie_przed(zamkniecie, na_pliku(kUtrwalenia));
        ASSERT_LT(utrwalenie, w.size()) << "the file is not flushed before it is closed";
        EXPECT_GT(utrwalenie, zapis) << "the flush comes before the last write";
        // The rename changed the folder, which holds the new name only once it is flushed too.
        EXPECT_TRUE(std::any_of(w.begin() + static_cast<long>(zastapienie) + 1, w.end(),
                                [](const Wywolanie& x) { return jedno_z(x.numer, kUtrwalenia); }))
            << "the folder is not flushed after the rename";
    }
}

// A game ended by a signal: one before its save at a game over, as the session ends, and one
// more at the k-th system call stop of that save (or after it), as a second one while it runs.
struct PrzebiegSygnalow {
    pid_t pid = -1;
    int status = 0;
    bool po_zapisie = false;  // the save ended before stop k came: the second signal came then
    int odebrane = 0;         // deliveries of the signal to the game's handler
    int w_obsludze = 0;       // system calls made inside the handler, its return aside
    int zastapienia = 0;      // renames from the save's start to the end of the process
};

PrzebiegSygnalow przebieg_z_sygnalami(const fs::path& katalog, const char* tryb, int k,
                                      int sygnal) {
    PrzebiegSygnalow wynik;
    const int nic = open("/dev/null", O_WRONLY | O_CLOEXEC);
    wynik.pid = uruchom_sledzony(katalog, {tryb}, nic);
    close(nic);
    int status = 0;
    bool po_markerze = false;
    bool zapis_trwa = false;
    bool drugi_wyslany = false;
    bool w_obsludze = false;
    int stopy = 0;
    for (;;) {
        if (waitpid(wynik.pid, &status, 0) != wynik.pid) {
            throw std::runtime_error("waitpid failed");
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            wynik.status = status;
            return wynik;
        }
        const int stop = WSTOPSIG(status);
        long przekaz = 0;
        if (stop == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, wynik.pid, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                const long numer = static_cast<long>(info.entry.nr);
                if (w_obsludze && numer == SYS_rt_sigreturn) {
                    w_obsludze = false;
                } else if (w_obsludze) {
                    ++wynik.w_obsludze;
                }
                if (po_markerze && jedno_z(numer, kZastapienia)) {
                    ++wynik.zastapienia;
                }
            }
            if (zapis_trwa && ++stopy == k) {
                kill(wynik.pid, sygnal);
                drugi_wyslany = true;
            }
        } else if (stop == SIGUSR2) {
            po_markerze = true;
            zapis_trwa = true;
            kill(wynik.pid, sygnal);
        } else if (stop == SIGUSR1) {
            zapis_trwa = false;
            if (!drugi_wyslany) {
                wynik.po_zapisie = true;
                kill(wynik.pid, sygnal);
                drugi_wyslany = true;
            }
        } else if (stop == sygnal) {
            ++wynik.odebrane;
            w_obsludze = true;
            przekaz = stop;
        } else if (stop != SIGTRAP) {
            przekaz = stop;
        }
        ptrace(PTRACE_SYSCALL, wynik.pid, nullptr, reinterpret_cast<void*>(przekaz));
    }
}

// One save under signals, `tryb` choosing which (zapis_rekordu's sygnal or koniec): the first
// signal before it, the second at each system call stop of it in turn, run after run, until one
// run's save ends before its stop comes and the second signal comes after the save.
void sygnaly_w_zapisie(const char* tryb) {
    const Stare& stare = kStare[0];
    const int sygnaly[] = {SIGTERM, SIGHUP, SIGINT};
    bool po_zapisie = false;
    int k = 1;
    for (; !po_zapisie && k < 10000; ++k) {
        const int sygnal = sygnaly[k % 3];
        SCOPED_TRACE(std::string(strsignal(sygnal)) + ", the second at system call stop " +
                     std::to_string(k));
        Katalog katalog;
        pisz(katalog.sciezka() / kPlik, *stare.tresc);
        const PrzebiegSygnalow przebieg = przebieg_z_sygnalami(katalog.sciezka(), tryb, k, sygnal);
        po_zapisie = przebieg.po_zapisie;
        ASSERT_TRUE(WIFEXITED(przebieg.status) && WEXITSTATUS(przebieg.status) == 0)
            << "status " << przebieg.status;
        EXPECT_EQ(przebieg.odebrane, 2);
        EXPECT_EQ(przebieg.w_obsludze, 0) << "the signal handler made system calls";
        EXPECT_EQ(przebieg.zastapienia, 1) << "the records were replaced more than once or never";
        EXPECT_EQ(czytaj(katalog.sciezka() / kPlik), stare.nowe);
        EXPECT_TRUE(katalog.inne().empty()) << ::testing::PrintToString(katalog.inne());
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(po_zapisie);
    std::cout << "[ signals  ] " << tryb << ": " << k - 1
              << " runs, a second signal at each system call stop\n";
}

// The ends of a session the game catches (SIGTERM, SIGHUP, SIGINT) only raise a flag: the
// handler makes no system call, so a save never runs inside it, and a second signal at any
// moment of the save neither cuts it short nor makes it again. The game then leaves normally.
// Both saves a signal can meet: the one at a game over, and the last offer the way out makes
// once the first signal has ended the loop.
TEST(PrzerwanyZapis, SignalsBeforeAndDuringTheSaveLeaveItWholeAndMadeOnce) {
    for (const char* tryb : {"sygnal", "koniec"}) {
        SCOPED_TRACE(std::strcmp(tryb, "sygnal") == 0 ? "the save at a game over"
                                                      : "the last offer on the way out");
        sygnaly_w_zapisie(tryb);
        if (HasFailure()) {
            return;
        }
    }
}

// The number on the third line, when the text is five lines ending in '\n' and that line is
// nothing but a few digits.
std::optional<int> trzecia_linia(const std::string& tekst) {
    std::vector<std::string> wiersze;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == '\n') {
            wiersze.push_back(tekst.substr(poczatek, i - poczatek));
            poczatek = i + 1;
        }
    }
    if (poczatek != tekst.size() || wiersze.size() != 5 || wiersze[2].empty() ||
        wiersze[2].size() > 9 || wiersze[2].find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(wiersze[2]);
}

// Reads "gotowy" from the helper's stdout.
void czekaj_na_gotowy(int wyjscie) {
    char gotowy[7] = {};
    std::size_t przeczytane = 0;
    while (przeczytane < sizeof gotowy) {
        const ssize_t n = read(wyjscie, gotowy + przeczytane, sizeof gotowy - przeczytane);
        if (n <= 0) {
            throw std::runtime_error("the helper never got ready");
        }
        przeczytane += static_cast<std::size_t>(n);
    }
}

// How long one save takes here, from a short run of them.
std::chrono::microseconds czas_zapisu(const std::vector<int>& rekordy) {
    const int ile = 10;
    Katalog katalog;
    pisz(katalog.sciezka() / kPlik, linie(rekordy));
    Rura start;
    Rura wyjscie;
    const pid_t pid = uruchom(katalog.sciezka(), {"petla", std::to_string(ile)}, start.czytaj,
                              false, wyjscie.pisz);
    start.pusc();
    czekaj_na_gotowy(wyjscie.czytaj);
    const auto poczatek = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto czas = std::chrono::steady_clock::now() - poczatek;
    return std::chrono::duration_cast<std::chrono::microseconds>(czas / ile);
}

// Belt and braces, without a tracer: kills at random moments of a run of back-to-back saves.
TEST(PrzerwanyZapis, KilledAtRandomMomentsOfRepeatedSavesTheFileIsWhole) {
    const std::vector<int> stare = {11, 22, 33, 44, 55};
    const unsigned ziarno = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(ziarno));
    std::mt19937 losowanie(ziarno);
    // Kills spread over ten saves' time, however long fsync takes on this disk: most land in a
    // later save, the rest in the first one.
    const auto jeden_zapis = czas_zapisu(stare);
    const long okno_us = std::max<long>(2000, 10 * jeden_zapis.count());
    std::uniform_int_distribution<long> opoznienie_us(0, okno_us);
    int z_postepem = 0;
    int tymczasowe = 0;
    const int rundy = 40;
    for (int runda = 0; runda < rundy; ++runda) {
        Katalog katalog;
        pisz(katalog.sciezka() / kPlik, linie(stare));
        Rura start;
        Rura wyjscie;
        const pid_t pid =
            uruchom(katalog.sciezka(), {"petla", "1000000"}, start.czytaj, false, wyjscie.pisz);
        start.pusc();
        czekaj_na_gotowy(wyjscie.czytaj);
        std::this_thread::sleep_for(std::chrono::microseconds(opoznienie_us(losowanie)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run of saves ended by itself";

        // Five whole lines: the old records but the 5-colour one, which only ever grows.
        const auto po = czytaj(katalog.sciezka() / kPlik);
        ASSERT_TRUE(po) << "round " << runda << ": no records file";
        std::vector<int> teraz = stare;
        if (*po != linie(stare)) {
            const auto trzeci = trzecia_linia(*po);
            ASSERT_TRUE(trzeci) << "round " << runda << ": \"" << *po << "\"";
            teraz[2] = *trzeci;
            ASSERT_EQ(*po, linie(teraz)) << "round " << runda;
            ASSERT_GT(teraz[2], stare[2]);
            ++z_postepem;
        }
        // The temporary file, if any, holds the start of the save after the one in place.
        std::vector<int> nastepne = teraz;
        ++nastepne[2];
        ASSERT_NO_FATAL_FAILURE(sprawdz_pozostalosci(katalog, pid, linie(nastepne), tymczasowe));
    }
    // Most kills must land among the saves rather than before the first one ends.
    EXPECT_GT(z_postepem, rundy / 4);
    std::cout << "[ kills    ] " << rundy << " random kills within " << okno_us
              << " us (one save: " << jeden_zapis.count() << " us), " << z_postepem
              << " after some saves, " << tymczasowe << " left a temporary file\n";
}

// Temporary files left by killed saves are never read as the records, are not touched by a
// later save, and one that happens to carry the saving process's own pid is simply replaced.
TEST(PrzerwanyZapis, LeftoverTemporaryFilesNeverStandInForTheRecords) {
    Katalog katalog;
    pisz(katalog.sciezka() / kPlik, "11\n22\n33\n44\n55\n");
    const std::string obcy_pusty = nazwa_tymczasowego(1);
    const std::string obcy_pelny = nazwa_tymczasowego(2);
    pisz(katalog.sciezka() / obcy_pusty, "");
    pisz(katalog.sciezka() / obcy_pelny, "90\n91\n92\n93\n94\n");

    Rura start;
    const pid_t pid = uruchom(katalog.sciezka(), {"raz"}, start.czytaj, false);
    pisz(katalog.sciezka() / nazwa_tymczasowego(pid), "77\n88\n");
    start.pusc();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_EQ(czytaj(katalog.sciezka() / kPlik), "11\n22\n34\n44\n55\n");
    EXPECT_EQ(czytaj(katalog.sciezka() / obcy_pusty), "");
    EXPECT_EQ(czytaj(katalog.sciezka() / obcy_pelny), "90\n91\n92\n93\n94\n");
    EXPECT_FALSE(fs::exists(katalog.sciezka() / nazwa_tymczasowego(pid)));
}

// The signals' bits in one of the masks /proc/<pid>/status gives ("SigIgn", "SigCgt").
unsigned long long maska_sygnalow(pid_t pid, const std::string& nazwa) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string linia; std::getline(status, linia);) {
        if (linia.compare(0, nazwa.size() + 1, nazwa + ":") == 0) {
            return std::stoull(linia.substr(nazwa.size() + 1), nullptr, 16);
        }
    }
    throw std::runtime_error("no " + nazwa + " for process " + std::to_string(pid));
}

bool w_masce(unsigned long long maska, int sygnal) {
    return ((maska >> (sygnal - 1)) & 1) != 0;
}

// Started with some of the signals that end a session ignored (nohup ignores SIGHUP, a shell's
// background job SIGINT), the game leaves them so: the closed terminal or the Ctrl+C meant for
// the shell pass it by, and the signals it was not told to ignore still end it, with its save.
TEST(PrzerwanyZapis, SignalsAGameWasStartedWithIgnoredStayIgnored) {
    struct Przypadek {
        const char* opis;
        std::vector<int> ignorowane;
        int konczacy;  // the one that ends it
    };
    const Przypadek przypadki[] = {
        {"nohup and a background job: SIGHUP and SIGINT ignored", {SIGHUP, SIGINT}, SIGTERM},
        {"SIGTERM ignored", {SIGTERM}, SIGINT},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Katalog katalog;
        pisz(katalog.sciezka() / kPlik, *kStare[0].tresc);
        Rura start;
        Rura wyjscie;
        const pid_t pid =
            uruchom(katalog.sciezka(), {"koniec"}, start.czytaj, false, wyjscie.pisz, p.ignorowane);
        start.pusc();
        czekaj_na_gotowy(wyjscie.czytaj);
        // Its handlers are in place by now; an ignored signal is dropped by the system as it is
        // sent, so what the masks say is what the signals below meet.
        const unsigned long long ignorowane = maska_sygnalow(pid, "SigIgn");
        const unsigned long long lapane = maska_sygnalow(pid, "SigCgt");
        for (const int sygnal : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(strsignal(sygnal));
            const bool ma_byc_ignorowany =
                std::find(p.ignorowane.begin(), p.ignorowane.end(), sygnal) != p.ignorowane.end();
            EXPECT_EQ(w_masce(ignorowane, sygnal), ma_byc_ignorowany);
            EXPECT_EQ(w_masce(lapane, sygnal), !ma_byc_ignorowany);
        }
        for (const int sygnal : p.ignorowane) {
            kill(pid, sygnal);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended by an ignored signal";
        kill(pid, p.konczacy);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(czytaj(katalog.sciezka() / kPlik), kStare[0].nowe);
    }
}

}  // namespace
