// Child processes for the window tests, started, watched and always reaped.
#include "proces.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace okno {

bool Koniec::normalny() const {
    return WIFEXITED(status);
}

int Koniec::kod() const {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Koniec::sygnal() const {
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string Koniec::opis() const {
    if (normalny()) {
        return "exit code " + std::to_string(kod());
    }
    return "killed by signal " + std::to_string(sygnal()) + " (" + strsignal(sygnal()) + ")" +
           (WCOREDUMP(status) ? ", core dumped" : "");
}

namespace {

std::vector<std::string> zmienne(const Srodowisko& srodowisko) {
    std::map<std::string, std::string> mapa;
    for (char** z = environ; *z != nullptr; ++z) {
        const std::string wpis = *z;
        const auto rowne = wpis.find('=');
        if (rowne != std::string::npos) {
            mapa[wpis.substr(0, rowne)] = wpis.substr(rowne + 1);
        }
    }
    for (const auto& [nazwa, wartosc] : srodowisko.ustaw) {
        mapa[nazwa] = wartosc;
    }
    for (const auto& nazwa : srodowisko.usun) {
        mapa.erase(nazwa);
    }
    std::vector<std::string> wynik;
    for (const auto& [nazwa, wartosc] : mapa) {
        wynik.push_back(nazwa + "=" + wartosc);
    }
    return wynik;
}

std::vector<char*> wskazniki(std::vector<std::string>& napisy) {
    std::vector<char*> wynik;
    for (auto& napis : napisy) {
        wynik.push_back(napis.data());
    }
    wynik.push_back(nullptr);
    return wynik;
}

// Runs in the child between fork() and exec(): system calls only, as the test program may
// have threads (the software renderer starts some) whose locks a fork can leave held.
[[noreturn]] void w_dziecku(pid_t rodzic, const char* program, char* const* argv, char* const* envp,
                            const char* katalog, const char* plik_bledow, int deskryptor,
                            int sygnal_smierci) {
    // A test program killed by a time-out takes its children along.
    ::prctl(PR_SET_PDEATHSIG, sygnal_smierci);
    if (::getppid() != rodzic) {
        ::_exit(127);
    }
    // A group of its own, so whatever the child starts can be stopped with it.
    ::setpgid(0, 0);
    const int nic = ::open("/dev/null", O_RDWR);
    if (nic >= 0) {
        ::dup2(nic, 0);
    }
    if (plik_bledow != nullptr) {
        const int plik = ::open(plik_bledow, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (plik < 0) {
            ::_exit(126);
        }
        ::dup2(plik, 2);
        if (nic >= 0) {
            ::dup2(nic, 1);
        }
    }
    int pierwszy_zamykany = 3;
    if (deskryptor >= 0) {
        if (::dup2(deskryptor, 3) < 0) {
            ::_exit(126);
        }
        pierwszy_zamykany = 4;
    }
    if (::syscall(SYS_close_range, pierwszy_zamykany, ~0U, 0) != 0) {
        for (int fd = pierwszy_zamykany; fd < 1024; ++fd) {
            ::close(fd);
        }
    }
    if (katalog != nullptr && ::chdir(katalog) != 0) {
        ::_exit(126);
    }
    ::execve(program, argv, envp);
    ::_exit(127);
}

}  // namespace

Proces::Proces(const Uruchomienie& jak) {
    std::vector<std::string> argumenty{jak.program};
    argumenty.insert(argumenty.end(), jak.argumenty.begin(), jak.argumenty.end());
    std::vector<std::string> srodowisko = zmienne(jak.srodowisko);
    const std::vector<char*> argv = wskazniki(argumenty);
    const std::vector<char*> envp = wskazniki(srodowisko);
    const std::string katalog = jak.katalog.string();
    const std::string plik_bledow = jak.wyjscie_bledow.string();

    const pid_t rodzic = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        w_dziecku(rodzic, jak.program.c_str(), argv.data(), envp.data(),
                  katalog.empty() ? nullptr : katalog.c_str(),
                  plik_bledow.empty() ? nullptr : plik_bledow.c_str(), jak.przekazany_deskryptor,
                  jak.sygnal_po_smierci_rodzica);
    }
    ::setpgid(pid_, pid_);  // also from this side, so a kill right after fork reaches the group
}

Proces::~Proces() {
    if (!koniec_) {
        zabij();
    }
}

bool Proces::dziala() {
    return !czekaj(0ms);
}

std::optional<Koniec> Proces::czekaj(std::chrono::milliseconds limit) {
    if (koniec_) {
        return koniec_;
    }
    czekaj_az(
        [&] {
            // Looked at without reaping: while the child is a zombie its group id cannot be
            // taken by anyone else, so whatever it left running in the group is ours to kill.
            siginfo_t stan{};
            if (::waitid(P_PID, static_cast<id_t>(pid_), &stan, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                stan.si_pid != pid_) {
                return false;
            }
            ::kill(-pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            koniec_ = Koniec{status};
            return true;
        },
        limit);
    return koniec_;
}

Koniec Proces::zakoncz(std::chrono::milliseconds limit) {
    if (czekaj(0ms)) {
        return *koniec_;
    }
    ::kill(pid_, SIGTERM);
    if (auto koniec = czekaj(limit)) {
        return *koniec;
    }
    return zabij();
}

Koniec Proces::zabij() {
    if (czekaj(0ms)) {
        return *koniec_;
    }
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    koniec_ = Koniec{status};
    return *koniec_;
}

KatalogTymczasowy::KatalogTymczasowy(const std::string& przedrostek) {
    std::string wzor =
        (std::filesystem::temp_directory_path() / (przedrostek + "-XXXXXX")).string();
    if (::mkdtemp(wzor.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + wzor + ": " + std::strerror(errno));
    }
    sciezka_ = wzor;
}

KatalogTymczasowy::~KatalogTymczasowy() {
    std::error_code blad;
    std::filesystem::remove_all(sciezka_, blad);
}

std::string czytaj_plik(const std::filesystem::path& plik) {
    std::ifstream wejscie(plik, std::ios::binary);
    std::ostringstream tresc;
    tresc << wejscie.rdbuf();
    return tresc.str();
}

void pisz_plik(const std::filesystem::path& plik, const std::string& tresc) {
    std::ofstream wyjscie(plik, std::ios::binary);
    wyjscie << tresc;
    if (!wyjscie.flush()) {
        throw std::runtime_error("cannot write " + plik.string());
    }
}

void drzemka(std::chrono::milliseconds ile) {
    std::this_thread::sleep_for(ile);
}

}  // namespace okno
