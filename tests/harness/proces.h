#pragma once
// Child processes for the window tests: the X server and the game. A child never outlives
// the test program, not even one killed by a time-out, and is always reaped.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace okno {

using namespace std::chrono_literals;

// The environment a child gets: this process's own, then `ustaw` overrides or adds
// variables and `usun` removes them.
struct Srodowisko {
    std::vector<std::pair<std::string, std::string>> ustaw;
    std::vector<std::string> usun;
};

struct Uruchomienie {
    std::string program;                 // absolute path
    std::vector<std::string> argumenty;  // without the program name
    Srodowisko srodowisko;
    std::filesystem::path katalog;         // working directory; empty keeps ours
    std::filesystem::path wyjscie_bledow;  // stderr goes here; empty keeps ours
    int przekazany_deskryptor = -1;        // if set, becomes descriptor 3 in the child
    // Sent to the child when the test program dies; a server ends cleaner with SIGTERM.
    int sygnal_po_smierci_rodzica = SIGKILL;
};

// How a child ended, as waitpid() told it.
struct Koniec {
    int status = 0;
    bool normalny() const;  // exited, not killed by a signal
    int kod() const;        // exit code; -1 when killed
    int sygnal() const;     // 0 when it exited
    std::string opis() const;
};

class Proces {
public:
    // Starts the child; throws std::runtime_error when it cannot.
    explicit Proces(const Uruchomienie& jak);
    // A child still running here is killed and reaped.
    ~Proces();
    Proces(const Proces&) = delete;
    Proces& operator=(const Proces&) = delete;

    pid_t pid() const { return pid_; }
    bool dziala();
    // The end, once the child has ended within `limit`.
    std::optional<Koniec> czekaj(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL when it is not gone within `limit`.
    Koniec zakoncz(std::chrono::milliseconds limit = 5s);
    Koniec zabij();

private:
    pid_t pid_ = -1;
    std::optional<Koniec> koniec_;
};

// A fresh directory under the system's temporary one, removed with everything in it.
class KatalogTymczasowy {
public:
    explicit KatalogTymczasowy(const std::string& przedrostek = "zelvon-okno");
    ~KatalogTymczasowy();
    KatalogTymczasowy(const KatalogTymczasowy&) = delete;
    KatalogTymczasowy& operator=(const KatalogTymczasowy&) = delete;
    const std::filesystem::path& sciezka() const { return sciezka_; }

private:
    std::filesystem::path sciezka_;
};

std::string czytaj_plik(const std::filesystem::path& plik);
void pisz_plik(const std::filesystem::path& plik, const std::string& tresc);

// Polls `warunek` every few milliseconds until it holds or `limit` passes; tells which.
template <typename Warunek>
bool czekaj_az(Warunek&& warunek, std::chrono::milliseconds limit);

void drzemka(std::chrono::milliseconds ile);

template <typename Warunek>
bool czekaj_az(Warunek&& warunek, std::chrono::milliseconds limit) {
    const auto koniec = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (warunek()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= koniec) {
            return false;
        }
        drzemka(10ms);
    }
}

}  // namespace okno
