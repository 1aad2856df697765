// w16-icon-png: writes the first image of an .ICO file as a PNG, enlarged by a whole
// factor with every pixel kept square, for the host's icon theme.
//
//   w16-icon-png IN.ICO OUT.PNG [SCALE]
//
// Exit status 0 on success, 1 when the icon cannot be read or the PNG written, 2 for a
// bad invocation.
#include "services/progman/icon_image.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: w16-icon-png IN.ICO OUT.PNG [SCALE]\n");
        return 2;
    }
    int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "w16-icon-png: SCALE must be 1 to 16\n");
        return 2;
    }
    // An icon file is a few kilobytes; anything past 1 MB is not one.
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<std::uint8_t> bytes(kMaxBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMaxBytes) bytes.clear();
    auto image = w16::progman::decodeIcoFile(bytes, 0);
    if (!image) {
        std::fprintf(stderr, "w16-icon-png: %s: not an icon file\n", argv[1]);
        return 1;
    }
    if (!w16::progman::writePngFile(w16::progman::enlargedImage(*image, scale), argv[2])) {
        std::fprintf(stderr, "w16-icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
