// Opening the makers' web site in the player's browser.
#pragma once

#include <optional>
#include <string>

#ifndef ZELVON_ADRES_STRONY
#error "ZELVON_ADRES_STRONY must be defined by the build (CMake sets it on zelvon_gra)"
#endif

// The makers' web site, opened by the DOTACJA button.
constexpr char adres_strony[] = ZELVON_ADRES_STRONY;

#ifndef _WIN32
// Where there is no registry, the desktop's standard opener, looked up on PATH.
#ifdef __APPLE__
constexpr char nazwa_otwieracza[] = "open";
#else
constexpr char nazwa_otwieracza[] = "xdg-open";
#endif
#endif

// Opens adres in the user's web browser and returns at once. Any failure is silent: a missing
// browser must never stop the game.
void otwieranie_linku(char* adres);

// From the browser command found in the registry (HKCR\HTTP\shell\open\command), takes the
// quoted program path: from the first quotation mark up to and including the character right
// after the first ".exe". Gives nothing when the command has no usable path.
std::optional<std::string> sciezka_programu(const std::string& polecenie);
