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

#include <condition_variable>
#include <memory>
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
    do {
        katalog_ = ::open(katalog_pliku(plik).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (katalog_ < 0 && errno == EINTR);
    if (katalog_ < 0) {
        return;
    }
    if (::flock(katalog_, LOCK_EX | LOCK_NB) == 0) {
        zalozona_ = true;
        return;
    }
    // Any error but a lock held elsewhere (a file system without flock) will not clear.
    if (errno != EWOULDBLOCK) {
        ::close(katalog_);
        katalog_ = -1;
        return;
    }
    // flock has no time limit of its own. A waiting flock is woken the moment the lock is
    // given up, where retrying at intervals keeps missing it between one game's back-to-back
    // saves; so the wait runs in a thread of its own, and when the limit passes first the
    // thread takes the descriptor with it and gives up the lock as soon as it gets it.
    struct Oczekiwanie {
        std::mutex straz;
        std::condition_variable koniec;
        bool zalozona = false;
        bool skonczona = false;
        bool porzucona = false;
    };
    auto oczekiwanie = std::make_shared<Oczekiwanie>();
    const int katalog = katalog_;
    try {
        std::thread([oczekiwanie, katalog] {
            int wynik;
            do {
                wynik = ::flock(katalog, LOCK_EX);
            } while (wynik != 0 && errno == EINTR);
            const std::lock_guard<std::mutex> straz(oczekiwanie->straz);
            if (oczekiwanie->porzucona) {
                ::close(katalog);
                return;
            }
            oczekiwanie->zalozona = wynik == 0;
            oczekiwanie->skonczona = true;
            oczekiwanie->koniec.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(katalog_);
        katalog_ = -1;
        return;
    }
    std::unique_lock<std::mutex> straz(oczekiwanie->straz);
    if (oczekiwanie->koniec.wait_for(straz, limit, [&] { return oczekiwanie->skonczona; }) &&
        oczekiwanie->zalozona) {
        zalozona_ = true;
        return;
    }
    if (oczekiwanie->skonczona) {
        ::close(katalog_);
    } else {
        oczekiwanie->porzucona = true;
    }
    katalog_ = -1;
}

BLOKADA_ZAPISU::~BLOKADA_ZAPISU() {
    if (katalog_ >= 0) {
        // Closing the only descriptor releases the lock.
        ::close(katalog_);
    }
}

#endif
