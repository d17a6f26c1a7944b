// Linked into the sanitized game only (tests/odpornosc.cmake tells why): no library is ever
// unloaded, so LeakSanitizer's check at exit still scans the GL driver's globals.
extern "C" int dlclose(void*) {
    return 0;
}
