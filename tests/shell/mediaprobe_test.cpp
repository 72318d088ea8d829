// The media probe on files the ffmpeg program makes at test time.
#include "ktvotest.h"
#include "mediaprobe.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>

#include <sys/stat.h>

namespace {

// Runs CMediaProbe on small files that ffmpeg makes on the spot: matching a container against a
// JSON list of names, saving a picture of the first key frame from three seconds on, and refusing
// addresses it must not open. The fixture moves to the test's own folder, because the pictures go
// to a relative path, and sets the core's lesson id, which begins their file names. Both are
// process-wide, so TearDown puts them back. The last test also makes certificates with openssl and
// serves a clip over https.
class MediaProbe : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does.
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "no ffmpeg program";
        m_savedDir = QDir::currentPath();
        // The picture folder lies under the working folder.
        ASSERT_TRUE(QDir::setCurrent(KtVoTest::tempRoot()));
        m_savedLesson = CKtVoCore::instance()->m_courseInfo.lessonId;
        CKtVoCore::instance()->m_courseInfo.lessonId = 3456;
    }
    void TearDown() override {
        // Empty when SetUp was left before the folder was saved; there is nothing to go back to
        // then.
        if (!m_savedDir.isEmpty()) QDir::setCurrent(m_savedDir);
        CKtVoCore::instance()->m_courseInfo.lessonId = m_savedLesson;
    }

    // Runs ffmpeg with `args` writing `name` in the test's folder.
    static QByteArray make(const QString& name, const QStringList& args) {
        const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name;
        // The -y flag overwrites an existing file without asking, which would otherwise hold up a
        // run with nobody to answer. At log level "error" the captured text holds just what
        // explains a failure.
        const KtVoTest::ChildResult r = KtVoTest::runProgram(
            QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{path},
            QProcessEnvironment::systemEnvironment(), 60000);
        // The function returns a value, so ASSERT cannot be used here. After a failed run the path
        // is still returned and the caller's own checks fail as well.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QFile::encodeName(path);
    }
    static QByteArray mp3() {
        // One second of sound from ffmpeg's built-in generator, so no input file is needed. It has
        // no video stream, which the key frame tests rely on.
        return make("tone.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "libmp3lame"});
    }
    // Six seconds: red, green, blue for two seconds each; key frames at `keys`
    // only (no extra ones where the colour changes).
    static QByteArray video(const QString& name, const QString& keys) {
        QStringList args;
        for (const char* colour : {"red", "lime", "blue"})
            args << "-f" << "lavfi" << "-i" << QStringLiteral("color=c=%1:s=320x180:r=10:d=2").arg(colour);
        // Three inputs of two seconds at 10 frames a second make 60 frames. A key frame interval
        // of 1000 is never reached, and the huge scene threshold keeps the colour changes from
        // adding key frames.
        args << "-filter_complex" << "[0][1][2]concat=n=3:v=1:a=0" << "-c:v" << "mpeg4" << "-g" << "1000"
             << "-sc_threshold" << "1000000000"
             << "-force_key_frames" << keys << "-pix_fmt" << "yuv420p";
        return make(name, args);
    }
    static QString frameFolder() { return KtVoTest::tempRoot() + QStringLiteral("/resources/frame"); }

    QString m_savedDir;
    int m_savedLesson = 0;
};

}  // namespace

TEST_F(MediaProbe, ContainerFormatAgainstAllowedNames) {
    const QByteArray file = mp3();
    // 1 is a match in any letter case. 0 is valid JSON without a usable match, such as an object,
    // an empty list or a number in the list. -1 is text that does not parse, like the list without
    // its closing bracket.
    struct Row {
        const char* formats;
        int result;
    } rows[] = {
        {R"(["MP3"])", 1},          {R"(["wav","mp3"])", 1}, {R"(["wav","ogg"])", 0},
        {R"({"mp3":true})", 0},     {R"([])", 0},            {R"([""])", 0},
        {R"([3])", 0},              {"not json", -1},        {R"(["mp3")", -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CMediaProbe::instance()->checkMediaFormat(file.constData(), r.formats), r.result) << r.formats;

    const QByteArray missing = QFile::encodeName(KtVoTest::tempRoot() + "/missing.mp3");
    EXPECT_LT(CMediaProbe::instance()->checkMediaFormat(missing.constData(), R"(["mp3"])"), 0);
    // The MP4 family's list of names.
    const QByteArray mp4 = video("clip.mp4", "0");
    // FFmpeg gives this container one name made of several, "mov,mp4,m4a,3gp,3g2,mj2", so the
    // allowed name has to be compared with its parts and not with the whole.
    EXPECT_EQ(CMediaProbe::instance()->checkMediaFormat(mp4.constData(), R"(["M4A"])"), 1);
}

TEST_F(MediaProbe, FirstKeyFrameAtOrAfterThreeSeconds) {
    // Key frames at 0, 2 and 4 seconds: the one at 2 comes too early, so the picture has to be
    // that of 4 seconds.
    const QByteArray file = video("keys.mp4", "0,2,4");
    int duration = -1;
    char path[1024];
    // Filled with a non-zero byte, so the end of the string has to come from the probe and not
    // from a buffer that was zero already.
    std::memset(path, 'x', sizeof path);
    // At a width of 165 the clip's 16:9 shape would give a height of 92.8. The picture still has
    // to be exactly 165 by 93, as asked.
    ASSERT_EQ(CMediaProbe::instance()->extractKeyFrame(file.constData(), 165, 93, &duration, path), 0);
    EXPECT_EQ(duration, 6);
    const QString written = QString::fromUtf8(path);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^\\./resources/frame/3456-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d{3}\\.jpg$"))
                    .match(written)
                    .hasMatch())
        << path;
    // The path is relative and opens because the working folder is still the one from SetUp.
    const QImage picture(written, "JPG");
    ASSERT_FALSE(picture.isNull()) << path;
    EXPECT_EQ(picture.size(), QSize(165, 93));
    // The frame of 4 s is blue (the one of 2 s green).
    const QColor centre(picture.pixel(82, 46));
    // The limits are wide because the video and JPEG coding are lossy and do not keep pure blue
    // exactly.
    EXPECT_GT(centre.blue(), 200) << centre.name().toStdString();
    EXPECT_LT(centre.red(), 60) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 60) << centre.name().toStdString();
}

TEST_F(MediaProbe, NoKeyFrameFromThreeSecondsWritesNothing) {
    struct Row {
        const char* what;
        QByteArray file;
        int duration;  // an unprobed MP3 may not know its duration
    } rows[] = {
        {"key frames at 0 s only", video("early.mp4", "0"), 6},
        {"no video stream", mp3(), 0},
    };
    for (const Row& r : rows) {
        char path[1024] = "untouched";
        int duration = -1;
        // Finding no key frame is not an error: the result is 0 as for a written picture, and a
        // caller can tell the two apart just by the path buffer being left alone.
        EXPECT_EQ(CMediaProbe::instance()->extractKeyFrame(r.file.constData(), 165, 93, &duration, path), 0) << r.what;
        EXPECT_STREQ(path, "untouched") << r.what;
        // duration starts at -1, so even the MP3 row's lower limit of 0 shows that the probe
        // stored something.
        EXPECT_GE(duration, r.duration) << r.what;
        EXPECT_FALSE(QFileInfo::exists(frameFolder())) << r.what;
    }
}

TEST_F(MediaProbe, FailuresAndASmallPathBuffer) {
    const QByteArray missing = QFile::encodeName(KtVoTest::tempRoot() + "/missing.mp4");
    char path[1024] = "untouched";
    // The duration pointer may be null for a caller that does not want it.
    EXPECT_LT(CMediaProbe::instance()->extractKeyFrame(missing.constData(), 165, 93, nullptr, path), 0);
    EXPECT_STREQ(path, "untouched");

    // The copy stops at the buffer's end and is always terminated.
    const QByteArray file = video("keys.mp4", "0,2,4");
    // Nine bytes hold the eight characters "./resour" and the terminator.
    char small[9];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(CMediaProbe::instance()->extractKeyFrame(file.constData(), 64, 36, nullptr, small, sizeof small), 0);
    EXPECT_STREQ(small, "./resour");
    // The picture is written in full even though its path was cut. The count of one also shows
    // that the missing file left nothing behind.
    EXPECT_EQ(QDir(frameFolder()).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(CMediaProbe::instance()->writeJpeg(nullptr, "x.jpg"), -1);
}

// What a page may name: a local file (also as a file: address) or a web
// address; the media library reads no other protocol, connects nowhere else
// and opens no device, pipe or folder.
TEST_F(MediaProbe, OnlyLocalFilesAndWebAddressesAreRead) {
    const QByteArray file = mp3();
    EXPECT_EQ(CMediaProbe::instance()->checkMediaFormat(("file://" + file).constData(), R"(["mp3"])"), 1);
    // Listens on a free port and stands in for any service that a page's address might reach.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(listener.serverPort());
    const QByteArray fifo = QFile::encodeName(KtVoTest::tempRoot() + "/pipe.mp3");
    // Opening a pipe for reading waits until someone opens it for writing. Nobody does here, so
    // the probe has to turn it down without such a wait or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The concat, subfile and crypto rows wrap the MP3 that was accepted above, so what gets them
    // refused is the way they are addressed.
    const QByteArray rows[] = {
        "concat:" + file + "|" + file,
        "subfile,,start,0,end,100,,:" + file,
        "tcp://127.0.0.1:" + port,
        "udp://127.0.0.1:" + port,
        "pipe:0",
        "crypto:" + file,
        "ftp://127.0.0.1:" + port + "/a.mp3",
        fifo,
        QFile::encodeName(KtVoTest::tempRoot()),
        "/dev/zero",
    };
    for (const QByteArray& url : rows) {
        EXPECT_LT(CMediaProbe::instance()->checkMediaFormat(url.constData(), R"(["mp3"])"), 0) << url.constData();
        char path[64] = "untouched";
        EXPECT_LT(CMediaProbe::instance()->extractKeyFrame(url.constData(), 16, 16, nullptr, path, sizeof path), 0)
            << url.constData();
    }
    // The listener learns of a connection through the event loop. Without this call the check
    // below would pass even if the probe had connected.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listener.hasPendingConnections()) << "the probe connected to a plain port";
}

// A playlist on disk may not lead the media library to another protocol.
TEST_F(MediaProbe, PlaylistEntriesStayOnTheWhitelist) {
    const QByteArray file = mp3();
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString playlist = KtVoTest::tempRoot() + "/list.m3u8";
    QFile out(playlist);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\ntcp://127.0.0.1:" +
              QByteArray::number(listener.serverPort()) + "/segment.ts\n#EXT-X-ENDLIST\n");
    // Closing writes out the buffered text, so the probe sees the whole playlist.
    out.close();
    // The result is left unchecked: what matters is whether the entry's address was contacted.
    CMediaProbe::instance()->checkMediaFormat(QFile::encodeName(playlist).constData(), R"(["hls"])");
    QCoreApplication::processEvents();
    EXPECT_FALSE(listener.hasPendingConnections()) << "the playlist reached a plain port";
}

namespace {

// Runs openssl with `args`; true when it succeeded.
bool openssl(const QStringList& args) {
    const KtVoTest::ChildResult r = KtVoTest::runProgram(QStringLiteral("openssl"), args,
                                                         QProcessEnvironment::systemEnvironment(), 30000);
    // Reports the error text at once, while the returned bool lets the caller stop before a step
    // that needs the missing output.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0;
}

// A CA of its own in `dir` ("NAME.pem", "NAME.key").
bool makeCa(const QString& dir, const QString& name) {
    // Self-signed, with a key that has no passphrase so that nothing prompts for one. The CA:TRUE
    // extension is what lets a verifier accept it as an issuer.
    return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", dir + "/" + name + ".key", "-out", dir + "/" + name + ".pem", "-days", "2",
                    "-subj", "/CN=KtVo probe " + name, "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

// The loopback HTTPS file server (https_files.js) for "localhost", signed by dir/ca.
class HttpsFiles {
public:
    bool start(const QString& dir, const QString& root) {
        QFile ext(dir + "/server.ext");
        if (!ext.open(QIODevice::WriteOnly)) return false;
        ext.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        // The request and key come first and are then signed by the CA, whose files must already
        // be in dir. If the request fails, the signing step is not run.
        if (!openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                      dir + "/server.key", "-out", dir + "/server.csr", "-subj", "/CN=localhost"}) ||
            !openssl({"x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.pem", "-CAkey", dir + "/ca.key",
                      "-set_serial", "2", "-days", "2", "-out", dir + "/server.pem", "-extfile", dir + "/server.ext"}))
            return false;
        m_node.start(QStringLiteral("node"),
                     {KtVoTest::sourceDir() + "/tests/shell/https_files.js", "--root", root, "--cert",
                      dir + "/server.pem", "--key", dir + "/server.key"});
        if (!m_node.waitForStarted(10000)) return false;
        // Data may arrive in pieces, so this waits until a whole line is there. It gives up when
        // nothing comes in time or the server ends early.
        while (!m_node.canReadLine())
            if (!m_node.waitForReadyRead(KtVoTest::scaledMs(10000))) return false;
        const QByteArray line = m_node.readLine().trimmed();
        if (!line.startsWith("READY ")) return false;
        // "READY 40123" gives 40123 from the seventh character on. Text that is not a number gives
        // 0, which the next line reports as a failed start.
        m_port = line.mid(6).toInt();
        return m_port > 0;
    }
    ~HttpsFiles() {
        // Ends the server's standard input and allows it five seconds to exit before it is killed.
        // The last wait collects the process, so the QProcess is not destroyed while it still
        // runs.
        m_node.closeWriteChannel();
        if (!m_node.waitForFinished(5000)) m_node.kill();
        m_node.waitForFinished(5000);
    }
    int port() const { return m_port; }

private:
    QProcess m_node;
    int m_port = 0;
};

}  // namespace

// With a trust file an https address is read only from a peer that file
// vouches for, under the name it was asked by; the first key frame is taken
// from it as from a local file.
TEST_F(MediaProbe, AVerifiedWebAddressIsReadOnlyFromATrustedPeer) {
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "no node or openssl program";
    // Written to the folder that the server gets as its root, so it can be fetched as /web.mp4.
    video("web.mp4", "0,2,4");
    const QString dir = KtVoTest::tempRoot() + "/tls";
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(makeCa(dir, "ca") && makeCa(dir, "other"));
    HttpsFiles server;
    ASSERT_TRUE(server.start(dir, KtVoTest::tempRoot()));
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray ca = QFile::encodeName(dir + "/ca.pem");
    const QByteArray other = QFile::encodeName(dir + "/other.pem");
    // The server and clip are the same in every row; the trust file or the host name alone
    // decides. The "other" CA is well formed but did not sign the server's certificate, and an
    // empty caFile leaves the choice to the system's own list, which does not hold a CA made a
    // moment ago.
    struct Row {
        const char* what;
        QByteArray url;
        QByteArray caFile;
        bool read;
    } rows[] = {
        {"the trusted CA", "https://localhost:" + port + "/web.mp4", ca, true},
        {"another CA", "https://localhost:" + port + "/web.mp4", other, false},
        {"the system's trust", "https://localhost:" + port + "/web.mp4", "", false},
        {"a name the certificate does not hold", "https://127.0.0.1:" + port + "/web.mp4", ca, false},
    };
    for (const Row& row : rows) {
        int duration = -1;
        char path[1024] = "";
        const int ret = CMediaProbe::instance()->extractKeyFrame(row.url.constData(), 165, 93, &duration, path,
                                                                 sizeof path, row.caFile.constData());
        if (!row.read) {
            EXPECT_LT(ret, 0) << row.what;
            continue;
        }
        ASSERT_EQ(ret, 0) << row.what;
        EXPECT_EQ(duration, 6);
        const QImage picture(QString::fromUtf8(path), "JPG");
        ASSERT_FALSE(picture.isNull()) << path;
        EXPECT_EQ(picture.size(), QSize(165, 93));
        // Blue again means the key frame of 4 seconds, the same one as from the local file.
        EXPECT_GT(QColor(picture.pixel(82, 46)).blue(), 200);
    }
}
