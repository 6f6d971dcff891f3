// Real Mach-O files built once per test process with clang, ld64.lld and llvm-lipo. Tests call
// `MachOFixtures::instance()` and skip with `skipReason()` when the toolchain is not installed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace Triple {
inline constexpr const char* kX86_64 = "x86_64-apple-macos11";
inline constexpr const char* kArm64 = "arm64-apple-macos11";
inline constexpr const char* kI386 = "i386-apple-macos10.6"; // ld64.lld cannot link i386: objects only
inline constexpr const char* kArmv7 = "armv7-apple-ios9";    // ld64.lld links no armv7 calls: objects only
} // namespace Triple

class MachOFixtures {
public:
    static MachOFixtures& instance();

    // Empty when every tool is there; otherwise why the Mach-O tests cannot run.
    [[nodiscard]] const std::string& skipReason() const { return m_skipReason; }

    // Paths of cached files; building fails the calling test with the tool's output.
    std::string object(const std::string& triple);
    std::string executable(const std::string& triple);
    std::string dylib(const std::string& triple);
    std::string fat(const std::vector<std::string>& slices);

private:
    MachOFixtures();
    std::string build(const std::string& key, const std::string& command, const std::string& output);

    TempTree m_tree;
    std::string m_source;
    std::string m_skipReason;
    std::map<std::string, std::string> m_built;
};
