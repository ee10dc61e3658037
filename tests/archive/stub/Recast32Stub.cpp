// A stand-in for the outside conversion library: its start-up answers success, its conversion writes
// the block it was given as "BLOCK.BIN" into the work folder the block names.
#include <cstdio>
#include <string>

extern "C" {

unsigned char INIT_CONVERT_DLL() {
    return 1;
}

unsigned char CONVERT_EXT(unsigned char* block) {
    std::string folder(reinterpret_cast<const char*>(block + 770), block[769]);
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    std::FILE* out = std::fopen((folder + "BLOCK.BIN").c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(block, 1, 2049, out);
    std::fclose(out);
    return 1;
}
}
