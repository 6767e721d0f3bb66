#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

#include "tests/support/scripted_server/scripted_server.h"

namespace test {

using TlsContext = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

// The certificate of this process's own authority.
std::string AuthorityPem();

// A server context with the certificate and the protocol versions that `transport` stands for.
TlsContext MakeServerContext(ScriptedServer::Transport transport);

}  // namespace test
