// A program a command link starts: it writes its working folder and then each of its arguments, a line
// each, to the file of its first argument, and exits with the code of its second.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2)
        return 99;
    if (FILE* f = std::fopen(argv[1], "w")) {
        char folder[4096] = {};
        std::fprintf(f, "%s\n", getcwd(folder, sizeof folder) ? folder : "");
        for (int i = 1; i < argc; ++i)
            std::fprintf(f, "%s\n", argv[i]);
        std::fclose(f);
    }
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
