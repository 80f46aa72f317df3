/*
 * Feeds each run of bytes to the hash and the length together, so that both describe the same
 * bytes.
 */
#include "fingerprint.h"

void Fingerprint::add(QByteArrayView bytes)
{
    m_hash.addData(bytes);
    m_size += bytes.size();
}

QByteArray Fingerprint::sha256() const
{
    return m_hash.result().toHex();
}
