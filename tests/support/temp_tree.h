// A temporary directory tree for one test, removed (permissions restored first) when the test ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The whole content of the file at `path`; empty when it cannot be read.
std::string fileBytes(const std::string& path);

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete; // owns the directory on disk
    TempTree& operator=(const TempTree&) = delete;

    // Absolute path of `relative` inside the tree (the tree's root for an empty text).
    [[nodiscard]] std::string path(std::string_view relative = {}) const;

    // Each creates missing parent folders and returns the absolute path.
    std::string dir(std::string_view relative) const;
    std::string file(std::string_view relative, std::string_view content = {}) const;
    std::string file(std::string_view relative, std::span<const std::uint8_t> bytes) const;
    std::string symlink(std::string_view relative, std::string_view target) const;
    std::string copy(std::string_view relative, const std::string& source) const;

private:
    std::string m_root;
};
