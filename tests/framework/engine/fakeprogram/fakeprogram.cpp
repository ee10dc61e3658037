// A program the standard functions start: it sleeps the milliseconds of its first argument, writes its
// working folder to the file of its third argument when given, and exits with the code of its second.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[1])));
    if (argc > 3) {
        char folder[4096] = {};
        if (FILE* f = std::fopen(argv[3], "w")) {
            std::fputs(getcwd(folder, sizeof folder) ? folder : "", f);
            std::fclose(f);
        }
    }
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
