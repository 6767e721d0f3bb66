/*
 * Makes the certificates for the scripted server's TLS variants in memory, with fresh keys. One
 * authority is created on first use and kept for the process, so the PEM that clients trust
 * matches the servers' signatures. Each server context gets a newly issued certificate, bent in
 * the one respect that its transport calls for.
 */
#include "tests/support/scripted_server/test_authority.h"

#include <glog/logging.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace test {
namespace {

using Transport = ScriptedServer::Transport;

constexpr long kDay = 24 * 60 * 60;

struct Identity {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};
};

// Signed by itself when there is no issuer.
Identity Issue(const std::string& name, int extension_id, const char* extension_value,
               const Identity* issuer, long valid_for = kDay) {
  Identity identity;
  X509* certificate = identity.certificate.get();
  // Without an issuer the new identity signs itself, so issuer name and key are both its own.
  const Identity& signer = issuer ? *issuer : identity;
  X509_set_version(certificate, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Two days back, so that a certificate that expired a day ago still begins before it ends.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -2 * kDay);
  X509_gmtime_adj(X509_getm_notAfter(certificate), valid_for);
  X509_set_pubkey(certificate, identity.key.get());
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  // The subject must be set by now: a self-signed certificate copies it from itself.
  X509_set_issuer_name(certificate, X509_get_subject_name(signer.certificate.get()));
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, nullptr, extension_id, extension_value);
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  // Comes last, as the signature covers everything set above.
  CHECK(X509_sign(certificate, signer.key.get(), EVP_sha256()));
  return identity;
}

const Identity& Authority() {
  // Initialised once, even if several threads ask at the same time.
  static const Identity authority =
      Issue("Test authority", NID_basic_constraints, "critical,CA:TRUE", nullptr);
  return authority;
}

}  // namespace

std::string AuthorityPem() {
  const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(memory.get(), Authority().certificate.get());
  char* text = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &text);
  // Copies the text, which belongs to the BIO and goes with it.
  return std::string(text, size);
}

TlsContext MakeServerContext(Transport transport) {
  const Identity server = Issue(
      "Scripted server", NID_subject_alt_name,
      transport == Transport::kTlsWrongName ? "DNS:other.invalid" : "IP:127.0.0.1,DNS:localhost",
      transport == Transport::kTlsUntrusted ? nullptr : &Authority(),
      transport == Transport::kTlsExpired ? -kDay : kDay);
  TlsContext context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  // The context takes its own references to certificate and key, so `server` may go at the end of
  // this function.
  CHECK(SSL_CTX_use_certificate(context.get(), server.certificate.get()));
  CHECK(SSL_CTX_use_PrivateKey(context.get(), server.key.get()));
  if (transport == Transport::kTls13Only) {
    SSL_CTX_set_min_proto_version(context.get(), TLS1_3_VERSION);
  }
  return context;
}

}  // namespace test
