// One PEM certificate (a self-signed EC authority made for these tests with openssl, valid
// until 2126), for the checks that a trusted certificates file holds a certificate. Nothing
// trusts it for a connection.
#pragma once

namespace qs::test {

inline constexpr const char* kPemCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBpjCCAU2gAwIBAgIUU89MiieqQxrWUMktA/2l7sr+khIwCgYIKoZIzj0EAwIw\n"
    "KDEmMCQGA1UEAwwdUXVvcnZleCBTdW1taXQgdGVzdCBhdXRob3JpdHkwIBcNMjYx\n"
    "MjEzMTkzNjA2WhgPMjEyNjExMTkxOTM2MDZaMCgxJjAkBgNVBAMMHVF1b3J2ZXgg\n"
    "U3VtbWl0IHRlc3QgYXV0aG9yaXR5MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE\n"
    "EjBXZWiH/iAnPmRVBWo3Si7D5+4LCLJ0MzV7/onBM7a2m75q8WgyENybZsRhLyjy\n"
    "jAHjBma6r9LZMG/NP5UH16NTMFEwHQYDVR0OBBYEFJjNte4/1zNZxRzIqcga1oCI\n"
    "Msn5MB8GA1UdIwQYMBaAFJjNte4/1zNZxRzIqcga1oCIMsn5MA8GA1UdEwEB/wQF\n"
    "MAMBAf8wCgYIKoZIzj0EAwIDRwAwRAIgWPmF8wXX1r8PTV719Vku1NdQ5f8JETxe\n"
    "n9OzmkoAktwCICbEtWCZp2/RvWX0P8NeJooh2M6COSEfWnHcYGrAI8TP\n"
    "-----END CERTIFICATE-----\n";

}  // namespace qs::test
