// `DigestingBuffer`: the bytes of another stream buffer, passed on unchanged while a SHA-256 digest is taken of
// them, so a report is recognised again by its bytes without being held. One thread.
#pragma once

#include <array>
#include <memory>
#include <streambuf>

#include <QString>

struct evp_md_ctx_st;

class DigestingBuffer final : public std::streambuf {
public:
    explicit DigestingBuffer(std::streambuf* source);
    ~DigestingBuffer() override;
    DigestingBuffer(const DigestingBuffer&) = delete; // hands out pointers into its own buffer
    DigestingBuffer& operator=(const DigestingBuffer&) = delete;

    // The digest of every byte handed out so far, in hexadecimal.
    [[nodiscard]] QString digest() const;

protected:
    int_type underflow() override;

private:
    struct FreeContext {
        void operator()(evp_md_ctx_st* context) const;
    };

    std::streambuf* m_source;
    // OpenSSL's SHA-256 uses the processor's own instructions: several times faster than Qt's, whose share of
    // reading a report was most of the time the parser needs.
    std::unique_ptr<evp_md_ctx_st, FreeContext> m_context;
    std::array<char, 65536> m_buffer{};
};
