/*
 * Creates a uniquely named directory and fills it with files, folders, links and copies at paths
 * relative to its root. The creating methods build the full path with path() and make the parent
 * folders first, so tests can add entries in whatever order they like. Failures while building
 * throw; those during removal are ignored, since a destructor must not throw.
 */
#include "tests/support/temp_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempTree::TempTree()
{
    // mkdtemp replaces the six X in place, so afterwards the string holds the real name.
    std::string pattern = (fs::temp_directory_path() / "kelvara-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    // Resolved once so that expectations can compare against the scan's resolved paths.
    m_root = fs::canonical(pattern).string();
}

TempTree::~TempTree()
{
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // A folder gets its permissions back before the iterator steps into it, so locked folders
        // inside locked ones are reached too. Links are left out because changing permissions
        // follows them and could alter a folder outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // The iterator does not visit the root itself.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

std::string TempTree::path(std::string_view relative) const
{
    return relative.empty() ? m_root : m_root + "/" + std::string(relative);
}

std::string TempTree::dir(std::string_view relative) const
{
    const std::string full = path(relative);
    fs::create_directories(full);
    return full;
}

std::string TempTree::file(std::string_view relative, std::string_view content) const
{
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    // An existing file is replaced, and binary mode keeps the bytes as given.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + full);
    }
    return full;
}

std::string TempTree::file(std::string_view relative, std::span<const std::uint8_t> bytes) const
{
    return file(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempTree::symlink(std::string_view relative, std::string_view target) const
{
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    // The target is stored as written and need not exist; a relative one is resolved from the
    // link's own folder.
    fs::create_symlink(std::string(target), full);
    return full;
}

std::string TempTree::copy(std::string_view relative, const std::string& source) const
{
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    fs::copy_file(source, full, fs::copy_options::overwrite_existing);
    return full;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // An empty file and an unreadable one both give an empty text.
    out << in.rdbuf();
    return out.str();
}
