// Every command that reads an input stops at the size its format needs, and a machine that grants too little
// memory still gets the usual one-line error instead of an abort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace {

// kelvara-cli with its home and preferences inside `tree`, `prefix` (a resource limit) before it.
ProcessResult cli(const TempTree& tree, std::vector<std::string> arguments, std::vector<std::string> prefix = {})
{
    arguments.insert(arguments.begin(), KELVARA_CLI_PATH);
    arguments.insert(arguments.begin(), {"/usr/bin/env", "HOME=" + tree.path(), "XDG_CONFIG_HOME=" + tree.path()});
    arguments.insert(arguments.begin(), prefix.begin(), prefix.end());
    return runProcess(arguments);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARA_ADDRESS_SANITIZER
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KELVARA_ADDRESS_SANITIZER
#endif

// The command put under a data size limit; none where AddressSanitizer's own mappings could not start under one.
std::vector<std::string> dataLimit(std::size_t bytes)
{
#ifdef KELVARA_ADDRESS_SANITIZER
    static_cast<void>(bytes);
    return {};
#else
    return {"/usr/bin/prlimit", "--data=" + std::to_string(bytes)};
#endif
}

TEST(InputLimits, EachInputEndsAtItsLimit)
{
    TempTree tree;
    struct Case {
        const char* name;
        std::vector<std::string> command;
        std::size_t limit;
        char filler;         // keeps an input of any size well-formed
        std::string opening; // and what stands before the filler
        std::string closing; // and after it
        const char* error;   // with the file name before it; for the input one byte over the limit
    };
    const Case cases[] = {
        {"page-text", {"page-text"}, 2 * kMiB, 'a', "<p>", "", "kelvara-cli page-text: "},
        {"analyze", {"analyze", "--name", "A", "--version", "1"}, 4 * kMiB, 'a', "", "", "kelvara-cli analyze: "},
        {"sources import", {"sources", "import"}, 16 * kMiB, ' ', "{", "}", "kelvara-cli: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t size : {c.limit, c.limit + 1}) {
            std::string input = c.opening;
            input.append(size - c.opening.size() - c.closing.size(), c.filler);
            input += c.closing;
            const std::string file = tree.file("input", input);
            std::vector<std::string> arguments = c.command;
            arguments.push_back(file);
            const ProcessResult run = cli(tree, arguments);
            if (size == c.limit) {
                EXPECT_EQ(run.exitStatus, 0) << run.err;
            } else {
                EXPECT_EQ(run.exitStatus, 1);
                EXPECT_EQ(run.err, c.error + file + " is larger than " + std::to_string(c.limit / kMiB) +
                                       " MiB, more than this command reads\n");
            }
        }
    }
}

// An endless input used to be read until memory ran out, and the command aborted.
TEST(InputLimits, EndlessInputsEndWithOneLine)
{
    TempTree tree;
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"report", "/dev/zero"}, "kelvara-cli: /dev/zero: not JSON, or cut short\n"},
        {{"page-text", "/dev/zero"},
         "kelvara-cli page-text: /dev/zero is larger than 2 MiB, more than this command reads\n"},
        {{"analyze", "--name", "A", "--version", "1", "/dev/zero"},
         "kelvara-cli analyze: /dev/zero is larger than 4 MiB, more than this command reads\n"},
        {{"sources", "import", "/dev/zero"},
         "kelvara-cli: /dev/zero is larger than 16 MiB, more than this command reads\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // The limit keeps a command that reads without end from taking the machine's memory with it.
        const ProcessResult run = cli(tree, c.arguments, dataLimit(1024 * kMiB));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, c.error);
    }
}

TEST(InputLimits, RunningOutOfMemoryIsTheUsualError)
{
#ifdef KELVARA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer's own mappings do not start under a data size limit";
#endif
    TempTree tree;
    std::string assignments = "{";
    for (int i = 0; assignments.size() < 12 * kMiB; ++i) {
        assignments +=
            "\"com.example.k" + std::to_string(i) + "\": \"https://vendor.example/" + std::to_string(i) + "\",";
    }
    assignments.back() = '}';
    const std::string file = tree.file("assignments.json", assignments);
    const ProcessResult run = cli(tree, {"sources", "import", file}, dataLimit(20 * 1000 * 1000));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "kelvara-cli: not enough memory for sources\n");
}

} // namespace
