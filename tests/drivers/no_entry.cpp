// A shared object that loads but has no driver entry point.
extern "C" int NotADriver() {
    return 1;
}
