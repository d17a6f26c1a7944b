// Reading a small file without blocking, saving a file whole (temporary file, flush to disk,
// replace in one step) and the lock that makes saves into one folder take turns; the system
// calls for Windows and POSIX side by side.
#include "zapis_pliku.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <sddl.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
int utworz_nowy(const std::string& sciezka, const std::string&) {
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

// Windows' own words for one of its error codes, on one line.
std::string opis_bledu(DWORD blad) {
    char* tekst = nullptr;
    const DWORD ile = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, blad, 0, reinterpret_cast<char*>(&tekst), 0, nullptr);
    std::string opis = ile > 0 && tekst != nullptr ? std::string(tekst, ile)
                                                   : "Windows error " + std::to_string(blad);
    LocalFree(tekst);
    while (!opis.empty() && (opis.back() == '\n' || opis.back() == '\r' || opis.back() == ' ' ||
                             opis.back() == '.')) {
        opis.pop_back();
    }
    return opis;
}

// The C runtime's rename refuses to replace an existing file here. So does Windows while
// another program has the file open for a moment without sharing its deletion (a virus
// scanner, a reader that does not share it): that is tried again for up to half a second.
// MOVEFILE_WRITE_THROUGH returns once the new name is on disk.
bool zastap(const std::string& nowy, const std::string& stary, int& blad) {
    for (int proba = 1;; ++proba) {
        if (MoveFileExA(nowy.c_str(), stary.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD powod = GetLastError();
        if ((powod != ERROR_ACCESS_DENIED && powod != ERROR_SHARING_VIOLATION) || proba == 100) {
            blad = powod == ERROR_ACCESS_DENIED || powod == ERROR_SHARING_VIOLATION ? EACCES : EIO;
            return false;
        }
        Sleep(5);
    }
}

std::wstring szeroki(const std::string& tekst) {
    const int ile = MultiByteToWideChar(CP_ACP, 0, tekst.c_str(), -1, nullptr, 0);
    if (ile <= 0) {
        return {};
    }
    std::wstring wynik(static_cast<std::size_t>(ile), L'\0');
    MultiByteToWideChar(CP_ACP, 0, tekst.c_str(), -1, &wynik[0], ile);
    wynik.resize(static_cast<std::size_t>(ile - 1));
    return wynik;
}

// The folder of `plik` as the file system knows it: a mapped drive and its UNC path, a drive
// made with subst and the folder it stands for, short names and long ones all come out as one
// path. Where the file system cannot say (the folder is gone, a file system without final
// paths), the full path as spelled.
std::wstring katalog_kanoniczny(const std::string& plik) {
    const std::wstring wzgledna = szeroki(plik);
    if (wzgledna.empty()) {
        return {};
    }
    const DWORD potrzeba = GetFullPathNameW(wzgledna.c_str(), 0, nullptr, nullptr);
    if (potrzeba == 0) {
        return {};
    }
    std::wstring pelna(potrzeba, L'\0');
    wchar_t* nazwa = nullptr;
    const DWORD dlugosc = GetFullPathNameW(wzgledna.c_str(), potrzeba, &pelna[0], &nazwa);
    if (dlugosc == 0 || dlugosc >= potrzeba) {
        return {};
    }
    pelna.resize(nazwa != nullptr ? static_cast<std::size_t>(nazwa - pelna.data()) : dlugosc);
    const HANDLE katalog = CreateFileW(pelna.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (katalog == INVALID_HANDLE_VALUE) {
        return pelna;
    }
    const DWORD sposob = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD ile = GetFinalPathNameByHandleW(katalog, nullptr, 0, sposob);
    std::wstring kanoniczna(ile, L'\0');
    const DWORD jest =
        ile > 0 ? GetFinalPathNameByHandleW(katalog, &kanoniczna[0], ile, sposob) : 0;
    CloseHandle(katalog);
    if (jest == 0 || jest >= ile) {
        return pelna;
    }
    kanoniczna.resize(jest);
    return kanoniczna;
}

// One name for one folder however its path is spelled: its canonical path in capitals, as NTFS
// compares names (its own table is the invariant upper case), hashed (a mutex name has no room
// for a whole path). Global\ is the namespace every session shares, so the games of two users
// logged in at once, or of one user in two sessions, exclude each other.
std::wstring nazwa_blokady(const std::string& plik) {
    std::wstring sciezka = katalog_kanoniczny(plik);
    if (sciezka.empty()) {
        return {};
    }
    const int dlugosc = static_cast<int>(sciezka.size());
    std::wstring wielkie(sciezka.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, sciezka.c_str(), dlugosc, &wielkie[0],
                      dlugosc, nullptr, nullptr, 0) == dlugosc) {
        sciezka = wielkie;
    } else {
        CharUpperBuffW(&sciezka[0], static_cast<DWORD>(sciezka.size()));
    }
    // FNV-1a, 64 bits, over the path's UTF-16 units.
    std::uint64_t skrot = 14695981039346656037ull;
    for (wchar_t znak : sciezka) {
        const auto jednostka = static_cast<std::uint16_t>(znak);
        for (int bajt : {jednostka & 0xff, jednostka >> 8}) {
            skrot ^= static_cast<std::uint64_t>(bajt);
            skrot *= 1099511628211ull;
        }
    }
    std::wstring nazwa = L"Global\\zelvon-wyniki-";
    for (int przesuniecie = 60; przesuniecie >= 0; przesuniecie -= 4) {
        nazwa += L"0123456789abcdef"[(skrot >> przesuniecie) & 0xf];
    }
    return nazwa;
}

#else

int numer_procesu() {
    return static_cast<int>(::getpid());
}

// O_EXCL alone already refuses a link at the name; O_NOFOLLOW says so where it is read. The
// new file gets the permission bits of the regular file it is to replace: a file only its
// owner may read stays so.
int utworz_nowy(const std::string& sciezka, const std::string& docelowy) {
    int plik;
    do {
        plik = ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (plik < 0 && errno == EINTR);
    struct stat stary;
    if (plik >= 0 && ::stat(docelowy.c_str(), &stary) == 0 && S_ISREG(stary.st_mode) &&
        ::fchmod(plik, stary.st_mode & 0777) != 0) {
        // the umask's bits then, as for a new file
    }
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

// Read-only is enough for flock. Created when it is not there, never through a link planted at
// its name, and never waiting on a FIFO there. Readable by all, so that every user saving into a
// shared folder takes the same lock; it is left in place, as another game may be waiting on it.
int otworz_plik_blokady(const std::string& sciezka) {
    int plik;
    do {
        plik = ::open(sciezka.c_str(),
                      O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    } while (plik < 0 && errno == EINTR);
    return plik;
}

// The rename is a change of the folder, which reaches the disk when the folder is flushed: until
// then a power cut may bring the old name back. A file system that cannot flush a folder has
// nothing more to offer, and the save stands as made.
bool zastap(const std::string& nowy, const std::string& stary, int& blad) {
    if (std::rename(nowy.c_str(), stary.c_str()) != 0) {
        blad = errno;
        return false;
    }
    const int katalog = otworz_katalog(katalog_pliku(stary));
    if (katalog >= 0) {
        ::fsync(katalog);
        ::close(katalog);
    }
    return true;
}

// Only interrupts the flock below.
void pobudka(int) {}

// flock has no time limit of its own, and a lock given up is handed to a waiting flock the
// moment it is free, where retrying at intervals keeps missing it between another game's saves.
// So the wait is a plain blocking flock in this thread, and a second thread, which lives only
// as long as the wait, interrupts it with SIGALRM once the limit has passed, and again every few
// milliseconds in case a signal came just before the flock began. SIGALRM is handled, and let
// through to this thread, only for the wait; the game uses it for nothing else.
bool czekaj_na_blokade(int katalog, std::chrono::steady_clock::time_point termin) {
    struct sigaction obsluga {};
    struct sigaction poprzednia {};
    obsluga.sa_handler = pobudka;
    sigemptyset(&obsluga.sa_mask);
    obsluga.sa_flags = 0;  // no SA_RESTART: the flock must come back with EINTR
    sigset_t alarm;
    sigset_t maska;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigaction(SIGALRM, &obsluga, &poprzednia);
    pthread_sigmask(SIG_UNBLOCK, &alarm, &maska);

    std::mutex straz;
    std::condition_variable koniec_czekania;
    bool po_czekaniu = false;
    bool zalozona = false;
    const pthread_t czekajacy = pthread_self();
    try {
        std::thread budzik([&] {
            std::unique_lock<std::mutex> zamek(straz);
            if (koniec_czekania.wait_until(zamek, termin, [&] { return po_czekaniu; })) {
                return;
            }
            while (!po_czekaniu) {
                pthread_kill(czekajacy, SIGALRM);
                koniec_czekania.wait_for(zamek, std::chrono::milliseconds(5),
                                         [&] { return po_czekaniu; });
            }
        });
        for (;;) {
            if (::flock(katalog, LOCK_EX) == 0) {
                zalozona = true;
                break;
            }
            if (errno != EINTR || std::chrono::steady_clock::now() >= termin) {
                break;
            }
        }
        {
            const std::lock_guard<std::mutex> zamek(straz);
            po_czekaniu = true;
        }
        koniec_czekania.notify_one();
        budzik.join();
    } catch (const std::system_error&) {
        // No thread to keep time: no wait either.
    }
    // A signal sent just before the waker saw the wait end may still be on its way: it is taken
    // here, while it is blocked, so that it never reaches the handler restored below.
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    const timespec od_razu{0, 0};
    while (sigtimedwait(&alarm, nullptr, &od_razu) == SIGALRM) {
    }
    sigaction(SIGALRM, &poprzednia, nullptr);
    pthread_sigmask(SIG_SETMASK, &maska, nullptr);
    return zalozona;
}

#endif

}  // namespace

#ifdef _WIN32

ODCZYT ODCZYT_PLIKU::czytaj(const std::string& plik, std::size_t limit) const {
    ODCZYT odczyt;
    HANDLE uchwyt = INVALID_HANDLE_VALUE;
    for (int proba = 1;; ++proba) {
        // Shared every way: a game reading the file never keeps another from replacing it.
        uchwyt = CreateFileA(plik.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (uchwyt != INVALID_HANDLE_VALUE) {
            break;
        }
        const DWORD blad = GetLastError();
        if (blad == ERROR_FILE_NOT_FOUND || blad == ERROR_PATH_NOT_FOUND) {
            return odczyt;
        }
        if (blad != ERROR_SHARING_VIOLATION || proba == 100) {
            odczyt.stan = ODCZYT::obcy;
            odczyt.powod = opis_bledu(blad);
            return odczyt;
        }
        Sleep(5);
    }
    LARGE_INTEGER rozmiar{};
    odczyt.stan = ODCZYT::obcy;
    if (GetFileType(uchwyt) != FILE_TYPE_DISK || !GetFileSizeEx(uchwyt, &rozmiar)) {
        odczyt.powod = "not a regular file";
    } else if (static_cast<unsigned long long>(rozmiar.QuadPart) > limit) {
        odczyt.powod = "bigger than a records file can be";
    } else {
        odczyt.stan = ODCZYT::przeczytany;
        char blok[4096];
        for (;;) {
            DWORD ile = 0;
            if (!ReadFile(uchwyt, blok, sizeof blok, &ile, nullptr)) {
                odczyt.stan = ODCZYT::obcy;
                odczyt.powod = opis_bledu(GetLastError());
                break;
            }
            if (ile == 0) {
                break;
            }
            odczyt.tresc.append(blok, ile);
            if (odczyt.tresc.size() > limit) {
                odczyt.stan = ODCZYT::obcy;
                odczyt.powod = "bigger than a records file can be";
                break;
            }
        }
    }
    CloseHandle(uchwyt);
    return odczyt;
}

#else

ODCZYT ODCZYT_PLIKU::czytaj(const std::string& plik, std::size_t limit) const {
    ODCZYT odczyt;
    odczyt.stan = ODCZYT::obcy;
    // Looked at before it is opened: opening a device can rewind a tape or take a terminal,
    // and a FIFO's reader would wait for a writer.
    struct stat informacje;
    if (::stat(plik.c_str(), &informacje) != 0) {
        if (errno == ENOENT) {
            odczyt.stan = ODCZYT::brak;
        } else {
            odczyt.powod = std::strerror(errno);
        }
        return odczyt;
    }
    if (!S_ISREG(informacje.st_mode)) {
        odczyt.powod = "not a regular file";
        return odczyt;
    }
    int wejscie;
    do {
        // O_NONBLOCK: should a FIFO or a device take the name between the look and the open,
        // neither the open nor the read waits for it.
        wejscie = ::open(plik.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (wejscie < 0 && errno == EINTR);
    if (wejscie < 0) {
        if (errno == ENOENT) {
            odczyt.stan = ODCZYT::brak;  // gone in between
        } else {
            odczyt.powod = std::strerror(errno);
        }
        return odczyt;
    }
    if (::fstat(wejscie, &informacje) != 0 || !S_ISREG(informacje.st_mode)) {
        odczyt.powod = "not a regular file";
    } else if (static_cast<unsigned long long>(informacje.st_size) > limit) {
        odczyt.powod = "bigger than a records file can be";
    } else {
        odczyt.stan = ODCZYT::przeczytany;
        char blok[4096];
        for (;;) {
            const ssize_t ile = ::read(wejscie, blok, sizeof blok);
            if (ile < 0 && errno == EINTR) {
                continue;
            }
            if (ile < 0) {
                odczyt.stan = ODCZYT::obcy;
                odczyt.powod = std::strerror(errno);
                break;
            }
            if (ile == 0) {
                break;
            }
            odczyt.tresc.append(blok, static_cast<std::size_t>(ile));
            if (odczyt.tresc.size() > limit) {
                odczyt.stan = ODCZYT::obcy;  // it grew while it was read
                odczyt.powod = "bigger than a records file can be";
                break;
            }
        }
    }
    ::close(wejscie);
    return odczyt;
}

#endif

ZAPIS_PLIKU::~ZAPIS_PLIKU() {
    porzuc();
}

bool ZAPIS_PLIKU::otworz(const std::string& plik) {
    porzuc();
    blad_ = 0;
    docelowy_ = plik;
    const std::string poczatek = plik + "." + std::to_string(numer_procesu());
    tymczasowy_ = poczatek + ".tmp";
    // A file under this process's own name can only be left by a killed earlier process that
    // had the same number; it is cleared away rather than kept.
    usun(tymczasowy_);
    plik_ = utworz_nowy(tymczasowy_, docelowy_);
    // Kept before the look at the name, which sets errno of its own: the reason is the create's
    // (no permission, a read-only or full disk), never that the name is free.
    int powod = plik_ < 0 ? errno : 0;
    for (int kolejny = 1; plik_ < 0 && zajeta(tymczasowy_) && kolejny <= 100; ++kolejny) {
        tymczasowy_ = poczatek + "." + std::to_string(kolejny) + ".tmp";
        plik_ = utworz_nowy(tymczasowy_, docelowy_);
        powod = plik_ < 0 ? errno : 0;
    }
    if (plik_ < 0) {
        blad_ = powod;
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
            blad_ = ile < 0 ? errno : ENOSPC;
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
    if (!dobrze) {
        blad_ = errno;
    }
    if (!zamknij(plik_) && dobrze) {
        blad_ = errno;
        dobrze = false;
    }
    plik_ = -1;
    if (dobrze && zastap(tymczasowy_, docelowy_, blad_)) {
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
        powod_ = "its folder's path could not be made out";
        return;
    }
    // Every user may wait for the mutex and release it, and nothing more; the label lets a game
    // of any integrity level open it. Without a security descriptor of its own (a system
    // that does not take the label), the mutex would be closed to every other user.
    HANDLE mutex = nullptr;
    DWORD blad = ERROR_INVALID_PARAMETER;
    for (const wchar_t* opis :
         {L"D:(A;;0x00100001;;;WD)S:(ML;;NW;;;LW)", L"D:(A;;0x00100001;;;WD)"}) {
        PSECURITY_DESCRIPTOR deskryptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(opis, SDDL_REVISION_1,
                                                                  &deskryptor, nullptr)) {
            continue;
        }
        SECURITY_ATTRIBUTES atrybuty{sizeof atrybuty, deskryptor, FALSE};
        mutex = CreateMutexExW(&atrybuty, nazwa.c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
        blad = GetLastError();
        LocalFree(deskryptor);
        if (mutex != nullptr) {
            break;
        }
        if (blad == ERROR_ACCESS_DENIED) {
            // It exists and shuts this game out: as good as held by someone else.
            stan_ = cudza;
            return;
        }
    }
    if (mutex == nullptr) {
        powod_ = opis_bledu(blad);
        return;
    }
    // Abandoned: a game died holding it. Its save left the old file or the new one whole, so
    // the file is as good to read as after any other save.
    const DWORD wynik = WaitForSingleObject(mutex, static_cast<DWORD>(limit.count()));
    if (wynik == WAIT_OBJECT_0 || wynik == WAIT_ABANDONED) {
        uchwyt_ = mutex;
        stan_ = nasza;
        return;
    }
    const DWORD blad_czekania = GetLastError();
    CloseHandle(mutex);
    stan_ = wynik == WAIT_TIMEOUT ? cudza : brak;
    if (stan_ == brak) {
        powod_ = opis_bledu(blad_czekania);
    }
}

BLOKADA_ZAPISU::~BLOKADA_ZAPISU() {
    if (stan_ == nasza) {
        ReleaseMutex(uchwyt_);
        CloseHandle(uchwyt_);
    }
}

#else

BLOKADA_ZAPISU::BLOKADA_ZAPISU(const std::string& plik, std::chrono::milliseconds limit) {
    // Every game that saves needs the folder anyway, and opening it creates nothing there. A
    // folder the game may write but not list (no read permission) cannot be opened, and there
    // the lock is a file of its own beside the records, which every game that cannot open the
    // folder takes instead.
    const auto termin = std::chrono::steady_clock::now() + limit;
    katalog_ = otworz_katalog(katalog_pliku(plik));
    if (katalog_ < 0 && errno == EACCES) {
        katalog_ = otworz_plik_blokady(plik + ".lock");
    }
    if (katalog_ < 0) {
        powod_ = std::strerror(errno);
        return;
    }
    if (::flock(katalog_, LOCK_EX | LOCK_NB) == 0) {
        stan_ = nasza;
        return;
    }
    // Any error but a lock held elsewhere (a file system without flock) will not clear.
    if (errno == EWOULDBLOCK) {
        stan_ = czekaj_na_blokade(katalog_, termin) ? nasza : cudza;
    } else {
        powod_ = std::strerror(errno);
    }
    if (stan_ != nasza) {
        ::close(katalog_);
        katalog_ = -1;
    }
}

BLOKADA_ZAPISU::~BLOKADA_ZAPISU() {
    if (katalog_ >= 0) {
        // Closing the only descriptor releases the lock.
        ::close(katalog_);
    }
}

#endif
