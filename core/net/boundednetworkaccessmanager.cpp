#include "net/boundednetworkaccessmanager.h"

#include "log/logexcerpt.h"

#include <QDebug>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>

#include <zlib.h>

#include <memory>

namespace KtVoCore {

namespace {

const QNetworkRequest::Attribute kLimitAttribute =
    static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 0x4b74);
const char* const kTooLargeProperty = "ktvoReplyTooLarge";
// Qt's own attributes all lie below this.
const int kLastQtAttribute = 64;

// Unpacks a gzip or deflate body piece by piece, each step a bounded amount.
class BodyInflater {
public:
    enum Result { More, Ended, Corrupt };

    explicit BodyInflater(bool deflate) : m_deflate(deflate), m_chunk(64 * 1024, Qt::Uninitialized) {}
    ~BodyInflater() {
        if (m_ready) inflateEnd(&m_stream);
    }
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    bool ended() const { return m_state == Ended; }

    // Appends what `in` unpacks to, and stops early once more than `room`
    // bytes were added.
    Result feed(const QByteArray& in, QByteArray* out, qint64 room) {
        if (m_state != More) return m_state;  // anything after the end is not body
        if (m_ready) return run(in, out, room);
        m_head += in;
        // "deflate" comes with or without its zlib wrapping: the first two bytes tell.
        if (m_deflate && m_head.size() < 2) return More;
        int windowBits = 15 + 32;  // gzip or zlib, read from the header
        if (m_deflate) {
            const uint b0 = uchar(m_head.at(0)), b1 = uchar(m_head.at(1));
            const bool wrapped = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
            windowBits = wrapped ? 15 : -15;
        }
        if (inflateInit2(&m_stream, windowBits) != Z_OK) return m_state = Corrupt;
        m_ready = true;
        const QByteArray head = m_head;
        m_head.clear();
        return run(head, out, room);
    }

private:
    Result run(const QByteArray& in, QByteArray* out, qint64 room) {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        m_stream.avail_in = static_cast<uInt>(in.size());
        const qint64 start = out->size();
        for (;;) {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_chunk.data());
            m_stream.avail_out = static_cast<uInt>(m_chunk.size());
            const int rc = inflate(&m_stream, Z_NO_FLUSH);
            out->append(m_chunk.constData(), m_chunk.size() - int(m_stream.avail_out));
            if (rc == Z_STREAM_END) return m_state = Ended;
            if (rc != Z_OK && rc != Z_BUF_ERROR) return m_state = Corrupt;
            if (out->size() - start > room) return More;
            // All input taken and room left over: the rest comes with the next piece.
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0) return More;
            if (rc == Z_BUF_ERROR) return More;
        }
    }

    bool m_deflate;
    bool m_ready = false;
    Result m_state = More;
    z_stream m_stream{};
    QByteArray m_head;
    QByteArray m_chunk;
};

// Stands between Qt's reply and the caller: takes the body as it arrives,
// unpacks it when it asked for compression itself, and aborts once the body
// passes the limit.
class BoundedReply : public QNetworkReply {
public:
    BoundedReply(QNetworkReply* inner, const QNetworkRequest& request, qint64 limit,
                 bool askedForEncoding, QObject* parent)
        : QNetworkReply(parent), m_inner(inner), m_limit(limit), m_askedForEncoding(askedForEncoding) {
        // Owned here but no child: the manager's end deletes every reply among
        // its children and theirs, and would delete this one twice.
        inner->setParent(nullptr);
        setRequest(request);
        setOperation(inner->operation());
        setUrl(inner->url());
        open(QIODevice::ReadOnly);
        connect(inner, &QNetworkReply::metaDataChanged, this, [this] {
            if (!m_decodingChosen) chooseDecoding();
            copyMetaData();
            emit metaDataChanged();
            checkAnnouncedLength();
        });
        connect(inner, &QNetworkReply::readyRead, this, [this] { pull(); });
        connect(inner, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
            pull();
            if (m_tooLarge) return;
            emit downloadProgress(m_received, m_inflater ? -1 : total);
        });
        connect(inner, &QNetworkReply::uploadProgress, this, &QNetworkReply::uploadProgress);
        connect(inner, &QNetworkReply::errorOccurred, this, [this](NetworkError code) {
            // Our own refusal aborted it: the caller hears of that, not of the abort.
            if (m_tooLarge || m_corrupt) {
                emit errorOccurred(error());
                return;
            }
            setError(code, m_inner->errorString());
            emit errorOccurred(code);
        });
        connect(inner, &QNetworkReply::finished, this, [this] { finish(true); });
        connect(inner, &QNetworkReply::redirected, this, &QNetworkReply::redirected);
        connect(inner, &QNetworkReply::encrypted, this, &QNetworkReply::encrypted);
        connect(inner, &QNetworkReply::sslErrors, this, &QNetworkReply::sslErrors);
        // A synchronous request is done before the caller gets its reply; every
        // other one (also a "data:" reply, finished at once) still signals.
        if (inner->isFinished() &&
            request.attribute(QNetworkRequest::SynchronousRequestAttribute).toBool())
            finish(false);
    }

    ~BoundedReply() override {
        if (m_inner) m_inner->disconnect(this);
        delete m_inner.data();
    }

    void abort() override {
        if (m_inner) m_inner->abort();
    }
    void close() override {
        if (m_inner) m_inner->close();
        QNetworkReply::close();
    }
    void ignoreSslErrors() override {
        if (m_inner) m_inner->ignoreSslErrors();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return m_data.size() - m_position + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin<qint64>(max, m_data.size() - m_position);
        if (n <= 0) return isFinished() ? -1 : 0;
        memcpy(out, m_data.constData() + m_position, size_t(n));
        m_position += n;
        // Read data goes once it is a good part of what is held.
        if (m_position > 64 * 1024 && m_position * 2 > m_data.size()) {
            m_data.remove(0, int(m_position));
            m_position = 0;
        }
        return n;
    }
    void ignoreSslErrorsImplementation(const QList<QSslError>& errors) override {
        if (m_inner) m_inner->ignoreSslErrors(errors);
    }
    void setSslConfigurationImplementation(const QSslConfiguration& configuration) override {
        if (m_inner) m_inner->setSslConfiguration(configuration);
    }
    void sslConfigurationImplementation(QSslConfiguration& configuration) const override {
        if (m_inner) configuration = m_inner->sslConfiguration();
    }

private:
    void copyMetaData() {
        if (!m_inner) return;
        setUrl(m_inner->url());
        for (const RawHeaderPair& header : m_inner->rawHeaderPairs()) {
            // The caller reads the unpacked body, not the length sent.
            if (m_inflater && header.first.compare("content-length", Qt::CaseInsensitive) == 0)
                continue;
            setRawHeader(header.first, header.second);
        }
        for (int a = 0; a < kLastQtAttribute; ++a) {
            const auto attribute = static_cast<QNetworkRequest::Attribute>(a);
            const QVariant value = m_inner->attribute(attribute);
            if (value.isValid()) setAttribute(attribute, value);
        }
    }

    void checkAnnouncedLength() {
        if (m_tooLarge || !m_inner) return;
        bool known = false;
        const qint64 announced = m_inner->rawHeader("Content-Length").trimmed().toLongLong(&known);
        if (known && announced > m_limit) refuse(announced);
    }

    // Decided once the headers are in (or with the first piece of body).
    void chooseDecoding() {
        m_decodingChosen = true;
        if (!m_askedForEncoding) return;
        const QByteArray encoding = m_inner->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding == "gzip" || encoding == "x-gzip")
            m_inflater.reset(new BodyInflater(false));
        else if (encoding == "deflate")
            m_inflater.reset(new BodyInflater(true));
    }

    void pull() {
        if (m_tooLarge || m_corrupt || !m_inner) return;
        const qint64 before = m_data.size();
        while (m_inner->bytesAvailable() > 0) {
            const QByteArray piece = m_inner->read(64 * 1024);
            if (piece.isEmpty()) break;
            if (!m_decodingChosen) chooseDecoding();
            m_rawReceived += piece.size();
            if (m_inflater) {
                const qint64 start = m_data.size();
                if (m_inflater->feed(piece, &m_data, m_limit - m_received) ==
                    BodyInflater::Corrupt) {
                    m_corrupt = true;
                    m_data.truncate(int(before));
                    setError(ProtocolFailure, QStringLiteral("Data corrupted"));
                    qWarning().noquote() << "reply of" << logExcerpt(url().toString())
                                         << ": compressed body does not unpack";
                    m_inner->abort();
                    return;
                }
                m_received += m_data.size() - start;
            } else {
                m_data += piece;
                m_received += piece.size();
            }
            if (m_received > m_limit || m_rawReceived > m_limit) {
                refuse(-1);
                return;
            }
        }
        if (m_data.size() > before) emit readyRead();
    }

    void refuse(qint64 announced) {
        m_tooLarge = true;
        m_data.clear();
        m_position = 0;
        setProperty(kTooLargeProperty, true);
        setError(UnknownContentError,
                 QStringLiteral("Reply body larger than %1 bytes").arg(m_limit));
        qWarning().noquote() << "reply of" << logExcerpt(url().toString())
                             << ": body larger than" << m_limit << "bytes"
                             << (announced >= 0 ? QStringLiteral("(announced %1)").arg(announced)
                                                : QStringLiteral("(unpacked %1 so far)").arg(m_received))
                             << "- aborted";
        if (m_inner) m_inner->abort();
    }

    void finish(bool announce) {
        if (isFinished()) return;
        pull();
        if (m_inner) copyMetaData();
        if (m_inflater && !m_inflater->ended() && !m_tooLarge && !m_corrupt && error() == NoError)
            qWarning().noquote() << "reply of" << logExcerpt(url().toString())
                                 << ": compressed body ends early";
        if (!m_tooLarge && !m_corrupt && error() == NoError && m_inner &&
            m_inner->error() != NoError)
            setError(m_inner->error(), m_inner->errorString());
        setFinished(true);
        if (!announce) return;
        emit readChannelFinished();
        emit finished();
    }

    QPointer<QNetworkReply> m_inner;
    const qint64 m_limit;
    const bool m_askedForEncoding;
    bool m_decodingChosen = false;
    bool m_tooLarge = false;
    bool m_corrupt = false;
    std::unique_ptr<BodyInflater> m_inflater;
    QByteArray m_data;
    qint64 m_position = 0;
    qint64 m_received = 0;     // body bytes, unpacked
    qint64 m_rawReceived = 0;  // as they came
};

}  // namespace

BoundedNetworkAccessManager::BoundedNetworkAccessManager(qint64 replyLimit, QObject* parent)
    : QNetworkAccessManager(parent), m_replyLimit(replyLimit) {}

void BoundedNetworkAccessManager::setReplyLimit(QNetworkRequest& request, qint64 bytes) {
    request.setAttribute(kLimitAttribute, bytes);
}

bool BoundedNetworkAccessManager::isReplyTooLarge(const QNetworkReply* reply) {
    return reply && reply->property(kTooLargeProperty).toBool();
}

QNetworkReply* BoundedNetworkAccessManager::createRequest(Operation op,
                                                          const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    QNetworkRequest sent = request;
    // Asked for here, so that Qt leaves the body packed and the reply unpacks it.
    const bool asked = !sent.hasRawHeader("Accept-Encoding");
    if (asked) sent.setRawHeader("Accept-Encoding", "gzip, deflate");
    const QVariant own = request.attribute(kLimitAttribute);
    const qint64 limit = own.isValid() ? own.toLongLong() : m_replyLimit;
    QNetworkReply* inner = QNetworkAccessManager::createRequest(op, sent, outgoingData);
    return new BoundedReply(inner, request, limit, asked, this);
}

}  // namespace KtVoCore
