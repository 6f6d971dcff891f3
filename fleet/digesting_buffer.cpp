#include "fleet/digesting_buffer.h"

#include <new>

#include <QByteArray>
#include <openssl/evp.h>

void DigestingBuffer::FreeContext::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

DigestingBuffer::DigestingBuffer(std::streambuf* source) : m_source(source), m_context(EVP_MD_CTX_new())
{
    if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::bad_alloc(); // OpenSSL fails here only when it has no memory
    }
}

DigestingBuffer::~DigestingBuffer() = default;

QString DigestingBuffer::digest() const
{
    // Taken from a copy, so that the bytes still to come would go on into the same digest.
    const std::unique_ptr<evp_md_ctx_st, FreeContext> copy(EVP_MD_CTX_new());
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), m_context.get()) != 1 ||
        EVP_DigestFinal_ex(copy.get(), bytes, &size) != 1) {
        throw std::bad_alloc();
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)).toHex());
}

DigestingBuffer::int_type DigestingBuffer::underflow()
{
    const std::streamsize got = m_source->sgetn(m_buffer.data(), std::streamsize(m_buffer.size()));
    if (got <= 0) {
        return traits_type::eof();
    }
    EVP_DigestUpdate(m_context.get(), m_buffer.data(), std::size_t(got));
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
    return traits_type::to_int_type(m_buffer[0]);
}
