#pragma once
// Shared by the unit tests: a private working directory (the board writes "wyniki.dat"
// into the working directory when it is destroyed) and boards drawn as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plansza.h"

// Each test runs in a fresh directory of its own.
class WKatalogu : public ::testing::Test {
protected:
    void SetUp() override {
        poprzedni_ = std::filesystem::current_path();
        std::string wzor = (std::filesystem::temp_directory_path() / "zelvon-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(wzor.data()), nullptr);
        katalog_ = wzor;
        std::filesystem::current_path(katalog_);
    }
    void TearDown() override {
        std::filesystem::current_path(poprzedni_);
        std::error_code blad;
        std::filesystem::remove_all(katalog_, blad);
    }
    static std::string czytaj(const std::string& plik) {
        std::ifstream wejscie(plik, std::ios::binary);
        std::ostringstream tresc;
        tresc << wejscie.rdbuf();
        return tresc.str();
    }
    static void pisz(const std::string& plik, const std::string& tresc) {
        std::ofstream(plik, std::ios::binary) << tresc;
    }
    std::filesystem::path katalog_;
    std::filesystem::path poprzedni_;
};

// The click probe as the game builds it, put where the mouse was pressed.
inline sf::CircleShape kursor_w(float x, float y) {
    sf::CircleShape kursor(1.f, 30);
    kursor.setPosition({x, y});
    return kursor;
}

// Where a player clicks to hit cell (r, c): its centre.
inline sf::CircleShape kursor_na(int r, int c) {
    return kursor_w(281.f + 56.f * c, 75.f + 56.f * r);
}

// How many of the 81 cells pass `warunek`; empty cells have their KULKA too.
template <typename Warunek>
int policz_kulki(const PLANSZA& plansza, Warunek warunek) {
    int n = 0;
    for (const auto& wiersz : plansza.siatka) {
        for (const KULKA& kulka : wiersz) {
            n += warunek(kulka) ? 1 : 0;
        }
    }
    return n;
}

using Obraz = std::array<std::string, 9>;

// Rows top to bottom; '.' an empty cell, '1'..'7' a ball of that colour code.
inline void ustaw(PLANSZA& plansza, const Obraz& obraz) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            KULKA& kulka = plansza.siatka[r][c];
            const char z = obraz[r][c];
            kulka.zajeta = z != '.';
            kulka.kolor = z == '.' ? 0 : z - '0';
            kulka.zmien_kolor();
        }
    }
}

// The board back as text; a cell that is occupied but colourless shows as '?'.
inline Obraz obraz(const PLANSZA& plansza) {
    Obraz wynik;
    for (int r = 0; r < 9; ++r) {
        wynik[r] = std::string(9, '.');
        for (int c = 0; c < 9; ++c) {
            const KULKA& kulka = plansza.siatka[r][c];
            if (kulka.zajeta) {
                wynik[r][c] = kulka.kolor >= 1 && kulka.kolor <= 7 ? char('0' + kulka.kolor) : '?';
            } else if (kulka.kolor != 0) {
                wynik[r][c] = '!';  // an empty cell must never keep a colour code
            }
        }
    }
    return wynik;
}

inline std::string jako_tekst(const Obraz& obraz) {
    std::string tekst;
    for (const auto& wiersz : obraz) {
        tekst += wiersz + "\n";
    }
    return tekst;
}
