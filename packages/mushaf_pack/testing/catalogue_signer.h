#pragma once

// An Ed25519 key pair made at run time, for tests that sign catalogues; no key is ever kept.

#include <QtCore/QByteArray>

namespace sq::testing {

class CatalogueSigner
{
public:
    CatalogueSigner();
    // The 32-byte public key.
    QByteArray publicKey() const { return m_public; }
    // The 64-byte detached signature of `bytes`.
    QByteArray sign(const QByteArray& bytes) const;

private:
    QByteArray m_public;
    QByteArray m_secret;
};

} // namespace sq::testing
