// glibc 2.35's and 2.36's functions that the static C++ runtime calls, for the portable game.
// The build machine's libgcc and libstdc++ archives call _dl_find_object (glibc 2.35) to unwind
// an exception and arc4random (glibc 2.36) for std::random_device. Defined here, they bind inside
// the game, on calls that glibc 2.34 has too, and the game keeps to the glibc of older desktops.
#include <dlfcn.h>
#include <link.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct SZUKANE {
    std::uintptr_t adres;
    dl_find_object* wynik;
    bool znalezione;
};

// The object one of whose loaded segments holds the address, the way the unwinder found it
// before glibc 2.35.
int sprawdz_obiekt(dl_phdr_info* info, std::size_t, void* dane) {
    auto* szukane = static_cast<SZUKANE*>(dane);
    std::uintptr_t poczatek = UINTPTR_MAX, koniec = 0;
    bool tutaj = false;
    const void* eh_frame = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& naglowek = info->dlpi_phdr[i];
        const std::uintptr_t od = info->dlpi_addr + naglowek.p_vaddr;
        if (naglowek.p_type == PT_LOAD) {
            const std::uintptr_t do_ = od + naglowek.p_memsz;
            if (od < poczatek)
                poczatek = od;
            if (do_ > koniec)
                koniec = do_;
            if (szukane->adres >= od && szukane->adres < do_)
                tutaj = true;
        } else if (naglowek.p_type == PT_GNU_EH_FRAME) {
            eh_frame = reinterpret_cast<const void*>(od);
        }
    }
    if (!tutaj)
        return 0;
    std::memset(szukane->wynik, 0, sizeof *szukane->wynik);
    szukane->wynik->dlfo_map_start = reinterpret_cast<void*>(poczatek);
    szukane->wynik->dlfo_map_end = reinterpret_cast<void*>(koniec);
    szukane->wynik->dlfo_eh_frame = const_cast<void*>(eh_frame);
    szukane->znalezione = true;
    return 1;
}

}  // namespace

// Hidden, so that they do not take the place of glibc's own for the libraries the game loads.
extern "C" {

[[gnu::visibility("hidden")]] int _dl_find_object(void* adres, dl_find_object* wynik) noexcept {
    SZUKANE szukane{reinterpret_cast<std::uintptr_t>(adres), wynik, false};
    dl_iterate_phdr(sprawdz_obiekt, &szukane);
    return szukane.znalezione ? 0 : -1;
}

[[gnu::visibility("hidden")]] std::uint32_t arc4random() noexcept {
    std::uint32_t liczba;
    // getrandom blocks only until the kernel's pool is first ready, and a signal may cut it short.
    while (getrandom(&liczba, sizeof liczba, 0) != static_cast<ssize_t>(sizeof liczba)) {
        if (errno != EINTR)
            std::abort();
    }
    return liczba;
}
}
