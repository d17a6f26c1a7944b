// Not shipped: a program linked as the portable game is, which throws an exception through frames
// of its own and the C++ runtime's and reads std::random_device, the two paths that reach glibc
// through the functions src/zgodnosc_glibc.cpp stands in for. Prints "ok" when both work.
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Deep enough that the unwinder walks several frames, one of them in the runtime (vector::at).
[[gnu::noinline]] int siegnij(const std::vector<int>& v, std::size_t i, int glebokosc) {
    if (glebokosc > 0)
        return siegnij(v, i, glebokosc - 1) + 1;
    return v.at(i);
}

}  // namespace

int main() {
    std::vector<int> v{1, 2, 3};
    bool zlapany = false;
    try {
        std::printf("%d\n", siegnij(v, v.size(), 8));
    } catch (const std::out_of_range&) {
        zlapany = true;
    }
    if (!zlapany) {
        std::puts("FAIL: the exception was not caught");
        return 1;
    }
    std::random_device los;
    // 64 draws all alike would mean the source gives nothing.
    const unsigned pierwsza = los();
    bool rozne = false;
    for (int i = 0; i < 64; ++i)
        rozne = rozne || los() != pierwsza;
    if (!rozne) {
        std::puts("FAIL: std::random_device gave the same number 65 times");
        return 1;
    }
    std::puts("ok");
    return 0;
}
