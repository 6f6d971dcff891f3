// `DigestingBuffer`: the bytes of another stream buffer, passed on unchanged while a SHA-256 digest is taken of
// them, so a report is recognised again by its bytes without being held. One thread.
#pragma once

#include <array>
#include <streambuf>

#include <QCryptographicHash>
#include <QString>

class DigestingBuffer final : public std::streambuf {
public:
    explicit DigestingBuffer(std::streambuf* source) : m_source(source) {}
    DigestingBuffer(const DigestingBuffer&) = delete; // hands out pointers into its own buffer
    DigestingBuffer& operator=(const DigestingBuffer&) = delete;

    // The digest of every byte handed out so far, in hexadecimal.
    [[nodiscard]] QString digest() const;

protected:
    int_type underflow() override;

private:
    std::streambuf* m_source;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    std::array<char, 65536> m_buffer{};
};
