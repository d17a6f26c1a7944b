// Calls the launcher the way the DOTACJA button does; the wine script checks what it started.
#include "otwieranie_linku.h"

#include <cstdio>
#include <string>

int main() {
    std::string adres = adres_strony;
    otwieranie_linku(adres.data());
    // Lets the script tell "returned and started nothing" from "crashed before starting".
    std::puts("launcher returned");
    return 0;
}
