// Saving a file whole: temporary file, flush to disk, replace in one step; the system calls for
// Windows and POSIX side by side.
#include "zapis_pliku.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// The C runtime's rename refuses to replace an existing file here.
bool zastap(const std::string& nowy, const std::string& stary) {
    return MoveFileExA(nowy.c_str(), stary.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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
