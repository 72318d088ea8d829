/*
 * Seals small values with AES-256-GCM under a random key kept in a file. A sealed value is a
 * version byte, a 12-byte nonce, the ciphertext and a 16-byte tag, so 5 bytes of text become 34.
 * protect() loads the key or creates it, while unprotect() only loads it, since a new key could
 * not open an existing value. Both build their result in a local buffer and assign it to the
 * caller's only after the last cipher step has succeeded.
 */
#include "dataprotection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace KtVoDataProtection {

namespace {

// This is the AES-256 key length and also the exact size a key file must have.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Stored as the first byte and compared on opening; changing it makes values sealed earlier be
// refused.
constexpr unsigned char kVersion = 1;
// Binds every sealed value to this format and version.
const char kAad[] = "KtVoDataProtection/1";

// Key bytes that are wiped when they go out of scope.
struct Key {
    unsigned char bytes[kKeySize];
    Key() = default;
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// read may deliver fewer bytes than asked for, so it is repeated until size is reached; an end of
// file before that is a failure.
bool readAll(int fd, unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads the key: a regular file (not a link) of exactly the key size.
bool loadKey(const QString& keyFile, Key* key) {
    const QByteArray path = QFile::encodeName(keyFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // fstat works on the open descriptor, so the checks apply to the same file the key is then
    // read from, even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kKeySize &&
              readAll(fd, key->bytes, kKeySize);
    ::close(fd);
    return ok;
}

// Makes a new random key file. The key is written to a private temporary file
// first and then linked into place, so no reader ever sees a partial key and of
// two processes creating it at once, one wins and the other reads its key.
bool createKey(const QString& keyFile, Key* key) {
    const QString dir = QFileInfo(keyFile).absolutePath();
    if (!QDir().mkpath(dir)) return false;
    ::chmod(QFile::encodeName(dir).constData(), 0700);

    if (RAND_bytes(key->bytes, kKeySize) != 1) return false;

    const QByteArray path = QFile::encodeName(keyFile);
    // The temporary file sits beside the key file because a hard link cannot cross file systems.
    // mkstemp replaces the six X characters in tmp itself, so the later calls use the real name.
    QByteArray tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    // fsync comes before the link, so the key's bytes are flushed to disk before its final name
    // appears.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key->bytes, kKeySize) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    // link fails when the name exists, whereas rename would replace a key that earlier values may
    // depend on.
    if (ok && ::link(tmp.constData(), path.constData()) != 0) ok = false;
    ::unlink(tmp.constData());
    // After a failure, loadKey overwrites the random bytes in key or returns false, so protect()
    // does not seal with a key that was never stored.
    if (ok) return true;
    // Someone else made the key meanwhile: use theirs.
    return loadKey(keyFile, key);
}

}  // namespace

QString defaultKeyFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KtVoClient/keys/dataprotection.key");
}

bool protect(const QByteArray& plain, QByteArray* sealed, const QString& keyFile) {
    if (!sealed || keyFile.isEmpty()) return false;
    Key key;
    // An existing file that is not a valid key is not replaced: loading fails, createKey cannot
    // link over it, and the second load fails as well.
    if (!loadKey(keyFile, &key) && !createKey(keyFile, &key)) return false;

    QByteArray out(1 + kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    o[0] = kVersion;
    unsigned char* nonce = o + 1;
    unsigned char* cipher = nonce + kNonceSize;
    // GCM must not use a nonce twice under one key, so each call draws a new one. Sealing the same
    // text twice thus gives different results.
    if (RAND_bytes(nonce, kNonceSize) != 1) return false;

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The cipher is chosen first, then the nonce length, and only then are key and nonce supplied,
    // because the length must be known by that time. The update with a null output feeds in data
    // that the tag covers but that is not encrypted or stored.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                          int(sizeof kAad - 1)) != 1) {
        return false;
    }
    // An empty value skips encryption but still gets a tag, giving a sealed value of 29 bytes.
    if (!plain.isEmpty()) {
        if (EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(plain.constData()),
                              plain.size()) != 1) {
            return false;
        }
        total = len;
    }
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + total, &len) != 1) return false;
    total += len;
    // GCM adds no padding, so the ciphertext is as long as the text. The tag is available only
    // after the final step and goes directly behind the ciphertext.
    if (total != plain.size() ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + total) != 1) {
        return false;
    }
    *sealed = out;
    return true;
}

bool unprotect(const QByteArray& sealed, QByteArray* plain, const QString& keyFile) {
    if (!plain || keyFile.isEmpty()) return false;
    // The shortest valid value is 29 bytes, an empty text; this check also keeps cipherSize below
    // from going negative.
    if (sealed.size() < 1 + kNonceSize + kTagSize) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(sealed.constData());
    if (s[0] != kVersion) return false;
    Key key;
    if (!loadKey(keyFile, &key)) return false;

    const unsigned char* nonce = s + 1;
    const unsigned char* cipher = nonce + kNonceSize;
    // What remains after version, nonce and tag is ciphertext: 34 - 1 - 12 - 16 gives 5.
    const int cipherSize = sealed.size() - 1 - kNonceSize - kTagSize;
    // The tag is handed to OpenSSL through a non-const pointer.
    unsigned char tag[kTagSize];
    memcpy(tag, cipher + cipherSize, kTagSize);

    QByteArray out(cipherSize, Qt::Uninitialized);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                          int(sizeof kAad - 1)) != 1) {
        return false;
    }
    if (cipherSize > 0) {
        // The bytes written here are not yet verified; they stay in the local buffer until the
        // final step accepts the tag.
        if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, cipher, cipherSize) !=
            1) {
            OPENSSL_cleanse(out.data(), size_t(out.size()));
            return false;
        }
        total = len;
    }
    // The expected tag must be set before the final call, which compares it with the one computed
    // over the extra data and the ciphertext.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) != 1) {
        // Wrong key or changed value: nothing of the unverified text leaves.
        OPENSSL_cleanse(out.data(), size_t(out.size()));
        return false;
    }
    *plain = out;
    return true;
}

}  // namespace KtVoDataProtection
