/*
 * Compiles a tiny C program on demand into Mach-O objects, executables, libraries and fat files
 * with clang, lld and llvm-lipo. The constructor writes the source and probes the tools, leaving a
 * text in m_skipReason when they cannot be used. The public builders choose an output path and a
 * command, then go through build, which reuses the path of an earlier success from m_built, shared
 * by the whole process through instance.
 */
#include "tests/support/macho_fixtures.h"

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// A single quote cannot appear inside single quotes, so the text closes them, adds an escaped
// quote and reopens them: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Runs a shell command and returns its exit status, with stdout and stderr in `output`.
int run(const std::string& command, std::string& output)
{
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // pclose gives the wait status, so an exit code of 1 arrives as 256; both callers only compare
    // it with zero.
    return ::pclose(pipe);
}

std::string safeName(std::string text)
{
    for (char& c : text) {
        if (c == '/' || c == ' ') {
            c = '_';
        }
    }
    return text;
}

} // namespace

MachOFixtures& MachOFixtures::instance()
{
    static MachOFixtures fixtures;
    return fixtures;
}

MachOFixtures::MachOFixtures()
{
    m_source = m_tree.file("main.c", "int helper(void) { return 7; }\nint main(void) { return helper(); }\n");
    if (std::string(KELVARA_CLANG).empty() || !std::filesystem::exists(KELVARA_CLANG)) {
        m_skipReason = "clang is not installed (scripts/install-deps installs it)";
    } else if (std::string(KELVARA_LLVM_LIPO).empty() || !std::filesystem::exists(KELVARA_LLVM_LIPO)) {
        m_skipReason = "llvm-lipo is not installed (scripts/install-deps installs llvm)";
    } else {
        std::string output;
        const std::string probe = m_tree.path("probe");
        // An installed clang may still lack the linker, so a small arm64 program is linked as a
        // trial. With -nostdlib and the explicit entry point _main this needs no macOS SDK.
        if (run(shellQuoted(KELVARA_CLANG) + " -target arm64-apple-macos11 -fuse-ld=lld -nostdlib -Wl,-e,_main " +
                    shellQuoted(m_source) + " -o " + shellQuoted(probe),
                output) != 0) {
            m_skipReason = "clang cannot link Mach-O files with ld64.lld: " + output;
        }
    }
}

std::string MachOFixtures::build(const std::string& key, const std::string& command, const std::string& output)
{
    if (const auto it = m_built.find(key); it != m_built.end()) {
        return it->second;
    }
    std::string log;
    if (run(command, log) != 0) {
        // The test is marked failed but runs on with an empty path; nothing is cached, so the next
        // call tries again.
        ADD_FAILURE() << "building the Mach-O fixture failed: " << command << "\n" << log;
        return {};
    }
    m_built.emplace(key, output);
    return output;
}

std::string MachOFixtures::object(const std::string& triple)
{
    const std::string out = m_tree.path("obj-" + safeName(triple) + ".o");
    return build("obj " + triple,
                 shellQuoted(KELVARA_CLANG) + " -target " + triple + " -c " + shellQuoted(m_source) + " -o " +
                     shellQuoted(out),
                 out);
}

std::string MachOFixtures::executable(const std::string& triple)
{
    const std::string out = m_tree.path("exe-" + safeName(triple));
    return build("exe " + triple,
                 shellQuoted(KELVARA_CLANG) + " -target " + triple + " -fuse-ld=lld -nostdlib -Wl,-e,_main " +
                     shellQuoted(m_source) + " -o " + shellQuoted(out),
                 out);
}

std::string MachOFixtures::dylib(const std::string& triple)
{
    const std::string out = m_tree.path("lib-" + safeName(triple) + ".dylib");
    return build("dylib " + triple,
                 shellQuoted(KELVARA_CLANG) + " -target " + triple + " -fuse-ld=lld -nostdlib -shared " +
                     shellQuoted(m_source) + " -o " + shellQuoted(out),
                 out);
}

std::string MachOFixtures::fat(const std::vector<std::string>& slices)
{
    std::string key = "fat";
    std::string inputs;
    for (const auto& slice : slices) {
        // The slice order is part of the key, so the same slices in another order are a separate
        // fixture.
        key += " " + slice;
        inputs += " " + shellQuoted(slice);
    }
    // Each new success enlarges m_built, so the number is fresh: after three builds the file is
    // fat-3. On a cache hit this path goes unused.
    const std::string out = m_tree.path("fat-" + std::to_string(m_built.size()));
    return build(key, shellQuoted(KELVARA_LLVM_LIPO) + " -create" + inputs + " -output " + shellQuoted(out), out);
}
