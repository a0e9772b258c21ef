/*
 * Makes a fresh Ed25519 key pair with libsodium for each signer and signs with its secret half, so
 * a signature checks only against the same signer's public key.
 */
#include "packages/mushaf_pack/testing/catalogue_signer.h"

#include <sodium.h>

#include <cstdlib>

namespace sq::testing {

CatalogueSigner::CatalogueSigner()
    : m_public(crypto_sign_PUBLICKEYBYTES, '\0'), m_secret(crypto_sign_SECRETKEYBYTES, '\0')
{
    // Must come before the key is made. A repeated call returns 1, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        std::abort();
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_public.data()),
                        reinterpret_cast<unsigned char*>(m_secret.data()));
}

QByteArray CatalogueSigner::sign(const QByteArray& bytes) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The length output is left null because a detached signature has a fixed size.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(m_secret.constData()));
    return signature;
}

} // namespace sq::testing
