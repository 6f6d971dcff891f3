// MachO::read over a folder of a few thousand small files, against plain open/read/close of the same bytes.
#include <array>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"
#include "inventory/macho.h"

// Writes the files once into a temporary folder, then times two passes over the same list of
// paths, each as the fastest of five rounds. The files exist before the first timer starts, so
// neither figure includes creating them. Both passes add to one sink, and the printed ratio
// divides their times, so a value above 1 means the reader is slower.
int main()
{
    constexpr int kFiles = 4000;
    bench::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        // Sizes run from 2000 to 11000 bytes; as 7 and 3 share no factor, each header case below
        // meets each size.
        std::string bytes(2000 + (i % 7) * 1500, '\0');
        const unsigned char thin[] = {0xcf, 0xfa, 0xed, 0xfe, 0x0c, 0x00, 0x00, 0x01};
        const unsigned char fat[] = {0xca, 0xfe, 0xba, 0xbe, 0, 0, 0, 2, 1, 0, 0, 7};
        if (i % 3 == 0) {
            bytes.replace(0, sizeof thin, reinterpret_cast<const char*>(thin), sizeof thin);
        } else if (i % 3 == 1) {
            bytes.replace(0, sizeof fat, reinterpret_cast<const char*>(fat), sizeof fat);
        }
        paths.push_back(dir.path() + "/f" + std::to_string(i));
        std::ofstream(paths.back(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::size_t sink = 0;
    const double baseline = bench::bestSeconds(5, [&] {
        // One read per file, so a file of 9500 bytes counts for at most 8192 here.
        std::array<char, 8192> buffer;
        for (const auto& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            sink += std::size_t(::read(fd, buffer.data(), buffer.size()));
            ::close(fd);
        }
    });
    const double reader = bench::bestSeconds(5, [&] {
        for (const auto& path : paths) {
            sink += MachO::read(path).size();
        }
    });
    std::printf("macho_read: %d files\n", kFiles);
    std::printf("  baseline open/read/close: %10.0f files/s\n", kFiles / baseline);
    std::printf("  MachO::read:              %10.0f files/s\n", kFiles / reader);
    std::printf("  ratio (MachO::read / baseline time): %.2fx   [sink %zu]\n", reader / baseline, sink);
    return 0;
}
