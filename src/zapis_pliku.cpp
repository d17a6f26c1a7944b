// Saving a file whole: temporary file, flush to disk, replace in one step, and the lock that makes
// saves into one file take turns; the system calls for Windows and POSIX side by side.
#include "zapis_pliku.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace {

#ifdef _WIN32

int numer_procesu() {
    return _getpid();
}

// _O_TEXT: the C runtime writes every "\n" as CR LF. _O_EXCL fails on any existing name,
// a link included.
int utworz_nowy(const std::string& sciezka) {
    return _open(sciezka.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

int pisz_czesc(int plik, const char* dane, std::size_t ile) {
    return _write(plik, dane, static_cast<unsigned>(ile));
}

bool utrwal(int plik) {
    return _commit(plik) == 0;
}

bool zamknij(int plik) {
    return _close(plik) == 0;
}

// A link is removed itself, never its target; a directory stays.
void usun(const std::string& sciezka) {
    _unlink(sciezka.c_str());
}

// Anything at all stands at the name: a file, a directory, a link.
bool zajeta(const std::string& sciezka) {
    return GetFileAttributesA(sciezka.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The C runtime's rename refuses to replace an existing file here. So does Windows while
// another program has the file open for a moment without sharing its deletion (another game
// reading it at start-up, a virus scanner): that is tried again for up to half a second.
bool zastap(const std::string& nowy, const std::string& stary) {
    for (int proba = 1;; ++proba) {
        if (MoveFileExA(nowy.c_str(), stary.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD blad = GetLastError();
        if ((blad != ERROR_ACCESS_DENIED && blad != ERROR_SHARING_VIOLATION) || proba == 100) {
            return false;
        }
        Sleep(5);
    }
}

// The same file under any spelling of its path ("wyniki.dat", ".\WYNIKI.DAT", the full path)
// gives the same name; Local\ keeps it to the player's own session.
std::wstring nazwa_blokady(const std::string& plik) {
    const int ile = MultiByteToWideChar(CP_ACP, 0, plik.c_str(), -1, nullptr, 0);
    if (ile <= 0) {
        return {};
    }
    std::wstring wzgledna(static_cast<std::size_t>(ile), L'\0');
    MultiByteToWideChar(CP_ACP, 0, plik.c_str(), -1, &wzgledna[0], ile);
    const DWORD potrzeba = GetFullPathNameW(wzgledna.c_str(), 0, nullptr, nullptr);
    if (potrzeba == 0) {
        return {};
    }
    std::wstring pelna(potrzeba, L'\0');
    const DWORD dlugosc = GetFullPathNameW(wzgledna.c_str(), potrzeba, &pelna[0], nullptr);
    if (dlugosc == 0 || dlugosc >= potrzeba) {
        return {};
    }
    pelna.resize(dlugosc);
    CharUpperBuffW(&pelna[0], dlugosc);
    // FNV-1a, 64 bits, over the path's UTF-16 units: a mutex name has no room for a whole path.
    std::uint64_t skrot = 14695981039346656037ull;
    for (wchar_t znak : pelna) {
        const auto jednostka = static_cast<std::uint16_t>(znak);
        for (int bajt : {jednostka & 0xff, jednostka >> 8}) {
            skrot ^= static_cast<std::uint64_t>(bajt);
            skrot *= 1099511628211ull;
        }
    }
    std::wstring nazwa = L"Local\\zelvon-wyniki-";
    for (int przesuniecie = 60; przesuniecie >= 0; przesuniecie -= 4) {
        nazwa += L"0123456789abcdef"[(skrot >> przesuniecie) & 0xf];
    }
    return nazwa;
}

#else

int numer_procesu() {
    return static_cast<int>(::getpid());
}

// O_EXCL alone already refuses a link at the name; O_NOFOLLOW says so where it is read.
int utworz_nowy(const std::string& sciezka) {
    int plik;
    do {
        plik = ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (plik < 0 && errno == EINTR);
    return plik;
}

int pisz_czesc(int plik, const char* dane, std::size_t ile) {
    return static_cast<int>(::write(plik, dane, ile));
}

bool utrwal(int plik) {
    return ::fsync(plik) == 0;
}

bool zamknij(int plik) {
    return ::close(plik) == 0;
}

void usun(const std::string& sciezka) {
    ::unlink(sciezka.c_str());
}

bool zajeta(const std::string& sciezka) {
    struct stat informacje;
    return ::lstat(sciezka.c_str(), &informacje) == 0;
}

bool zastap(const std::string& nowy, const std::string& stary) {
    return std::rename(nowy.c_str(), stary.c_str()) == 0;
}

std::string katalog_pliku(const std::string& plik) {
    const std::string::size_type ukosnik = plik.rfind('/');
    if (ukosnik == std::string::npos) {
        return ".";
    }
    return ukosnik == 0 ? "/" : plik.substr(0, ukosnik);
}

int otworz_katalog(const std::string& katalog) {
    int plik;
    do {
        plik = ::open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (plik < 0 && errno == EINTR);
    return plik;
}

// flock has no time limit of its own. A waiting flock is woken the moment the lock is given up,
// where retrying at intervals keeps missing it between one game's back-to-back saves; so the
// wait runs in a thread, with a descriptor of its own. A save whose limit passes first leaves
// that thread waiting, and the next save that finds the lock held waits for the same thread
// rather than starting another: while another game holds the lock for good (stopped in the
// middle of its save), a process keeps one waiting thread and one descriptor, however many
// saves give up. When the thread gets the lock it hands its descriptor, lock and all, to a save
// still waiting for it, or gives the lock up at once.
struct Czekanie {
    std::mutex straz;
    std::condition_variable zmiana;
    bool trwa = false;        // the waiting thread runs
    unsigned long numer = 0;  // the waiting thread's own number, one more for each
    dev_t urzadzenie = 0;     // the directory it waits on
    ino_t wezel = 0;
    int chetni = 0;       // saves waiting for this thread's lock
    int przekazany = -1;  // a descriptor holding the lock, for one of them
    unsigned long numer_przekazanego = 0;
};

// Never destroyed: the waiting thread may still be blocked when the program ends.
Czekanie& czekanie() {
    static Czekanie* const wspolne = new Czekanie;
    return *wspolne;
}

// Run in the waiting thread, which owns `plik` until it hands it over.
void czekaj_w_watku(int plik, unsigned long numer) {
    int wynik;
    do {
        wynik = ::flock(plik, LOCK_EX);
    } while (wynik != 0 && errno == EINTR);
    Czekanie& c = czekanie();
    const std::lock_guard<std::mutex> straz(c.straz);
    if (wynik == 0 && c.chetni > 0) {
        c.przekazany = plik;
        c.numer_przekazanego = numer;
    } else {
        ::close(plik);
    }
    c.chetni = 0;
    c.trwa = false;
    c.zmiana.notify_all();
}

// Waits until `termin` for the lock of `katalog` (whose identity `informacje` gives), with
// `wlasny`, a descriptor of it, given over to this function. Returns a descriptor holding the
// lock, or -1; any other descriptor it opened is closed.
int czekaj_na_blokade(const std::string& katalog, int wlasny, const struct stat& informacje,
                      std::chrono::steady_clock::time_point termin) {
    Czekanie& c = czekanie();
    std::unique_lock<std::mutex> straz(c.straz);
    bool zapisany = false;  // counted among the waiting thread's chetni
    unsigned long numer = 0;
    int wynik = -1;
    for (;;) {
        if (zapisany && c.przekazany >= 0 && c.numer_przekazanego == numer) {
            wynik = c.przekazany;
            c.przekazany = -1;
            zapisany = false;  // the thread counted its chetni for the last time
            break;
        }
        if (zapisany && (!c.trwa || c.numer != numer)) {
            zapisany = false;  // the lock went to another save
        }
        if (!c.trwa && c.przekazany < 0) {
            if (wlasny < 0) {
                wlasny = otworz_katalog(katalog);
            }
            if (wlasny < 0) {
                break;
            }
            if (::flock(wlasny, LOCK_EX | LOCK_NB) == 0) {
                wynik = wlasny;
                wlasny = -1;
                break;
            }
            try {
                std::thread(czekaj_w_watku, wlasny, c.numer + 1).detach();
            } catch (const std::system_error&) {
                break;
            }
            wlasny = -1;
            c.trwa = true;
            ++c.numer;
            c.urzadzenie = informacje.st_dev;
            c.wezel = informacje.st_ino;
        }
        if (!zapisany && c.trwa && c.urzadzenie == informacje.st_dev &&
            c.wezel == informacje.st_ino) {
            zapisany = true;
            numer = c.numer;
            ++c.chetni;
            if (wlasny >= 0) {
                ::close(wlasny);
                wlasny = -1;
            }
        }
        if (zapisany) {
            if (c.zmiana.wait_until(straz, termin) == std::cv_status::timeout &&
                !(c.przekazany >= 0 && c.numer_przekazanego == numer)) {
                break;
            }
            continue;
        }
        // The one thread waits on another directory (a test's, say): this save looks again
        // now and then instead.
        if (wlasny < 0) {
            wlasny = otworz_katalog(katalog);
        }
        if (wlasny >= 0 && ::flock(wlasny, LOCK_EX | LOCK_NB) == 0) {
            wynik = wlasny;
            wlasny = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= termin) {
            break;
        }
        c.zmiana.wait_until(straz, std::min(termin, std::chrono::steady_clock::now() +
                                                        std::chrono::milliseconds(5)));
    }
    if (zapisany) {
        --c.chetni;
    }
    straz.unlock();
    if (wlasny >= 0) {
        ::close(wlasny);
    }
    return wynik;
}

#endif

}  // namespace

ZAPIS_PLIKU::~ZAPIS_PLIKU() {
    porzuc();
}

bool ZAPIS_PLIKU::otworz(const std::string& plik) {
    porzuc();
    docelowy_ = plik;
    const std::string poczatek = plik + "." + std::to_string(numer_procesu());
    tymczasowy_ = poczatek + ".tmp";
    // A file under this process's own name can only be left by a killed earlier process that
    // had the same number; it is cleared away rather than kept.
    usun(tymczasowy_);
    plik_ = utworz_nowy(tymczasowy_);
    for (int kolejny = 1; plik_ < 0 && zajeta(tymczasowy_) && kolejny <= 100; ++kolejny) {
        tymczasowy_ = poczatek + "." + std::to_string(kolejny) + ".tmp";
        plik_ = utworz_nowy(tymczasowy_);
    }
    if (plik_ < 0) {
        tymczasowy_.clear();
        return false;
    }
    return true;
}

bool ZAPIS_PLIKU::pisz(const std::string& tekst) {
    if (plik_ < 0) {
        return false;
    }
    std::size_t zapisane = 0;
    while (zapisane < tekst.size()) {
        const int ile = pisz_czesc(plik_, tekst.data() + zapisane, tekst.size() - zapisane);
        if (ile < 0 && errno == EINTR) {
            continue;
        }
        if (ile <= 0) {
            return false;
        }
        zapisane += static_cast<std::size_t>(ile);
    }
    return true;
}

bool ZAPIS_PLIKU::zatwierdz() {
    if (plik_ < 0) {
        return false;
    }
    // On disk before it takes the old file's place, so not even a power cut can leave an empty
    // file behind.
    bool dobrze = utrwal(plik_);
    dobrze = zamknij(plik_) && dobrze;
    plik_ = -1;
    if (dobrze && zastap(tymczasowy_, docelowy_)) {
        tymczasowy_.clear();
        return true;
    }
    usun(tymczasowy_);
    tymczasowy_.clear();
    return false;
}

void ZAPIS_PLIKU::porzuc() {
    if (plik_ >= 0) {
        zamknij(plik_);
        plik_ = -1;
    }
    if (!tymczasowy_.empty()) {
        usun(tymczasowy_);
        tymczasowy_.clear();
    }
}

#ifdef _WIN32

BLOKADA_ZAPISU::BLOKADA_ZAPISU(const std::string& plik, std::chrono::milliseconds limit) {
    const std::wstring nazwa = nazwa_blokady(plik);
    if (nazwa.empty()) {
        return;
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nazwa.c_str());
    if (mutex == nullptr) {
        return;
    }
    // Abandoned: a game died holding it. Its save left the old file or the new one whole, so
    // the file is as good to read as after any other save.
    const DWORD wynik = WaitForSingleObject(mutex, static_cast<DWORD>(limit.count()));
    if (wynik == WAIT_OBJECT_0 || wynik == WAIT_ABANDONED) {
        uchwyt_ = mutex;
        zalozona_ = true;
        return;
    }
    CloseHandle(mutex);
}

BLOKADA_ZAPISU::~BLOKADA_ZAPISU() {
    if (zalozona_) {
        ReleaseMutex(uchwyt_);
        CloseHandle(uchwyt_);
    }
}

#else

BLOKADA_ZAPISU::BLOKADA_ZAPISU(const std::string& plik, std::chrono::milliseconds limit) {
    // Every game that saves needs the directory anyway, and opening it creates nothing there.
    const std::string katalog = katalog_pliku(plik);
    katalog_ = otworz_katalog(katalog);
    if (katalog_ < 0) {
        return;
    }
    if (::flock(katalog_, LOCK_EX | LOCK_NB) == 0) {
        zalozona_ = true;
        return;
    }
    // Any error but a lock held elsewhere (a file system without flock) will not clear.
    struct stat informacje;
    if (errno != EWOULDBLOCK || ::fstat(katalog_, &informacje) != 0) {
        ::close(katalog_);
        katalog_ = -1;
        return;
    }
    katalog_ =
        czekaj_na_blokade(katalog, katalog_, informacje, std::chrono::steady_clock::now() + limit);
    zalozona_ = katalog_ >= 0;
}

BLOKADA_ZAPISU::~BLOKADA_ZAPISU() {
    if (katalog_ >= 0) {
        // Closing the only descriptor releases the lock.
        ::close(katalog_);
    }
}

#endif
