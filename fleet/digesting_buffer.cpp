#include "fleet/digesting_buffer.h"

QString DigestingBuffer::digest() const
{
    return QString::fromLatin1(m_hash.result().toHex());
}

DigestingBuffer::int_type DigestingBuffer::underflow()
{
    const std::streamsize got = m_source->sgetn(m_buffer.data(), std::streamsize(m_buffer.size()));
    if (got <= 0) {
        return traits_type::eof();
    }
    m_hash.addData(QByteArrayView(m_buffer.data(), qsizetype(got)));
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
    return traits_type::to_int_type(m_buffer[0]);
}
