// The records file as each system's build of the game reads and writes it, through the game's
// own code, run on Linux and as an exe under wine:
//   rekordy_pliku              both tables below; exit 0 when every case holds
//   rekordy_pliku blokada <p>  takes the records lock for the file <p> at once or not at all:
//                              exit 0 when it had it, 1 when another holder has it
// The tables: the layouts a whitespace-separated file of five numbers takes, as a game loads them
// and as its next record rewrites them (in the system's own line ends); and one lock for one
// folder however the path to it is spelled, taken in one process and asked for in another.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../potomek.h"
#include "punkty.h"

namespace {

namespace fs = std::filesystem;
using potomek::kKoniecLinii;
using potomek::wykonaj;

std::string czytaj(const fs::path& plik) {
    std::ifstream wejscie(plik, std::ios::binary);
    std::ostringstream tresc;
    tresc << wejscie.rdbuf();
    return tresc.str();
}

void pisz(const fs::path& plik, const std::string& tresc) {
    std::ofstream(plik, std::ios::binary | std::ios::trunc) << tresc;
}

std::string widoczne(const std::string& tekst) {
    std::string wynik;
    for (const char znak : tekst) {
        const auto bajt = static_cast<unsigned char>(znak);
        if (znak == '\n') {
            wynik += "\\n";
        } else if (znak == '\r') {
            wynik += "\\r";
        } else if (znak == '\t') {
            wynik += "\\t";
        } else if (bajt < 0x20 || bajt >= 0x7f) {
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\x%02x", bajt);
            wynik += kod;
        } else {
            wynik += znak;
        }
    }
    return wynik;
}

int bledy = 0;

void blad(const std::string& opis, const std::string& co) {
    std::cerr << "FAIL " << opis << ": " << co << "\n";
    ++bledy;
}

struct Uklad {
    const char* opis;
    std::string tresc;
};

// Every layout holds the rows 5, 10, 20, 30 and 40, none of them the 0 a row not read keeps; a
// record of 25 for five colours then rewrites the file in the game's own layout.
void uklady() {
    const Uklad przypadki[] = {
        {"five lines", "5\n10\n20\n30\n40\n"},
        {"five lines, CR LF", "5\r\n10\r\n20\r\n30\r\n40\r\n"},
        {"all on one line", "5 10 20 30 40\n"},
        {"all on one line, no line end", "5 10 20 30 40"},
        {"tabs between", "5\t10\t20\t30\t40\n"},
        {"CR alone (an old Mac editor)", "5\r10\r20\r30\r40\r"},
        {"a blank first line", "\n5\n10\n20\n30\n40\n"},
        {"a blank line in the middle", "5\n10\n\n20\n30\n40\n"},
        {"blank lines of white space, CR LF", "\r\n \t\r\n5\r\n10\r\n\r\n20\r\n30\r\n40\r\n"},
        {"two values a line", "5 10\n20 30\n40\n"},
        {"a byte-order mark, CR LF",
         "\xEF\xBB\xBF"
         "5\r\n10\r\n20\r\n30\r\n40\r\n"},
        {"a byte-order mark, one line",
         "\xEF\xBB\xBF"
         "5 10 20 30 40"},
        {"spaces and signs", "  +5 \n +10\n20  \n\t30\n+40\n"},
    };
    std::string po;
    for (const char* wiersz : {"5", "10", "25", "30", "40"}) {
        po += std::string(wiersz) + kKoniecLinii;
    }
    for (const Uklad& p : przypadki) {
        fs::remove(plik_rekordow);
        pisz(plik_rekordow, p.tresc);
        PUNKTY punkty;
        const int oczekiwane[5] = {5, 10, 20, 30, 40};
        for (int i = 0; i < 5; ++i) {
            if (punkty.rekordy[i] != oczekiwane[i]) {
                blad(p.opis, "row " + std::to_string(i) + " read as " +
                                 std::to_string(punkty.rekordy[i]) + " from \"" +
                                 widoczne(p.tresc) + "\"");
            }
        }
        punkty.wynik = 25;
        punkty.dodaj_wynik(5);
        const std::string zapisane = czytaj(plik_rekordow);
        if (zapisane != po) {
            blad(p.opis, "saved as \"" + widoczne(zapisane) + "\"");
        }
    }
    std::cout << "layouts: " << sizeof przypadki / sizeof przypadki[0] << " read and saved\n";
}

// One lock for one folder however its path is spelled: held here through one spelling, asked
// for by another process through each of the others. A different folder is another lock.
void blokady(const std::string& program) {
    fs::create_directories("teczka/inna");
    const fs::path teczka = fs::absolute("teczka");
    std::vector<std::pair<std::string, std::string>> pisownie = {
        {"relative", "teczka/wyniki.dat"},
        {"absolute", (teczka / "wyniki.dat").string()},
        {"through ..", (teczka / "inna" / ".." / "wyniki.dat").string()},
        {"through .", (teczka / "." / "wyniki.dat").string()},
    };
#ifdef _WIN32
    std::string wielkie = (teczka / "wyniki.dat").string();
    for (char& znak : wielkie) {
        znak = static_cast<char>(std::toupper(static_cast<unsigned char>(znak)));
    }
    pisownie.push_back({"in capitals", wielkie});
    std::string ukosniki = (teczka / "wyniki.dat").string();
    for (char& znak : ukosniki) {
        znak = znak == '\\' ? '/' : znak;
    }
    pisownie.push_back({"with forward slashes", ukosniki});
    // Under wine, the same folder through the drive that maps the Unix root, as a mapped drive
    // and the share it maps are one folder under two names on Windows.
    using NazwaUniksowa = char*(CDECL*)(const WCHAR*);
    const auto nazwa_uniksowa = reinterpret_cast<NazwaUniksowa>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (nazwa_uniksowa != nullptr) {
        if (char* uniksowa = nazwa_uniksowa(teczka.wstring().c_str())) {
            std::string przez_z = std::string("Z:") + uniksowa + "/wyniki.dat";
            for (char& znak : przez_z) {
                znak = znak == '/' ? '\\' : znak;
            }
            pisownie.push_back({"through wine's Z: drive", przez_z});
            HeapFree(GetProcessHeap(), 0, uniksowa);
        }
    }
#endif
    const BLOKADA_ZAPISU trzymana("teczka/wyniki.dat", std::chrono::milliseconds(0));
    if (!trzymana.zalozona()) {
        blad("locks", "the lock could not be taken at all");
        return;
    }
    for (const auto& [opis, sciezka] : pisownie) {
        const long kod = wykonaj(program, {"blokada", sciezka});
        if (kod != 1) {
            blad(std::string("lock spelled ") + opis,
                 "another process asking through \"" + sciezka + "\" " +
                     (kod == 0 ? "had it" : "failed with " + std::to_string(kod)));
        }
    }
    const std::string inna = (teczka / "inna" / "wyniki.dat").string();
    const long kod = wykonaj(program, {"blokada", inna});
    if (kod != 0) {
        blad("another folder's lock", "asked through \"" + inna + "\": " + std::to_string(kod));
    }
    std::cout << "locks: " << pisownie.size() << " spellings of one folder, and another folder\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "blokada") == 0) {
        const BLOKADA_ZAPISU blokada(argv[2], std::chrono::milliseconds(0));
        return blokada.zalozona() ? 0 : blokada.stan() == BLOKADA_ZAPISU::cudza ? 1 : 2;
    }
    if (argc != 1) {
        std::cerr << "usage: rekordy_pliku [blokada <file>]\n";
        return 2;
    }
    const std::string program = fs::absolute(argv[0]).string();
    {
        const potomek::KatalogPracy katalog("zelvon-rekordy-");
        uklady();
        blokady(program);
    }
    return bledy == 0 ? 0 : 1;
}
