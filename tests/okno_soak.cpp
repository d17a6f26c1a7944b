// A long stream of seeded random mouse input against the sanitized game: moves, left and right
// presses anywhere in the window and outside it, every side button, option changes, the
// flashlight and real moves on the board, while the game is checked now and then to be alive,
// drawing and keeping wyniki.dat whole, and its memory is watched. At the end the window is
// closed as a window manager closes it: the game must exit with 0 and without a word from the
// sanitizers, and a game played to a score afterwards must have saved it.
//
// ZELVON_SOAK_PRESSES sets the length (1500 presses by default), ZELVON_SOAK_SEED repeats a
// stream of input. The game draws its balls with its own unseeded-by-us rand(), so a seed
// repeats what is pressed where and when, not the boards it lands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gra_w_oknie.h"
#include "gracz.h"
#include "odczyt.h"
#include "otwieracz.h"

namespace okno {
namespace {

constexpr long kDomyslnieNaciskow = 1500;
// Input is drawn in batches: after each, the game must have drawn a frame past all of it, so
// the X queue never runs ahead of what the game handles.
constexpr long kPorcja = 50;
// Every so many presses: alive, drawing (a frame barrier), wyniki.dat whole. The memory is
// compared between the first such stretch after the warm-up and the last.
constexpr long kPrzeglad = 300;
// Every so many presses (and once in the warm-up) a whole game is played to its end, for game
// overs and record saves; random presses alone hardly ever fill the board between two RESETs.
constexpr long kCalaGraCo = 500;
// Resident memory may grow this much from the lowest reading in the 300 presses after the
// warm-up to the lowest in the last 300. With the quarantine cut to 64 MB (opcje_sanitizerow)
// the sanitized game settles at about 207 MB within the warm-up. Single readings then range
// over 10 MB (206 to 217 MB in a 10,000-press run, the peaks after whole games), but the
// lowest of each 300 presses stays within 4.5 MB (206.5 to 211 MB) with no trend; 8 MB leaves
// room over that. Lost blocks are LeakSanitizer's at exit: this catches memory that stays
// reachable and grows, such as a container that is never emptied, at a kB a press or more.
constexpr long kWzrostPamieciKb = 8 * 1024;

std::optional<unsigned long long> liczba_ze_srodowiska(const char* nazwa) {
    const char* wartosc = std::getenv(nazwa);
    if (wartosc == nullptr || *wartosc == '\0') {
        return std::nullopt;
    }
    errno = 0;
    char* koniec = nullptr;
    const unsigned long long liczba = std::strtoull(wartosc, &koniec, 10);
    if (errno != 0 || *koniec != '\0' || *wartosc == '-' || *wartosc == '+') {
        throw std::runtime_error(std::string(nazwa) + " is not a plain number: " + wartosc);
    }
    return liczba;
}

// VmRSS of a process in kB, from /proc; -1 when it cannot be read.
long pamiec_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string linia;
    while (std::getline(status, linia)) {
        if (linia.rfind("VmRSS:", 0) == 0) {
            return std::strtol(linia.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Whether a library whose file name holds `nazwa` is mapped into the process.
bool ma_biblioteke(pid_t pid, const std::string& nazwa) {
    return czytaj_plik("/proc/" + std::to_string(pid) + "/maps").find(nazwa) != std::string::npos;
}

// The game's resident memory, read after every batch of input. Under the sanitizers it goes up
// and down by several MB from one reading to the next (the quarantine and the GL driver's
// buffers), so growth is judged by the lowest reading over a stretch of presses, which a leak
// lifts and a passing peak does not.
class Pamiec {
public:
    explicit Pamiec(pid_t pid) : pid_(pid) {}
    long odczyt(long naciski) {
        const long kb = pamiec_kb(pid_);
        if (kb <= 0) {
            throw std::runtime_error("no VmRSS for the game in /proc");
        }
        odczyty_.push_back({naciski, kb});
        return kb;
    }
    // The lowest reading taken after press `od` and up to press `do_`.
    long dno(long od, long do_) const {
        long wynik = -1;
        for (const auto& [n, kb] : odczyty_) {
            if (n >= od && n <= do_ && (wynik < 0 || kb < wynik)) {
                wynik = kb;
            }
        }
        return wynik;
    }
    // Every reading, "presses:kB", for a person to look at the curve.
    std::string opis() const {
        std::string wynik;
        for (const auto& [n, kb] : odczyty_) {
            wynik += (wynik.empty() ? "" : " ") + std::to_string(n) + ":" + std::to_string(kb);
        }
        return wynik;
    }
    long szczyt() const {
        long wynik = -1;
        for (const auto& [n, kb] : odczyty_) {
            wynik = n >= kPrzeglad ? std::max(wynik, kb) : wynik;
        }
        return wynik;
    }

private:
    pid_t pid_;
    std::vector<std::pair<long, long>> odczyty_;
};

// The records file as the game must always leave it: exactly five lines, each an optionally
// signed decimal integer and "\n". The values, or what is wrong with it.
struct Rekordy {
    std::vector<long long> wartosci;
    std::string wada;
};
Rekordy czytaj_rekordy(const std::string& tresc) {
    Rekordy r;
    std::string::size_type od = 0;
    while (od < tresc.size()) {
        const auto koniec = tresc.find('\n', od);
        if (koniec == std::string::npos) {
            r.wada = "the last line has no \"\\n\"";
            return r;
        }
        const std::string linia = tresc.substr(od, koniec - od);
        const std::string::size_type cyfry =
            linia.empty() || (linia[0] != '-' && linia[0] != '+') ? 0 : 1;
        if (linia.size() == cyfry ||
            linia.find_first_not_of("0123456789", cyfry) != std::string::npos) {
            r.wada = "line " + std::to_string(r.wartosci.size() + 1) + " is not a number: \"" +
                     linia + "\"";
            return r;
        }
        r.wartosci.push_back(std::strtoll(linia.c_str(), nullptr, 10));
        od = koniec + 1;
    }
    if (r.wartosci.size() != 5) {
        r.wada = std::to_string(r.wartosci.size()) + " lines instead of 5";
    }
    return r;
}

// The game's stderr may only hold what SFML and Mesa print about the virtual display; a line
// from a sanitizer, or anything else, is a finding.
std::string obce_wiersze(const std::string& stderr_gry) {
    static const char* const niegrozne[] = {"Setting vertical sync not supported"};
    std::istringstream wejscie(stderr_gry);
    std::string linia;
    std::string obce;
    while (std::getline(wejscie, linia)) {
        if (linia.empty()) {
            continue;
        }
        const bool znany = std::any_of(std::begin(niegrozne), std::end(niegrozne),
                                       [&](const char* n) { return linia.find(n) == 0; });
        if (!znany) {
            obce += linia + "\n";
        }
    }
    return obce;
}

// The sanitizers stop the game at the first report (so the exit status shows it) and look for
// leaks at exit, as for the rest of the san tests, unless the caller chose otherwise. The
// quarantine of freed blocks is cut from ASan's 256 MB to 64 MB: the GL driver frees some MB a
// second, so 64 MB still holds the last seconds' blocks for catching a use after free, and it
// is full before the warm-up ends, where 256 MB goes on filling for a thousand presses and
// more, about 15 MB of resident memory that says nothing about the game.
void opcje_sanitizerow(Srodowisko& srodowisko) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string opcje = asan != nullptr ? asan : "detect_leaks=1:abort_on_error=1";
    if (opcje.find("quarantine_size_mb") == std::string::npos) {
        opcje += std::string(opcje.empty() ? "" : ":") + "quarantine_size_mb=64";
    }
    srodowisko.ustaw.push_back({"ASAN_OPTIONS", opcje});
    if (std::getenv("UBSAN_OPTIONS") == nullptr) {
        srodowisko.ustaw.push_back({"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"});
    }
}

struct Liczniki {
    long naciski = 0;     // presses of the stream, the play's own included
    long kontrolne = 0;   // the frame barriers' LATARKA presses
    long dowolne = 0;     // presses anywhere, not waited for
    long prawe = 0;       // right presses
    long poza_oknem = 0;  // presses outside the window
    long przeciagniecia = 0;
    long guziki = 0;  // side button presses aimed at a button
    long resety = 0;
    long zmiany_opcji = 0;  // OPCJE, a box, then RESET or OPCJE
    long latarka = 0;       // LATARKA presses aimed at it
    long dotacja = 0;       // DOTACJA presses aimed inside it
    long pola = 0;          // presses aimed at a cell
    long szczeliny = 0;     // presses aimed between cells or between buttons
    long ruchy = 0;         // legal moves made from the picture and seen on the board
    long odmowy = 0;        // legal moves after which the board did not change
    long linie = 0;         // moves after which fewer balls stood than a plain turn leaves
    long cale_gry = 0;      // games played from a new board to their end
    long konce = 0;         // moves that ended the game
    long rekordy = 0;       // checks of wyniki.dat that found it
};

class Soak {
public:
    Soak(GraWOknie& gra, unsigned ziarno)
        : gra_(gra), wyniki_dat_(gra.katalog() / "wyniki.dat"), los_(ziarno) {}

    const Liczniki& liczniki() const { return l_; }

    // One piece of input, chosen by weight: a few presses at most.
    void krok() {
        std::discrete_distribution<int> wybor{
            34,  // anywhere, in the window or out of it, not waited for
            5,   // a drag: pressed in one place, released in another
            22,  // a side button
            6,   // options: OPCJE, a box, then RESET or OPCJE
            4,   // the flashlight on, presses in the dark, off
            20,  // a cell
            5,   // a gap between cells or between buttons
            4,   // a few legal moves read from the picture
        };
        switch (wybor(los_)) {
            case 0:
                dowolny();
                break;
            case 1:
                przeciagniecie();
                break;
            case 2:
                guzik();
                break;
            case 3:
                opcje();
                break;
            case 4:
                w_ciemnosci();
                break;
            case 5:
                pole();
                break;
            case 6:
                szczelina();
                break;
            default:
                graj();
                break;
        }
    }

    // wyniki.dat, when the game has written it, is whole: exactly five numbered lines.
    void sprawdz_rekordy(const std::string& kiedy) {
        if (!std::filesystem::exists(wyniki_dat_)) {
            return;
        }
        ++l_.rekordy;
        const std::string tresc = czytaj_plik(wyniki_dat_);
        const Rekordy r = czytaj_rekordy(tresc);
        if (!r.wada.empty()) {
            throw std::runtime_error("wyniki.dat " + kiedy + ": " + r.wada + "; it holds:\n" +
                                     tresc);
        }
    }

    // Everything the game can draw, shown once before the memory baseline is taken: the first
    // picture of each panel and of the flashlight makes the driver and the font cache grow,
    // and that growth is the warm-up's. Each panel button twice leaves its panel again.
    void rozgrzewka() {
        for (Guzik g : {Guzik::pomoc, Guzik::wyniki, Guzik::opcje, Guzik::latarka}) {
            nacisnij(srodek(g));
            nacisnij(srodek(g));
        }
        nacisnij(srodek(Guzik::dotacja));
        ++l_.dotacja;
        l_.latarka += 2;
        l_.guziki += 11;
        cala_gra();
        nacisnij(srodek(Guzik::wyniki));
        nacisnij(srodek(Guzik::wyniki));
    }

    // A whole game: RESET, moves towards a line until one is made, then moves that fill the
    // board, so the game ends with points and may save a record.
    void cala_gra() {
        zgas_latarke();
        nacisnij(srodek(Guzik::reset));
        ++l_.resety;
        ++l_.cale_gry;
        do_gry();
        bool punkty = false;
        for (int i = 0; i < 200; ++i) {
            const PoRuchu po = ruch_z_obrazu(punkty ? Zamiar::koniec : Zamiar::punkty);
            if (po == PoRuchu::brak || po == PoRuchu::koniec) {
                return;
            }
            punkty = punkty || po == PoRuchu::linia;
        }
    }

    // A frame barrier: every press so far has been handled and the game still draws. The
    // barrier tells the flashlight's state by corners of the window, and a pointer left near
    // one lights it: the pointer goes to LATARKA first, where the barrier will press anyway.
    void bariera() {
        const Punkt latarka = srodek(Guzik::latarka);
        gra_.ruch(latarka.x, latarka.y);
        gra_.czekaj_na_klatki(2);
        gra_.bariera();
        l_.kontrolne += 2;
    }

    // The flashlight off, so the picture can be read. The pointer goes to LATARKA first: the
    // darkness is tested in corners its lit disc cannot reach from there.
    void zgas_latarke() {
        const Punkt latarka = srodek(Guzik::latarka);
        gra_.ruch(latarka.x, latarka.y);
        gra_.czekaj_na_klatki(2);
        if (gra_.ciemno()) {
            nacisnij(latarka);
            ++l_.latarka;
            if (!czekaj_az([&] { return !gra_.ciemno(); }, 5s)) {
                throw std::runtime_error("LATARKA did not take the darkness away");
            }
        }
    }

    // Brings the game into play: flashlight off, and RESET unless the board is showing.
    void do_gry() {
        zgas_latarke();
        if (w_grze(gra_.zrzut())) {
            return;
        }
        nacisnij(srodek(Guzik::reset));
        ++l_.resety;
        if (!gra_.czekaj_na_obraz([](const Zrzut& z) { return w_grze(z); })) {
            throw std::runtime_error("RESET did not bring the board back");
        }
    }

    // Sets the next game's colours in the options panel; the game is left in that panel.
    void wybierz_kolory(int kolory) {
        zgas_latarke();
        if (stan(gra_.zrzut()) != 3) {
            nacisnij(srodek(Guzik::opcje));
            if (!gra_.czekaj_na_obraz([](const Zrzut& z) { return stan(z) == 3; })) {
                throw std::runtime_error("OPCJE did not open the options");
            }
        }
        nacisnij({310, 110 + 40 * (kolory - 3)});
        ++l_.zmiany_opcji;
    }

private:
    static bool w_grze(const Zrzut& z) {
        // Just above the first cell: the background in play, a panel in every other state.
        return z(255, 45) == kTlo;
    }

    int z_przedzialu(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(los_); }
    bool szansa(double p) { return std::bernoulli_distribution(p)(los_); }

    Przycisk losowy_przycisk() {
        if (szansa(0.3)) {
            ++l_.prawe;
            return Przycisk::prawy;
        }
        return Przycisk::lewy;
    }

    // Anywhere on the screen: mostly the window, now and then the screen around it.
    Punkt gdziekolwiek() {
        if (szansa(0.92)) {
            return {z_przedzialu(0, 799), z_przedzialu(0, 599)};
        }
        Punkt p{z_przedzialu(-40, 1100), z_przedzialu(-40, 900)};
        if (p.x < 800 && p.y < 600 && p.x >= 0 && p.y >= 0) {
            p.x += 800;
        }
        return p;
    }

    bool w_oknie(Punkt p) const { return p.x >= 0 && p.y >= 0 && p.x < 800 && p.y < 600; }

    void ruchy_myszy() {
        for (int i = z_przedzialu(0, 3); i > 0; --i) {
            const Punkt p = gdziekolwiek();
            gra_.ruch(p.x, p.y);
        }
    }

    // A press aimed somewhere: the game must handle it with the pointer still there, so the
    // next input waits for frames drawn after it.
    void nacisnij(Punkt p, Przycisk przycisk = Przycisk::lewy) {
        gra_.ruch(p.x, p.y);
        gra_.wcisnij(przycisk);
        gra_.pusc(przycisk);
        ++l_.naciski;
        gra_.czekaj_na_klatki(2);
    }

    void dowolny() {
        ruchy_myszy();
        const Punkt p = gdziekolwiek();
        const Przycisk przycisk = losowy_przycisk();
        gra_.ruch(p.x, p.y);
        gra_.wcisnij(przycisk);
        gra_.pusc(przycisk);
        ++l_.naciski;
        ++l_.dowolne;
        l_.poza_oknem += w_oknie(p) ? 0 : 1;
    }

    void przeciagniecie() {
        const Punkt od = gdziekolwiek();
        const Przycisk przycisk = losowy_przycisk();
        gra_.ruch(od.x, od.y);
        gra_.wcisnij(przycisk);
        ruchy_myszy();
        const Punkt do_ = gdziekolwiek();
        gra_.ruch(do_.x, do_.y);
        gra_.pusc(przycisk);
        ++l_.naciski;
        ++l_.przeciagniecia;
        gra_.czekaj_na_klatki(2);
    }

    // Inside a side button, clear of its outline.
    Punkt w_guziku(Guzik g) {
        return {z_przedzialu(51, 122), 300 + 40 * static_cast<int>(g) + z_przedzialu(1, 22)};
    }

    void guzik() {
        std::discrete_distribution<int> ktory{5, 4, 4, 6, 4, 2};  // RESET .. DOTACJA
        const auto g = static_cast<Guzik>(ktory(los_));
        nacisnij(w_guziku(g));
        ++l_.guziki;
        l_.resety += g == Guzik::reset ? 1 : 0;
        l_.latarka += g == Guzik::latarka ? 1 : 0;
        l_.dotacja += g == Guzik::dotacja ? 1 : 0;
    }

    void opcje() {
        nacisnij(w_guziku(Guzik::opcje));
        const int kratka = z_przedzialu(0, 4);
        nacisnij({z_przedzialu(300, 318), 100 + 40 * kratka + z_przedzialu(0, 18)});
        if (szansa(0.7)) {
            nacisnij(w_guziku(Guzik::reset));
            ++l_.resety;
        } else {
            nacisnij(w_guziku(Guzik::opcje));
        }
        ++l_.zmiany_opcji;
    }

    void w_ciemnosci() {
        nacisnij(w_guziku(Guzik::latarka));
        for (int i = z_przedzialu(1, 4); i > 0; --i) {
            if (szansa(0.5)) {
                pole();
            } else {
                dowolny();
            }
        }
        nacisnij(w_guziku(Guzik::latarka));
        l_.latarka += 2;
    }

    void pole() {
        const int r = z_przedzialu(0, 8);
        const int c = z_przedzialu(0, 8);
        Punkt p = srodek_pola(r, c);
        if (szansa(0.5)) {
            p = {256 + 56 * c + z_przedzialu(0, 49), 50 + 56 * r + z_przedzialu(0, 49)};
        }
        nacisnij(p, szansa(0.9) ? Przycisk::lewy : Przycisk::prawy);
        ++l_.pola;
    }

    void szczelina() {
        Punkt p;
        switch (z_przedzialu(0, 2)) {
            case 0:  // between two columns of cells, or two rows
                p = {308 + 56 * z_przedzialu(0, 7) + z_przedzialu(0, 1), z_przedzialu(50, 550)};
                break;
            case 1:
                p = {z_przedzialu(256, 760), 100 + 56 * z_przedzialu(0, 7) + z_przedzialu(0, 5)};
                break;
            default:  // in the side column, above, between or below the buttons
                p = {z_przedzialu(50, 124), 285 + 40 * z_przedzialu(0, 6) + z_przedzialu(0, 10)};
                break;
        }
        nacisnij(p, losowy_przycisk());
        ++l_.szczeliny;
    }

    enum class PoRuchu { brak, zwykly, linia, koniec };

    // A legal move, chosen by the rules from the board as the picture shows it, made with two
    // presses and then looked for on the board.
    PoRuchu ruch_z_obrazu(Zamiar zamiar) {
        const Zrzut przed = gra_.zrzut();
        if (!w_grze(przed)) {
            return PoRuchu::brak;
        }
        const Kody kody = plansza(przed);
        if (std::count(kody.begin(), kody.end(), -1) > 0) {
            throw std::runtime_error(
                "the board in play shows a cell that is neither empty nor "
                "a ball");
        }
        const auto ruch = wybierz_ruch(kody, 5, zamiar, los_);
        if (!ruch) {
            return PoRuchu::brak;
        }
        nacisnij(srodek_pola(ruch->z / 9, ruch->z % 9));
        nacisnij(srodek_pola(ruch->na / 9, ruch->na % 9));
        Zrzut po;
        const bool widac = gra_.czekaj_na_obraz([&](const Zrzut& z) {
            po = z;
            return !w_grze(z) || plansza(z) != kody;
        });
        if (!widac) {
            ++l_.odmowy;
            return PoRuchu::brak;
        }
        ++l_.ruchy;
        if (!w_grze(po)) {
            ++l_.konce;
            sprawdz_rekordy("after a game over");
            return PoRuchu::koniec;
        }
        // A turn without a line adds the new balls, three or as many as there is room for.
        const Kody teraz = plansza(po);
        const auto kule = [](const Kody& k) { return 81 - std::count(k.begin(), k.end(), 0); };
        const long nowe = std::min<long>(3, 81 - kule(kody));
        if (kule(teraz) < kule(kody) + nowe) {
            ++l_.linie;
            return PoRuchu::linia;
        }
        return PoRuchu::zwykly;
    }

    void graj() {
        do_gry();
        const Zamiar zamiar = szansa(0.7) ? Zamiar::punkty : Zamiar::koniec;
        for (int i = z_przedzialu(1, 4); i > 0; --i) {
            const PoRuchu po = ruch_z_obrazu(zamiar);
            if (po == PoRuchu::brak || po == PoRuchu::koniec) {
                return;
            }
        }
    }

    GraWOknie& gra_;
    std::filesystem::path wyniki_dat_;
    std::mt19937 los_;
    Liczniki l_;
};

TEST(Soak, LosoweWejscieNaGrzeZSanitizerami) {
    const unsigned ziarno = static_cast<unsigned>(
        liczba_ze_srodowiska("ZELVON_SOAK_SEED").value_or(std::random_device{}()));
    const long naciski =
        static_cast<long>(liczba_ze_srodowiska("ZELVON_SOAK_PRESSES").value_or(kDomyslnieNaciskow));
    std::cout << "[soak] seed " << ziarno << " (ZELVON_SOAK_SEED=" << ziarno
              << " repeats the input), " << naciski << " presses, game " << polecenie_gry().opis()
              << std::endl;
    ASSERT_GE(naciski, 3 * kPrzeglad)
        << "the memory is compared between the 300 presses after the warm-up and the last 300";

    Otwieracz otwieracz;
    OpcjeGry opcje_gry = otwieracz.opcje();
    opcje_sanitizerow(opcje_gry.srodowisko);
    GraWOknie gra(opcje_gry);
    ASSERT_TRUE(ma_biblioteke(gra.pid(), "libasan") && ma_biblioteke(gra.pid(), "libubsan"))
        << polecenie_gry().opis() << " is not built with the sanitizers";
    Soak soak(gra, ziarno);
    const auto wyniki_dat = gra.katalog() / "wyniki.dat";
    const auto start = std::chrono::steady_clock::now();

    Pamiec pamiec(gra.pid());
    long nastepna_porcja = kPorcja;
    long nastepny_przeglad = kPrzeglad;
    long nastepna_cala_gra = kCalaGraCo;
    try {
        soak.rozgrzewka();
        while (soak.liczniki().naciski < naciski) {
            soak.krok();
            const long n = soak.liczniki().naciski;
            if (n >= nastepna_porcja) {
                gra.czekaj_na_klatki(2);
                nastepna_porcja = n + kPorcja;
                pamiec.odczyt(n);
            }
            if (n >= nastepna_cala_gra) {
                soak.cala_gra();
                nastepna_cala_gra = n + kCalaGraCo;
            }
            if (n < nastepny_przeglad) {
                continue;
            }
            nastepny_przeglad = n + kPrzeglad;
            if (auto koniec = gra.czekaj_na_koniec(0ms)) {
                FAIL() << "the game ended after " << n << " presses: " << koniec->opis()
                       << "\nits stderr:\n"
                       << gra.stderr_gry();
            }
            soak.bariera();
            soak.sprawdz_rekordy("after " + std::to_string(n) + " presses");
            const auto sekundy = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::steady_clock::now() - start);
            std::cout << "[soak] " << n << " presses, " << sekundy.count() << " s, VmRSS "
                      << pamiec.odczyt(n) << " kB" << std::endl;
        }

        // Every DOTACJA press aimed inside the button must have started the opener once; the
        // opener runs on its own after the game's fork, so it may still be on its way.
        const long dotacja = soak.liczniki().dotacja;
        const bool otwierane = otwieracz.czekaj_na(static_cast<int>(dotacja), 10s);
        EXPECT_TRUE(otwierane) << "DOTACJA pressed " << dotacja << " times, the opener ran "
                               << otwieracz.ile() << " times";

        // After all that, the game still plays by its rules: five colours chosen, a new game,
        // and a score made move by move with every turn checked against the picture.
        soak.wybierz_kolory(5);
        Gracz gracz(gra, 0, 5, ziarno);
        gracz.resetuj();
        const int wynik = gracz.graj_do_punktow(1);

        soak.bariera();
        pamiec.odczyt(soak.liczniki().naciski);
        const auto& l = soak.liczniki();
        const auto sekundy = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::steady_clock::now() - start);
        std::cout << "[soak] " << l.naciski << " presses (+" << l.kontrolne << " for barriers, +"
                  << gracz.ruchy() << " moves of the final game) in " << sekundy.count() << " s\n"
                  << "[soak]   " << l.dowolne << " anywhere (" << l.poza_oknem << " outside the "
                  << "window), " << l.prawe << " right, " << l.przeciagniecia << " drags, "
                  << l.pola << " on cells, " << l.szczeliny << " in gaps\n"
                  << "[soak]   " << l.guziki << " on buttons: " << l.resety << " RESET, "
                  << l.zmiany_opcji << " option changes, " << l.latarka << " LATARKA, " << l.dotacja
                  << " DOTACJA (the opener ran " << otwieracz.ile() << " times)\n"
                  << "[soak]   " << l.ruchy << " moves read from the picture: " << l.linie
                  << " made lines, " << l.konce << " ended the game, " << l.odmowy << " not seen; "
                  << l.cale_gry << " games played to the end; the final game "
                  << "scored " << wynik << "; wyniki.dat found at " << l.rekordy << " checks"
                  << std::endl;
        const long od = kPrzeglad;
        const long do_ = soak.liczniki().naciski;
        const long na_poczatku = pamiec.dno(od, od + kPrzeglad);
        const long na_koncu = pamiec.dno(do_ - kPrzeglad, do_);
        std::cout << "[soak] VmRSS: lowest " << na_poczatku << " kB in presses " << od << "-"
                  << od + kPrzeglad << ", lowest " << na_koncu << " kB in the last " << kPrzeglad
                  << ", highest " << pamiec.szczyt() << " kB after the warm-up\n"
                  << "[soak] VmRSS readings (presses:kB): " << pamiec.opis() << std::endl;
        EXPECT_GT(l.ruchy, 0) << "no legal move was ever made from the picture";
        EXPECT_EQ(l.odmowy, 0) << "legal moves the board never showed";
        EXPECT_LE(na_koncu - na_poczatku, kWzrostPamieciKb)
            << "resident memory grew from " << na_poczatku << " kB to " << na_koncu << " kB";

        const Koniec koniec = gra.zamknij(60s);
        EXPECT_TRUE(koniec.normalny() && koniec.kod() == 0) << koniec.opis();
        const std::string bledy = gra.stderr_gry();
        for (const char* raport :
             {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer", "SUMMARY:"}) {
            EXPECT_EQ(bledy.find(raport), std::string::npos) << "a sanitizer report:\n" << bledy;
        }
        EXPECT_EQ(obce_wiersze(bledy), "") << "the game's whole stderr:\n" << bledy;

        // The score was above 0 at the close, and the close saves a record it beats: the file
        // exists now, whole, with the five-colour record at least that score.
        ASSERT_TRUE(std::filesystem::exists(wyniki_dat));
        const Rekordy r = czytaj_rekordy(czytaj_plik(wyniki_dat));
        ASSERT_EQ(r.wada, "") << "wyniki.dat at the end:\n" << czytaj_plik(wyniki_dat);
        EXPECT_GE(r.wartosci[2], wynik) << "the five-colour record";
    } catch (const std::exception& e) {
        FAIL() << e.what() << "\n(after " << soak.liczniki().naciski
               << " presses; ZELVON_SOAK_SEED=" << ziarno << ")";
    }
}

}  // namespace
}  // namespace okno
