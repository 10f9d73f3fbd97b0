// The trivial process start-up is measured against.
int main() { return 0; }
