// A trivial C++ program on the C++ runtime (libstdc++ and what it brings),
// which the saver's start-up is measured against.
#include <string>

int main(int argc, char** argv) {
    std::string name(argv[0]);
    return argc > 1 && name.empty() ? 1 : 0;
}
