#pragma once
// A private X server (Xvfb) for the window tests, with one connection to it for looking at
// windows and for sending input through XTest.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proces.h"

namespace okno {

// What a server shows a game: its screen, and the X resources a desktop would have set.
struct UstawieniaSerwera {
    std::string ekran = "1280x1024x24";  // Xvfb's -screen 0
    // The root window's RESOURCE_MANAGER, as xrdb sets it (e.g. "Xft.dpi:\t192\n"); none
    // leaves it unset, as on a bare server.
    std::optional<std::string> zasoby;
};

class SerwerX {
public:
    // Starts Xvfb on a display it picks itself (-displayfd), so test programs running side by
    // side each get their own. Throws std::runtime_error when the server does not come up.
    explicit SerwerX(const UstawieniaSerwera& ustawienia = {});
    // Closes the connection and stops the server.
    ~SerwerX();
    SerwerX(const SerwerX&) = delete;
    SerwerX& operator=(const SerwerX&) = delete;

    // The test program's own server, started on first use. It also becomes this process's
    // DISPLAY, so SFML drawing in the test program (napisy.h) renders on it.
    static SerwerX& wspolny();
    // Stops the shared server; main() does it once every test has run.
    static void zatrzymaj_wspolny();

    // Closes the connection and ends the server the way an X session's end does, with its
    // clients still connected; only the name stays usable afterwards.
    void zakoncz();

    // Sets the root window's RESOURCE_MANAGER, as xrdb does; a game started afterwards reads it.
    void ustaw_zasoby(const std::string& zasoby);

    const std::string& nazwa() const { return nazwa_; }  // ":N"
    Display* polaczenie() const { return ekran_; }       // none once ended
    Window korzen() const;

    Atom atom(const char* nazwa) const;
    std::vector<Window> okna_najwyzsze() const;
    // WM_NAME as Latin-1 text; nothing when the window has none.
    std::optional<std::string> nazwa_okna(Window okno) const;
    // A UTF8_STRING property such as _NET_WM_NAME.
    std::optional<std::string> napis_utf8(Window okno, const char* wlasnosc) const;
    std::optional<long> pid_okna(Window okno) const;  // _NET_WM_PID
    // A property of 32-bit items of any type, such as _MOTIF_WM_HINTS or _NET_WM_ICON.
    std::optional<std::vector<long>> liczby(Window okno, const char* wlasnosc) const;

    // X errors are recorded rather than ending the program: a window may vanish between two
    // requests about it. Returns the error code of the last one since the previous call (0
    // once the server is ended).
    int ostatni_blad() const;

private:
    std::string nazwa_;
    std::unique_ptr<KatalogTymczasowy> katalog_;
    std::unique_ptr<Proces> xvfb_;
    Display* ekran_ = nullptr;
};

}  // namespace okno
