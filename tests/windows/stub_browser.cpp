// Stands in for a web browser in the wine test: writes how it was started to zapis.txt next to
// itself (argument count, then one argument a line) and exits.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char sciezka[MAX_PATH];
    const DWORD dlugosc = GetModuleFileNameA(nullptr, sciezka, MAX_PATH);
    if (dlugosc == 0 || dlugosc >= MAX_PATH) {
        return 1;
    }
    std::string katalog(sciezka, dlugosc);
    katalog.erase(katalog.find_last_of('\\') + 1);
    const std::string tymczasowy = katalog + "zapis.tmp";
    const std::string zapis = katalog + "zapis.txt";

    std::FILE* plik = std::fopen(tymczasowy.c_str(), "wb");
    if (plik == nullptr) {
        return 1;
    }
    std::fprintf(plik, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) {
        std::fprintf(plik, "%s\n", argv[i]);
    }
    std::fprintf(plik, "command line: %s\n", GetCommandLineA());
    std::fclose(plik);
    // Renamed only when complete, so the test never reads half a record.
    return MoveFileExA(tymczasowy.c_str(), zapis.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
