// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's own certificate: made with the openssl command for this computer's names.
#pragma once

#include <string>
#include <vector>

namespace tintora::web {

// This computer's names for the certificate: its host name, its fully qualified name when it has
// one, "localhost", 127.0.0.1 and ::1.
std::vector<std::string> computerNames();

// Makes a self-signed certificate (ECDSA P-256, valid for 825 days) and its key (0600) with the
// openssl command, run with a fixed list of arguments and no shell. Returns an empty text, or why
// it failed.
std::string makeSelfSignedCertificate(const std::string& certificatePath,
                                      const std::string& keyPath,
                                      const std::vector<std::string>& names);

// "AB:CD:..." of the certificate's SHA-256 fingerprint; empty when it cannot be read.
std::string certificateFingerprint(const std::string& certificatePath);

} // namespace tintora::web
