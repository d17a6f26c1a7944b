#pragma once
// A file replaced whole or not at all: the one place where saving differs between Windows and
// POSIX systems.
#include <chrono>
#include <string>

// Writes the new content to a temporary file beside the target and only puts it in the target's
// place once it is complete and on disk, so the target is always the old file or the new one.
// The temporary file is created new (never an existing file, never through a link planted at
// its name) and in text mode: line ends are CR LF where the system's text files have them.
class ZAPIS_PLIKU {
public:
    ZAPIS_PLIKU() = default;
    // An unfinished file is closed and removed.
    ~ZAPIS_PLIKU();
    ZAPIS_PLIKU(const ZAPIS_PLIKU&) = delete;
    ZAPIS_PLIKU& operator=(const ZAPIS_PLIKU&) = delete;

    // Starts a new content for `plik`; false when no temporary file could be made. Its name
    // is `plik`.<pid>.tmp; when that is taken by something this process cannot clear away
    // (a directory, a name re-planted in between), a fresh one.
    bool otworz(const std::string& plik);
    // "\n" ends a line; everything or false.
    bool pisz(const std::string& tekst);
    // Flushes the file to disk and puts it in place of the target in one step. On failure the
    // target is left as it was and the temporary file is removed.
    bool zatwierdz();
    // Closes and removes an unfinished file; nothing when none is open.
    void porzuc();

    bool otwarty() const { return plik_ >= 0; }
    const std::string& sciezka_tymczasowa() const { return tymczasowy_; }

private:
    int plik_ = -1;
    std::string tymczasowy_;
    std::string docelowy_;
};

// Taken while a save reads the file, merges it and replaces it, so that every game saving into
// the same file takes its turn. Nothing is created beside the file: POSIX systems lock the
// file's directory itself (flock), Windows takes a named mutex whose name comes from the file's
// full path. A lock that cannot be had within `limit` is not waited for any longer: a game's
// window must never hang on another's save.
class BLOKADA_ZAPISU {
public:
    BLOKADA_ZAPISU(const std::string& plik, std::chrono::milliseconds limit);
    // Released by the system too when the process dies holding it.
    ~BLOKADA_ZAPISU();
    BLOKADA_ZAPISU(const BLOKADA_ZAPISU&) = delete;
    BLOKADA_ZAPISU& operator=(const BLOKADA_ZAPISU&) = delete;

    bool zalozona() const { return zalozona_; }

private:
    bool zalozona_ = false;
#ifdef _WIN32
    void* uchwyt_ = nullptr;
#else
    int katalog_ = -1;
#endif
};
