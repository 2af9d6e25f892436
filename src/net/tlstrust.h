// What an https connection trusts: the system's store of certificate authorities plus the
// certificates of one extra PEM file, the [Security] cafile setting (for a company proxy
// that inspects TLS, or a test authority). There is deliberately no way to switch the
// certificate check off.
//
// The extra file is one setting of the whole program: every client takes it, whichever
// window or command started the request.
#pragma once

#include <memory>
#include <string>

#include "net/tlsclient.h"

namespace qs {

// The extra file's path; empty for none. Its certificates are read again whenever the
// file changes.
void SetExtraCaFile(std::string path);
const std::string& ExtraCaFile();

// What an extra file named by the user is: a file that does not exist, one that cannot be
// read, one without any PEM certificate, or one holding at least one.
enum class TCaFileState { Missing, Unreadable, NoCertificate, Usable };
TCaFileState CheckCaFile(const std::string& path);

// The context every client connection shares: TLS 1.2 or newer, the peer's certificate
// checked, the system's authorities and the extra file's. It is made once and made again
// only when the setting or the file changes (a connection under way keeps the one it
// started with); the sessions kept for resumption belong to it and go with it. False, with
// `problem` set, when TLS is not available or the extra file cannot be read or holds no
// certificate.
bool ClientTlsContext(std::shared_ptr<TTlsContext>& context, std::string& problem);

}  // namespace qs
