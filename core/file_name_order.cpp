#include "core/file_name_order.h"

#include <string_view>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

struct FileNameOrder::Collator {
    UCollator* handle = nullptr;
};

FileNameOrder::FileNameOrder() : m_collator(std::make_unique<Collator>())
{
    // The POSIX locale (LANG=C) collates by code point, uppercase first: no file browser lists names that way,
    // so it falls back to the root collation.
    const std::string_view locale = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    m_collator->handle = ucol_open(locale.starts_with("en_US_POSIX") ? "" : locale.data(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        m_collator->handle = ucol_open("", &status);
    }
    // Secondary strength ignores case but keeps accents apart; numeric collation compares digit runs by value.
    ucol_setStrength(m_collator->handle, UCOL_SECONDARY);
    ucol_setAttribute(m_collator->handle, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
}

FileNameOrder::~FileNameOrder()
{
    ucol_close(m_collator->handle);
}

std::string FileNameOrder::sortKey(std::string_view utf8Name) const
{
    // Invalid UTF-8 becomes U+FFFD, so every name still gets a key.
    std::vector<UChar> utf16(utf8Name.size() + 1);
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), std::int32_t(utf16.size()), &length, utf8Name.data(),
                         std::int32_t(utf8Name.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        length = 0;
    }
    std::string key(64, '\0');
    std::int32_t needed = ucol_getSortKey(m_collator->handle, utf16.data(), length,
                                          reinterpret_cast<std::uint8_t*>(key.data()), std::int32_t(key.size()));
    if (needed > std::int32_t(key.size())) {
        key.resize(std::size_t(needed));
        needed = ucol_getSortKey(m_collator->handle, utf16.data(), length, reinterpret_cast<std::uint8_t*>(key.data()),
                                 std::int32_t(key.size()));
    }
    key.resize(needed > 0 ? std::size_t(needed - 1) : 0); // drop the terminating zero byte
    return key;
}
