// The records lock's timing and its release: how long a save waits for another game's lock,
// that a wait given up leaves the lock free for whoever asks next, and that a waiting save has
// it as soon as it is given up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "punkty.h"
#include "wspolne.h"

namespace {

using namespace std::chrono_literals;
using Zegar = std::chrono::steady_clock;

class BlokadaZapisu : public WKatalogu {};

// Milliseconds since `poczatek`, as a number a failure prints.
long long od(Zegar::time_point poczatek) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now() - poczatek).count();
}

// Another game's save, in a process of its own, holding the lock of the folder of `plik` from
// its construction until pusc() or its destruction.
class InnaGra {
public:
    explicit InnaGra(const std::string& plik) {
        int do_gry[2];
        int od_gry[2];
        if (pipe(do_gry) != 0 || pipe(od_gry) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(do_gry[1]);
            close(od_gry[0]);
            const BLOKADA_ZAPISU blokada(plik, 0ms);
            const char jest = blokada.zalozona() ? 1 : 0;
            char koniec;
            if (write(od_gry[1], &jest, 1) != 1 || read(do_gry[0], &koniec, 1) < 0) {
                _exit(2);
            }
            _exit(0);
        }
        close(do_gry[0]);
        close(od_gry[1]);
        do_gry_ = do_gry[1];
        char jest = 0;
        trzyma_ = read(od_gry[0], &jest, 1) == 1 && jest == 1;
        close(od_gry[0]);
    }
    ~InnaGra() { pusc(); }
    InnaGra(const InnaGra&) = delete;
    InnaGra& operator=(const InnaGra&) = delete;

    bool trzyma() const { return trzyma_; }
    // Lets go: the process ends, and with it the lock, before this returns.
    void pusc() {
        if (pid_ > 0) {
            close(do_gry_);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int do_gry_ = -1;
    bool trzyma_ = false;
};

// Whether another process asking for the lock right now has it at once.
bool inny_proces_ma_ja_od_razu(const std::string& plik) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(BLOKADA_ZAPISU(plik, 0ms).zalozona() ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The limit, measured on a short one: a wait given up ends at its limit, not before (a save
// would then give up on a lock it could have had) and not much after (the window would freeze
// for longer than it may). The margin is for a loaded machine, and stays well below the limit
// twice over, whoever holds the lock.
TEST_F(BlokadaZapisu, AWaitGivenUpEndsAtItsLimit) {
    struct Przypadek {
        const char* opis;
        bool inny_proces;
    };
    for (const Przypadek& p : {Przypadek{"held by another process", true},
                               Przypadek{"held through another descriptor", false}}) {
        SCOPED_TRACE(p.opis);
        std::optional<InnaGra> inna_gra;
        std::optional<BLOKADA_ZAPISU> wlasna;
        if (p.inny_proces) {
            inna_gra.emplace("wyniki.dat");
            ASSERT_TRUE(inna_gra->trzyma());
        } else {
            wlasna.emplace("wyniki.dat", 0ms);
            ASSERT_TRUE(wlasna->zalozona());
        }
        const auto poczatek = Zegar::now();
        const BLOKADA_ZAPISU czekajaca("wyniki.dat", 300ms);
        const long long czas = od(poczatek);
        EXPECT_EQ(czekajaca.stan(), BLOKADA_ZAPISU::cudza);
        EXPECT_GE(czas, 300) << "ms";
        EXPECT_LT(czas, 500) << "ms";
    }
}

// The mask of blocked signals survives exec: a game started from a program that blocks SIGALRM
// still gives up its wait at its limit, rather than when the holder lets go (here after three
// seconds, so that a wait that missed its limit still ends), and finds SIGALRM blocked after.
TEST_F(BlokadaZapisu, AWaitGivenUpEndsAtItsLimitWhenStartedWithSIGALRMBlocked) {
    InnaGra inna_gra("wyniki.dat");
    ASSERT_TRUE(inna_gra.trzyma());
    std::mutex straz;
    std::condition_variable koniec;
    bool po_czekaniu = false;
    std::thread puszczenie([&] {
        std::unique_lock<std::mutex> zamek(straz);
        koniec.wait_for(zamek, 3s, [&] { return po_czekaniu; });
        inna_gra.pusc();
    });
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigset_t przed;
    pthread_sigmask(SIG_BLOCK, &alarm, &przed);
    const auto poczatek = Zegar::now();
    std::optional<BLOKADA_ZAPISU> czekajaca;
    czekajaca.emplace("wyniki.dat", 300ms);
    const long long czas = od(poczatek);
    sigset_t po;
    pthread_sigmask(SIG_SETMASK, nullptr, &po);
    const BLOKADA_ZAPISU::Stan stan = czekajaca->stan();
    czekajaca.reset();
    {
        const std::lock_guard<std::mutex> zamek(straz);
        po_czekaniu = true;
    }
    koniec.notify_one();
    puszczenie.join();
    // A wake-up left pending must not reach SIGALRM's default action, which ends the process.
    const timespec od_razu{0, 0};
    while (sigtimedwait(&alarm, nullptr, &od_razu) == SIGALRM) {
    }
    pthread_sigmask(SIG_SETMASK, &przed, nullptr);
    EXPECT_EQ(stan, BLOKADA_ZAPISU::cudza);
    EXPECT_GE(czas, 300) << "ms";
    EXPECT_LT(czas, 500) << "ms";
    EXPECT_EQ(sigismember(&po, SIGALRM), 1) << "SIGALRM not blocked again after the wait";
}

// A wait that ended, given up or with the lock, must leave nothing that takes the lock later:
// once its holder lets go, the lock is free for whoever asks next, another game or this one, at
// once. Each sequence ends with the holder letting go after a wait given up.
TEST_F(BlokadaZapisu, ALockGivenUpIsFreeOnceItsHolderLetsGoWhoeverAsksNext) {
    struct Przypadek {
        const char* opis;
        bool najpierw_z_blokada;  // first a wait that got the lock, its holder letting go
    };
    for (const Przypadek& p :
         {Przypadek{"after a wait given up", false},
          Przypadek{"after a wait that got the lock, then one given up", true}}) {
        SCOPED_TRACE(p.opis);
        if (p.najpierw_z_blokada) {
            InnaGra inna_gra("wyniki.dat");
            ASSERT_TRUE(inna_gra.trzyma());
            std::thread puszczenie([&inna_gra] {
                std::this_thread::sleep_for(100ms);
                inna_gra.pusc();
            });
            const BLOKADA_ZAPISU czekajaca("wyniki.dat", 10s);
            puszczenie.join();
            ASSERT_TRUE(czekajaca.zalozona());
        }
        InnaGra inna_gra("wyniki.dat");
        ASSERT_TRUE(inna_gra.trzyma());
        EXPECT_FALSE(BLOKADA_ZAPISU("wyniki.dat", 50ms).zalozona());
        inna_gra.pusc();

        EXPECT_TRUE(inny_proces_ma_ja_od_razu("wyniki.dat")) << "another game";
        EXPECT_TRUE(BLOKADA_ZAPISU("wyniki.dat", 0ms).zalozona()) << "this game";
    }
}

// A save waiting for the lock has it as soon as its holder lets go, long before its limit.
TEST_F(BlokadaZapisu, AWaitingSaveHasTheLockAsSoonAsItIsGivenUp) {
    InnaGra inna_gra("wyniki.dat");
    ASSERT_TRUE(inna_gra.trzyma());
    std::thread puszczenie([&inna_gra] {
        std::this_thread::sleep_for(100ms);
        inna_gra.pusc();
    });
    const auto poczatek = Zegar::now();
    const BLOKADA_ZAPISU czekajaca("wyniki.dat", 20s);
    const long long czas = od(poczatek);
    puszczenie.join();
    EXPECT_TRUE(czekajaca.zalozona());
    EXPECT_LT(czas, 5000) << "ms: not woken when the lock was given up";
}

// The game's own save, through its own limit, while another game holds the lock and never lets
// go: the window waits about a second, not much less (the save would give up on a lock it could
// have had) and not much more (the window would freeze). It writes nothing, keeps the record
// for the next offer, which saves it once the lock is free.
TEST_F(BlokadaZapisu, TheGamesSaveGivesUpOnAHeldLockAfterASecondAndWritesNothing) {
    pisz("wyniki.dat", "1\n2\n3\n4\n5\n");
    PUNKTY punkty;
    std::optional<InnaGra> inna_gra;
    inna_gra.emplace("wyniki.dat");
    ASSERT_TRUE(inna_gra->trzyma());

    punkty.wynik = 30;
    const auto poczatek = Zegar::now();
    punkty.dodaj_wynik(5);
    const long long czas = od(poczatek);
    EXPECT_GE(czas, 1000) << "ms";
    EXPECT_LT(czas, 1700) << "ms";
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n3\n4\n5\n") << "written past the lock";
    EXPECT_EQ(punkty.rekordy[2], 30);
    EXPECT_TRUE(punkty.niezapisane);

    inna_gra.reset();
    punkty.wynik = 0;
    punkty.dodaj_wynik(5);
    EXPECT_EQ(czytaj("wyniki.dat"), "1\n2\n30\n4\n5\n");
    EXPECT_FALSE(punkty.niezapisane);
}

int wpisy(const char* katalog) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(katalog),
                                          std::filesystem::directory_iterator()));
}

// The threads listed in /proc/self/task once a thread just joined has left it: join returns
// when the thread has cleared its id, a moment before the kernel takes its entry away, so a
// busy machine can still list it. A thread that is really left behind stays past the second.
int watki_po_odejsciu(int oczekiwane) {
    const auto koniec = Zegar::now() + 1s;
    int teraz = wpisy("/proc/self/task");
    while (teraz != oczekiwane && Zegar::now() < koniec) {
        std::this_thread::sleep_for(1ms);
        teraz = wpisy("/proc/self/task");
    }
    return teraz;
}

// Waits given up one after another, while another game never lets go (stopped in the middle of
// its save): each ends with no thread, no descriptor and no signal handler of its own left in
// the process, and SIGALRM as the game found it, so that nothing is owed to the later ones.
TEST_F(BlokadaZapisu, WaitsGivenUpLeaveNothingBehind) {
    struct sigaction przed {};
    sigaction(SIGALRM, nullptr, &przed);
    sigset_t maska_przed;
    pthread_sigmask(SIG_SETMASK, nullptr, &maska_przed);
    InnaGra inna_gra("wyniki.dat");
    ASSERT_TRUE(inna_gra.trzyma());
    const int watki = wpisy("/proc/self/task");
    const int deskryptory = wpisy("/proc/self/fd");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("wait " + std::to_string(i + 1));
        ASSERT_FALSE(BLOKADA_ZAPISU("wyniki.dat", 10ms).zalozona());
        ASSERT_EQ(watki_po_odejsciu(watki), watki);
        ASSERT_EQ(wpisy("/proc/self/fd"), deskryptory);
        struct sigaction po {};
        sigaction(SIGALRM, nullptr, &po);
        ASSERT_EQ(po.sa_handler, przed.sa_handler);
        sigset_t maska_po;
        pthread_sigmask(SIG_SETMASK, nullptr, &maska_po);
        ASSERT_EQ(sigismember(&maska_po, SIGALRM), sigismember(&maska_przed, SIGALRM));
    }
}

}  // namespace
