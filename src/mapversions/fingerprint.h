#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

// The length and SHA-256 of a file's bytes, added as they are read: what
// textconv shows of a file whose bytes it does not show, so that a change
// to it still changes its text.
class Fingerprint
{
public:
    void add(QByteArrayView bytes);
    qint64 size() const { return m_size; }
    // The SHA-256 in lower-case hex.
    QByteArray sha256() const;

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};
