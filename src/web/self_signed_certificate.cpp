// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's own certificate: made with the openssl command for this computer's names.
#include "web/self_signed_certificate.h"

#include <QHostInfo>
#include <QProcess>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora::web {
namespace {

// The outcome of one openssl run: whether it ended normally with exit code 0, and all it wrote to
// standard output and standard error.
struct Run {
    bool ok = false;
    std::string out;
    std::string err;
};

// Starts openssl directly with its argument list, with no shell, and waits up to 10 seconds for it
// to start and up to 60 seconds for it to end; standard input is closed first, so a run that would
// prompt reads end of input instead of waiting.
Run runOpenssl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(10000)) {
        return {false, {}, "the openssl command cannot be started (is openssl installed?)"};
    }
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash or a nonzero exit code both count as failure; the error text is still returned for
    // the caller's message.
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

bool isAddress(const std::string& name) {
    return name.find_first_not_of("0123456789.") == std::string::npos ||
           name.find(':') != std::string::npos;
}

} // namespace

std::vector<std::string> computerNames() {
    std::vector<std::string> names;
    // gethostname gets one byte less than the zeroed buffer, so the last byte keeps the name
    // terminated even when it is cut.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        names.emplace_back(host);
    }
    const std::string domain = QHostInfo::localDomainName().toStdString();
    // The qualified name is added only when a host name was found and the local domain is not
    // empty: "bells" and "school.lan" give "bells.school.lan".
    if (!names.empty() && !domain.empty()) {
        names.push_back(names.front() + "." + domain);
    }
    for (const char* name : {"localhost", "127.0.0.1", "::1"}) {
        names.emplace_back(name);
    }
    return names;
}

std::string makeSelfSignedCertificate(const std::string& certificatePath,
                                      const std::string& keyPath,
                                      const std::vector<std::string>& names) {
    QString alternatives;
    for (const std::string& name : names) {
        alternatives += (alternatives.isEmpty() ? "" : ",") +
                        QString::fromLatin1(isAddress(name) ? "IP:" : "DNS:") +
                        QString::fromStdString(name);
    }
    // Both files are written under ".new" names and renamed into place only after openssl
    // succeeds, so a failed run leaves the files already in place untouched.
    const std::string temporaryKey = keyPath + ".new";
    // The key is never readable by others, not even for a moment.
    const mode_t oldMask = ::umask(077);
    // The first name becomes the common name, or "localhost" when the list is empty; -nodes writes
    // the key without a passphrase.
    const Run made = runOpenssl(
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("825"),
         QStringLiteral("-subj"),
         QStringLiteral("/CN=") + QString::fromStdString(names.empty() ? "localhost" : names[0]),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + alternatives,
         QStringLiteral("-keyout"), QString::fromStdString(temporaryKey), QStringLiteral("-out"),
         QString::fromStdString(certificatePath + ".new")});
    ::umask(oldMask);
    // On failure both temporary files are removed and openssl's own error text is returned, or a
    // general message when it wrote none.
    if (!made.ok) {
        ::unlink(temporaryKey.c_str());
        ::unlink((certificatePath + ".new").c_str());
        return made.err.empty() ? "the openssl command failed" : made.err;
    }
    ::chmod(temporaryKey.c_str(), 0600);
    if (::rename(temporaryKey.c_str(), keyPath.c_str()) != 0 ||
        ::rename((certificatePath + ".new").c_str(), certificatePath.c_str()) != 0) {
        return "the certificate cannot be put in place";
    }
    return {};
}

// openssl prints a label, '=', then the hex pairs; the text after the first '=' is kept and its
// line end dropped, and any failure gives an empty text.
std::string certificateFingerprint(const std::string& certificatePath) {
    const Run run = runOpenssl({QStringLiteral("x509"), QStringLiteral("-noout"),
                                QStringLiteral("-fingerprint"), QStringLiteral("-sha256"),
                                QStringLiteral("-in"), QString::fromStdString(certificatePath)});
    const std::size_t equals = run.out.find('=');
    if (!run.ok || equals == std::string::npos) {
        return {};
    }
    std::string fingerprint = run.out.substr(equals + 1);
    while (!fingerprint.empty() && (fingerprint.back() == '\n' || fingerprint.back() == '\r')) {
        fingerprint.pop_back();
    }
    return fingerprint;
}

} // namespace tintora::web
