// PNG writer shared by the build-time image generators. SFML's writer only knows deflate's fixed
// Huffman codes, which cannot pack long uniform runs below about 1:160; dynamic codes reach about
// 1:1000 on the flashlight's darkness, and doing that here avoids adding zlib to the build.
#include "png.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

namespace png {
namespace {

// Packs fields into bytes starting from the lowest free bit, the order deflate requires.
// Successive calls share one bit position, so nothing is aligned to a byte between them; pisz(1,
// 1), pisz(2, 2) and pisz(29, 5) together give the single byte 0xED.
class Bity {
public:
    void pisz(std::uint32_t wartosc, int ile) {
        for (int i = 0; i < ile; ++i) {
            // Zero means the last byte is full or none exists yet. The fresh byte starts cleared
            // because bits are only OR-ed in, which also leaves the unused top bits of the final
            // byte as zero padding.
            if (zajete_ == 0)
                bajty_.push_back(0);
            bajty_.back() |= static_cast<std::uint8_t>(((wartosc >> i) & 1u) << zajete_);
            zajete_ = (zajete_ + 1) % 8;
        }
    }
    // Huffman codes go out from their most significant bit, unlike every other field.
    void pisz_kod(std::uint32_t kod, int dlugosc) {
        // Since pisz sends the lowest bit first, the code is mirrored beforehand: 110 of length 3
        // becomes 011 and goes out as 1, 1, 0. A length of 0 writes nothing.
        std::uint32_t odwrocony = 0;
        for (int i = 0; i < dlugosc; ++i)
            odwrocony |= ((kod >> i) & 1u) << (dlugosc - 1 - i);
        pisz(odwrocony, dlugosc);
    }
    std::vector<std::uint8_t>& bajty() { return bajty_; }

private:
    std::vector<std::uint8_t> bajty_;
    int zajete_ = 0;
};

// Code lengths of a Huffman code no longer than `limit` bits. When the tree grows too deep the
// counts are halved and the tree rebuilt, which costs a little ratio and nothing else.
std::vector<int> dlugosci_kodow(std::vector<std::uint64_t> liczby, int limit) {
    // The counts are taken by value because they may be raised or halved below. At least two
    // entries are required.
    const std::size_t n = liczby.size();
    // A code of one symbol is incomplete, which strict decoders refuse; spare symbols fix that.
    if (std::count_if(liczby.begin(), liczby.end(), [](std::uint64_t c) { return c > 0; }) < 2) {
        liczby[0] = std::max<std::uint64_t>(liczby[0], 1);
        liczby[1] = std::max<std::uint64_t>(liczby[1], 1);
    }
    for (;;) {
        struct Wezel {
            std::uint64_t waga;
            int rodzic;
        };
        // The first n nodes are the symbols themselves, so a leaf's index is its symbol; merged
        // nodes are appended after them. Unused symbols get a node but never enter the heap, and
        // so keep length 0.
        std::vector<Wezel> wezly;
        std::vector<int> kolejka;
        for (std::size_t s = 0; s < n; ++s) {
            wezly.push_back({liczby[s], -1});
            if (liczby[s] > 0)
                kolejka.push_back(static_cast<int>(s));
        }
        // Ties are broken by node index, so the result never depends on the sort's whims.
        const auto lzejszy = [&](int a, int b) {
            // The comparison is inverted because the standard heap keeps its largest element on
            // top, while each merge needs the two lightest nodes.
            return wezly[a].waga != wezly[b].waga ? wezly[a].waga > wezly[b].waga : a > b;
        };
        std::make_heap(kolejka.begin(), kolejka.end(), lzejszy);
        while (kolejka.size() > 1) {
            int para[2];
            for (int& w : para) {
                std::pop_heap(kolejka.begin(), kolejka.end(), lzejszy);
                w = kolejka.back();
                kolejka.pop_back();
            }
            const int nowy = static_cast<int>(wezly.size());
            wezly.push_back({wezly[para[0]].waga + wezly[para[1]].waga, -1});
            wezly[para[0]].rodzic = wezly[para[1]].rodzic = nowy;
            kolejka.push_back(nowy);
            std::push_heap(kolejka.begin(), kolejka.end(), lzejszy);
        }
        std::vector<int> dlugosci(n, 0);
        int najdluzszy = 0;
        for (std::size_t s = 0; s < n; ++s) {
            if (liczby[s] == 0)
                continue;
            // A symbol's code length is its depth, counted by climbing to the root, the one merged
            // node whose parent is still -1.
            for (int w = static_cast<int>(s); wezly[w].rodzic >= 0; w = wezly[w].rodzic) {
                ++dlugosci[s];
            }
            najdluzszy = std::max(najdluzszy, dlugosci[s]);
        }
        if (najdluzszy <= limit)
            return dlugosci;
        // Rounding up keeps a used symbol's count at 1 or more, so it never loses its code.
        // Repeated halving drives the counts towards equality, where 286 symbols need at most 9
        // bits, so the loop ends for the limits used here.
        for (auto& c : liczby) {
            if (c > 0)
                c = (c + 1) / 2;
        }
    }
}

// Canonical codes for the given lengths, as deflate defines them.
std::vector<std::uint32_t> kody(const std::vector<int>& dlugosci) {
    // Codes of one length are consecutive in symbol order, and each longer length continues where
    // the shorter one stopped, so a decoder can rebuild them from the lengths alone. Lengths {1,
    // 2, 2} give the codes 0, 10 and 11.
    std::array<std::uint32_t, 17> ile{}, nastepny{};
    for (int d : dlugosci)
        ++ile[d];
    // Unused symbols must not take up code space, or every later starting code would shift.
    ile[0] = 0;
    for (int d = 1; d <= 16; ++d)
        nastepny[d] = (nastepny[d - 1] + ile[d - 1]) << 1;
    std::vector<std::uint32_t> wynik(dlugosci.size(), 0);
    for (std::size_t s = 0; s < dlugosci.size(); ++s) {
        if (dlugosci[s] > 0)
            wynik[s] = nastepny[dlugosci[s]]++;
    }
    return wynik;
}

// Smallest match length for each length symbol, where index 0 is symbol 257. The table below gives
// the number of extra bits that pick the exact length, so the two must stay in step. Length 258
// has its own last entry with no extra bits.
constexpr std::array<int, 29> poczatek_dlugosci = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                   15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                   67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> bity_dlugosci = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distances: the last entry, 24577 with 13 extra bits, reaches exactly 32768,
// the size of the window.
constexpr std::array<int, 30> poczatek_odleglosci = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> bity_odleglosci = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                 4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Index of the last table entry not above `wartosc`.
template <std::size_t N>
int przedzial(const std::array<int, N>& poczatki, int wartosc) {
    // A value below the first entry would give -1, so callers pass lengths from 3 and distances
    // from 1. Length 20 gives index 12, whose range starts at 19.
    return static_cast<int>(std::upper_bound(poczatki.begin(), poczatki.end(), wartosc) -
                            poczatki.begin()) -
           1;
}

// A literal (dlugosc 0) or a back-reference.
struct Symbol {
    int dlugosc;
    int odleglosc_lub_bajt;
};

// Greedy LZ77 over a 32 KB window with hash chains; plenty for an image this regular.
std::vector<Symbol> dopasowania(const std::vector<std::uint8_t>& dane) {
    constexpr int okno = 32768, max_dlugosc = 258, max_proby = 64;
    constexpr std::uint32_t rozmiar_hasha = 1u << 15;
    // glowa holds the newest position for each hash, and poprzedni links each position to the
    // previous one with the same hash. The latter is a ring indexed modulo the window, so old
    // links are overwritten as the input advances. Positions are stored as int, which bounds the
    // input size.
    std::vector<int> glowa(rozmiar_hasha, -1), poprzedni(okno, -1);
    const auto hash = [&](std::size_t i) {
        return ((dane[i] << 10) ^ (dane[i + 1] << 5) ^ dane[i + 2]) & (rozmiar_hasha - 1);
    };
    const auto zapamietaj = [&](std::size_t i) {
        // The hash reads three bytes, so the last two positions of the input are never entered.
        if (i + 3 > dane.size())
            return;
        const auto h = hash(i);
        poprzedni[i % okno] = glowa[h];
        glowa[h] = static_cast<int>(i);
    };
    std::vector<Symbol> wynik;
    std::size_t i = 0;
    while (i < dane.size()) {
        int najlepsza = 0, odleglosc = 0;
        if (i + 3 <= dane.size()) {
            const int limit = static_cast<int>(std::min<std::size_t>(max_dlugosc, dane.size() - i));
            int proby = 0;
            // The search runs before position i is stored; otherwise it would find itself at
            // distance 0 and overwrite the link of the candidate exactly one window back. The
            // probe cap bounds the time spent on long chains.
            for (int j = glowa[hash(i)];
                 j >= 0 && static_cast<int>(i) - j <= okno && proby < max_proby;
                 j = poprzedni[j % okno], ++proby) {
                int d = 0;
                // Equal hashes don't prove equal bytes, so the bytes are compared. A match may run
                // past i into the bytes it is producing, which deflate allows: 1000 zeros become
                // one literal, then distance-1 matches of 258, 258, 258 and 225.
                while (d < limit && dane[j + d] == dane[i + d])
                    ++d;
                // Candidates come nearest first, so requiring a strictly longer match keeps the
                // smallest distance among equals.
                if (d > najlepsza) {
                    najlepsza = d;
                    odleglosc = static_cast<int>(i) - j;
                    if (d == limit)
                        break;
                }
            }
        }
        // Deflate has no match shorter than 3. Every position a match covers is stored too, so
        // later matches can start inside it.
        if (najlepsza >= 3) {
            wynik.push_back({najlepsza, odleglosc});
            for (int k = 0; k < najlepsza; ++k)
                zapamietaj(i + k);
            i += najlepsza;
        } else {
            wynik.push_back({0, dane[i]});
            zapamietaj(i);
            ++i;
        }
    }
    return wynik;
}

// Raw deflate stream: one block with dynamic Huffman codes.
std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& dane) {
    // The symbols are walked twice, first to count and then to write, because the code tables must
    // precede the data. Both passes must map lengths and distances through the same tables, or a
    // symbol could be written without a code.
    const std::vector<Symbol> symbole = dopasowania(dane);
    std::vector<std::uint64_t> liczby_lit(286, 0), liczby_odl(30, 0);
    for (const Symbol& s : symbole) {
        if (s.dlugosc == 0) {
            ++liczby_lit[s.odleglosc_lub_bajt];
        } else {
            ++liczby_lit[257 + przedzial(poczatek_dlugosci, s.dlugosc)];
            ++liczby_odl[przedzial(poczatek_odleglosci, s.odleglosc_lub_bajt)];
        }
    }
    // Symbol 256 ends the block. It is not among the matches, so it is counted here to receive a
    // code.
    liczby_lit[256] = 1;
    // Fifteen bits is deflate's ceiling for these two alphabets. With no matches at all, the
    // distance table still gets two spare codes.
    const std::vector<int> dl_lit = dlugosci_kodow(liczby_lit, 15);
    const std::vector<int> dl_odl = dlugosci_kodow(liczby_odl, 15);
    const std::vector<std::uint32_t> kod_lit = kody(dl_lit), kod_odl = kody(dl_odl);

    // The two length tables are sent plainly, one code-length symbol per entry.
    std::vector<int> wszystkie(dl_lit);
    wszystkie.insert(wszystkie.end(), dl_odl.begin(), dl_odl.end());
    std::vector<std::uint64_t> liczby_dl(19, 0);
    for (int d : wszystkie)
        ++liczby_dl[d];
    // These lengths are sent in 3-bit fields, hence the limit of 7. Symbols 16 to 18, deflate's
    // repeat codes, are never counted and keep length 0.
    const std::vector<int> dl_dl = dlugosci_kodow(liczby_dl, 7);
    const std::vector<std::uint32_t> kod_dl = kody(dl_dl);
    // Deflate fixes this order for sending the code-length lengths; a decoder assumes it.
    constexpr std::array<int, 19> kolejnosc = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

    Bity bity;
    bity.pisz(1, 1);  // the last block
    bity.pisz(2, 2);  // dynamic codes
    // The three table sizes are sent as offsets from their minimum. They must match the vectors
    // above, because the decoder uses them to split the joined list of 286 + 30 lengths.
    bity.pisz(286 - 257, 5);
    bity.pisz(30 - 1, 5);
    bity.pisz(19 - 4, 4);
    for (int s : kolejnosc)
        bity.pisz(static_cast<std::uint32_t>(dl_dl[s]), 3);
    for (int d : wszystkie)
        bity.pisz_kod(kod_dl[d], dl_dl[d]);
    for (const Symbol& s : symbole) {
        if (s.dlugosc == 0) {
            bity.pisz_kod(kod_lit[s.odleglosc_lub_bajt], dl_lit[s.odleglosc_lub_bajt]);
            continue;
        }
        // The order is length code, its extra bits, distance code, its extra bits. Length 20 at
        // distance 100 writes symbol 269 with 1 in 2 bits, then distance symbol 13 with 3 in 5
        // bits.
        const int kd = przedzial(poczatek_dlugosci, s.dlugosc);
        bity.pisz_kod(kod_lit[257 + kd], dl_lit[257 + kd]);
        bity.pisz(static_cast<std::uint32_t>(s.dlugosc - poczatek_dlugosci[kd]), bity_dlugosci[kd]);
        const int ko = przedzial(poczatek_odleglosci, s.odleglosc_lub_bajt);
        bity.pisz_kod(kod_odl[ko], dl_odl[ko]);
        bity.pisz(static_cast<std::uint32_t>(s.odleglosc_lub_bajt - poczatek_odleglosci[ko]),
                  bity_odleglosci[ko]);
    }
    bity.pisz_kod(kod_lit[256], dl_lit[256]);
    return std::move(bity.bajty());
}

// Most significant byte first, as both PNG fields and the zlib checksum need, unlike the bit order
// inside the deflate data.
void dopisz_32(std::vector<std::uint8_t>& do_czego, std::uint32_t wartosc) {
    for (int przesuniecie = 24; przesuniecie >= 0; przesuniecie -= 8) {
        do_czego.push_back(static_cast<std::uint8_t>(wartosc >> przesuniecie));
    }
}

std::uint32_t adler32(const std::vector<std::uint8_t>& dane) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t bajt : dane) {
        // Reducing at every step keeps both sums below 65521, so they fit the two 16-bit halves of
        // the result. A single byte 5 gives 0x00060006.
        a = (a + bajt) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::uint32_t crc32(const std::uint8_t* dane, std::size_t ile) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < ile; ++i) {
        crc ^= dane[i];
        // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void dopisz_fragment(std::vector<std::uint8_t>& png, const char* typ,
                     const std::vector<std::uint8_t>& tresc) {
    dopisz_32(png, static_cast<std::uint32_t>(tresc.size()));
    // The length field counts only the content, while the checksum covers the type and the
    // content. The start is kept as an index because the inserts may reallocate the buffer.
    const std::size_t poczatek = png.size();
    png.insert(png.end(), typ, typ + 4);
    png.insert(png.end(), tresc.begin(), tresc.end());
    dopisz_32(png, crc32(&png[poczatek], png.size() - poczatek));
}

// PNG scanlines, each led by its filter byte. Every row uses the "up" filter: computed images
// change little from row to row, so most rows filter to zeros.
std::vector<std::uint8_t> wiersze(std::uint32_t szerokosc, std::uint32_t wysokosc,
                                  const std::vector<std::uint8_t>& piksele) {
    const std::size_t dlugosc_wiersza = 4 * std::size_t{szerokosc};
    std::vector<std::uint8_t> wynik;
    wynik.reserve((1 + dlugosc_wiersza) * wysokosc);
    for (std::size_t y = 0; y < wysokosc; ++y) {
        const std::uint8_t* wiersz = &piksele[y * dlugosc_wiersza];
        wynik.push_back(2);
        for (std::size_t i = 0; i < dlugosc_wiersza; ++i) {
            const std::uint8_t nad = y > 0 ? wiersz[i - dlugosc_wiersza] : 0;
            // The difference wraps modulo 256 and the decoder's addition wraps back: 3 under 5 is
            // stored as 254. The first row has nothing above it and is stored unchanged.
            wynik.push_back(static_cast<std::uint8_t>(wiersz[i] - nad));
        }
    }
    return wynik;
}

}  // namespace

std::vector<std::uint8_t> zakoduj_rgba(std::uint32_t szerokosc, std::uint32_t wysokosc,
                                       const std::vector<std::uint8_t>& piksele) {
    // Widening to size_t before multiplying avoids wrapping at 32 bits where size_t is wider. The
    // exact size match is what keeps the unchecked row pointers in wiersze within the buffer.
    if (szerokosc == 0 || wysokosc == 0 ||
        piksele.size() != std::size_t{4} * szerokosc * wysokosc) {
        throw std::invalid_argument("png::zakoduj_rgba: the pixels do not match the size");
    }
    const std::vector<std::uint8_t> dane = wiersze(szerokosc, wysokosc, piksele);
    std::vector<std::uint8_t> naglowek;
    dopisz_32(naglowek, szerokosc);
    dopisz_32(naglowek, wysokosc);
    // 8 bits per channel, RGBA, deflate, adaptive filtering, no interlace.
    naglowek.insert(naglowek.end(), {8, 6, 0, 0, 0});

    std::vector<std::uint8_t> strumien = {0x78, 0xDA};  // zlib header: deflate, 32 KB window
    const std::vector<std::uint8_t> skompresowane = deflate(dane);
    strumien.insert(strumien.end(), skompresowane.begin(), skompresowane.end());
    // The checksum is taken over the filtered rows before compression, since the decoder checks it
    // against its unpacked output.
    dopisz_32(strumien, adler32(dane));

    std::vector<std::uint8_t> wynik = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    dopisz_fragment(wynik, "IHDR", naglowek);
    dopisz_fragment(wynik, "IDAT", strumien);
    dopisz_fragment(wynik, "IEND", {});
    return wynik;
}

bool zapisz(const std::string& sciezka, const std::vector<std::uint8_t>& dane) {
    // Binary mode stops newline translation from altering the bytes. A failed open leaves the
    // stream in a failed state, so the write does nothing and the final test returns false.
    std::ofstream wyjscie(sciezka, std::ios::binary);
    wyjscie.write(reinterpret_cast<const char*>(dane.data()),
                  static_cast<std::streamsize>(dane.size()));
    // Flushing before the test lets errors in writing out buffered bytes show in the result.
    return static_cast<bool>(wyjscie.flush());
}

}  // namespace png
