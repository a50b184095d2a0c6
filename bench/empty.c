/* The floor of a process start for bench_json_start: a C program that does nothing. */
int main(void) {
    return 0;
}
