// The floor of a process start for bench_export: a C++ program that does nothing.
int main() {
    return 0;
}
