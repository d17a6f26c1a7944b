// Stands in for a web browser in the Windows game's tests: appends how it was started to "log"
// beside itself, one line a run in the opener's format ("<pid> <argc>", a tab before each
// argument). A GUI program, as browsers are: a console one would get a console window of its
// own over the game. With a file "czekaj" beside it, it then stays running until "puszczony"
// appears there (or its directory goes, or 30 s pass), as a browser would.
#include <windows.h>

#include <string>

namespace {

bool istnieje(const std::string& sciezka) {
    return GetFileAttributesA(sciezka.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    char sciezka[MAX_PATH];
    const DWORD dlugosc = GetModuleFileNameA(nullptr, sciezka, MAX_PATH);
    if (dlugosc == 0 || dlugosc >= MAX_PATH) {
        return 1;
    }
    std::string katalog(sciezka, dlugosc);
    katalog.erase(katalog.find_last_of('\\') + 1);

    std::string wpis = std::to_string(GetCurrentProcessId()) + " " + std::to_string(argc - 1);
    for (int i = 1; i < argc; ++i) {
        wpis += std::string("\t") + argv[i];
    }
    wpis += "\n";
    // One append of the whole line, so runs side by side never mix their lines.
    const HANDLE log =
        CreateFileA((katalog + "log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        return 1;
    }
    DWORD zapisane = 0;
    const BOOL dobrze =
        WriteFile(log, wpis.data(), static_cast<DWORD>(wpis.size()), &zapisane, nullptr);
    CloseHandle(log);
    if (!dobrze || zapisane != wpis.size()) {
        return 1;
    }
    if (istnieje(katalog + "czekaj")) {
        for (int i = 0; i < 300 && istnieje(katalog) && !istnieje(katalog + "puszczony"); ++i) {
            Sleep(100);
        }
    }
    return 0;
}
