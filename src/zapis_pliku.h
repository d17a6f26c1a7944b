#pragma once
// A file read without blocking and replaced whole or not at all, and the lock that makes saves
// into one folder take turns: the one place where file handling differs between Windows and
// POSIX systems.
#include <chrono>
#include <cstddef>
#include <string>

// What a read of a file found.
struct ODCZYT {
    enum Stan {
        brak,         // no file at the name: nothing to keep, a save may create it
        przeczytany,  // a regular file, read whole into `tresc`
        obcy          // something we must leave as it is: a file we may not or could not read
                      // (`tresc` holds what was read before the failure), a FIFO, a device, a
                      // directory, a file bigger than the limit
    };
    Stan stan = brak;
    std::string tresc;
    std::string powod;  // for `obcy`: why, in a few words for stderr
};

// Reads a file that is expected to be small, never blocking on it: a name that is not a
// regular file is not even opened for reading, and a file of more than `limit` bytes is not
// read. Only a name that does not exist reads as `brak`; every other failure is `obcy`. On
// Windows a file another program keeps from being shared is tried again for half a second.
class ODCZYT_PLIKU {
public:
    ODCZYT czytaj(const std::string& plik, std::size_t limit) const;
};

// Writes the new content to a temporary file beside the target and only puts it in the target's
// place once it is complete and on disk, so the target is always the old file or the new one.
// The temporary file is created new (never an existing file, never through a link planted at
// its name) and in text mode: line ends are CR LF where the system's text files have them. On
// POSIX systems it takes the permission bits of the file it replaces, and the folder is flushed
// to disk after the replace, so the new name survives a power cut too.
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
    // The system's error number of the last step that failed; 0 when none did.
    int blad() const { return blad_; }

private:
    int plik_ = -1;
    int blad_ = 0;
    std::string tymczasowy_;
    std::string docelowy_;
};

// Taken while a save reads the file, merges it and replaces it, so that every game saving into
// the same folder takes its turn. POSIX systems lock the file's folder itself (flock), which
// creates nothing beside the file; in a folder the game may write but not list, which cannot be
// opened to be locked, they lock `plik`.lock instead, made there the first time and left there.
// Windows takes a named mutex in the namespace every session shares, named from the folder's
// canonical path, so that any spelling of the folder (a mapped drive or its UNC path, another
// case) gives the same mutex. A lock that cannot be had within `limit` is not waited for any
// longer: a game's window must never hang on another's save.
class BLOKADA_ZAPISU {
public:
    enum Stan {
        nasza,  // held here: the save may go ahead
        cudza,  // another holder kept it for the whole limit: the save must write nothing
        brak    // no lock can be had here (a file system without flock, a folder the game can
                // neither open nor make its lock file in): nobody can hold one, and the save
                // goes ahead without it; `powod` says why
    };

    BLOKADA_ZAPISU(const std::string& plik, std::chrono::milliseconds limit);
    // Released by the system too when the process dies holding it.
    ~BLOKADA_ZAPISU();
    BLOKADA_ZAPISU(const BLOKADA_ZAPISU&) = delete;
    BLOKADA_ZAPISU& operator=(const BLOKADA_ZAPISU&) = delete;

    Stan stan() const { return stan_; }
    bool zalozona() const { return stan_ == nasza; }
    // For `brak`: the system's words for the step that failed.
    const std::string& powod() const { return powod_; }

private:
    Stan stan_ = brak;
    std::string powod_;
#ifdef _WIN32
    void* uchwyt_ = nullptr;
#else
    int katalog_ = -1;  // the folder, or in one that cannot be listed its lock file
#endif
};
