// Generated plug-in trees for the scan benchmarks: bundles with an Info.plist, a Mach-O main executable and
// resource files, written quickly with plain system calls.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

inline void writeFile(const std::string& path, const std::string& content)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, content.data(), content.size()) != ssize_t(content.size())) {
        std::perror(path.c_str());
    }
    ::close(fd);
}

// `bundles` bundles named Plugin<n>.<extension>, each with `files` files in all (the plist and the executable
// included), the rest spread over two resource folders.
inline void makePluginTree(const std::string& root, int bundles, int files, const std::string& extension)
{
    const std::string thinArm64("\xcf\xfa\xed\xfe\x0c\x00\x00\x01\x00\x00\x00\x00\x02\x00\x00\x00", 16);
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleExecutable</key><string>Main</string><key>CFBundleName</key><string>Plugin</string>"
        "<key>CFBundleShortVersionString</key><string>1.0</string></dict></plist>\n";
    const std::string resource(600, 'r');
    ::mkdir(root.c_str(), 0755);
    for (int b = 0; b < bundles; ++b) {
        const std::string bundle = root + "/Plugin" + std::to_string(b) + "." + extension;
        for (const char* folder : {"", "/Contents", "/Contents/MacOS", "/Contents/Resources", "/Contents/Resources/a",
                                   "/Contents/Resources/b"}) {
            ::mkdir((bundle + folder).c_str(), 0755);
        }
        writeFile(bundle + "/Contents/Info.plist", plist);
        writeFile(bundle + "/Contents/MacOS/Main", thinArm64 + std::string(4000, '\0'));
        for (int f = 2; f < files; ++f) {
            writeFile(bundle + "/Contents/Resources/" + (f % 2 ? "a/" : "b/") + std::to_string(f), resource);
        }
    }
}

} // namespace bench
