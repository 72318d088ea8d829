// The generated resources: every glyph of the tables in the icon font, every
// listed picture loadable at its size, every translation in zh.qm.
#include "clientresources.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The folders that hold tables, as the build gathers them: every area's and
// every classroom group's.
QStringList tableFolders() {
    // Lists folders without checking that they exist. The first loop also yields
    // client/classroom/resources, because classroom is itself an area; the second adds the level
    // below it, client/classroom/group/resources.
    QStringList folders;
    const QDir client(KtVoTest::sourceDir() + QStringLiteral("/client"));
    for (const QString& area : client.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << client.filePath(area + QStringLiteral("/resources"));
    const QDir classroom(client.filePath(QStringLiteral("classroom")));
    for (const QString& group : classroom.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << classroom.filePath(group + QStringLiteral("/resources"));
    return folders;
}

// Rows of the tables of every area: the first word and the rest before ":".
QList<QStringList> tableRows(const QString& fileName) {
    QList<QStringList> rows;
    for (const QString& folder : tableFolders()) {
        QFile file(folder + QLatin1Char('/') + fileName);
        // A folder without this table is skipped silently, so a misspelt file name gives an empty
        // list and not an error. The tests therefore assert that the rows are not empty before
        // looping over them.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&file);
        in.setCodec("UTF-8");
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            // Only the text before the first colon is split, on runs of blanks: "a.png  20x30 :
            // note" becomes "a.png" and "20x30". Free text after the colon never reaches a test.
            rows << line.section(QLatin1Char(':'), 0, 0).split(QRegularExpression("\\s+"),
                                                                 Qt::SkipEmptyParts);
        }
    }
    return rows;
}

// The resources are initialised before the first ":res" path is opened. If the font file cannot be
// opened, the caller gets a default QRawFont, whose isValid() is false.
QRawFont iconRawFont() {
    KtVoClientResources::init();
    QFile file(QStringLiteral(":res/font/iconfont.ttf"));
    if (!file.open(QIODevice::ReadOnly)) return QRawFont();
    return QRawFont(file.readAll(), 32);
}

// Files the web view's, the bridge's and the core's libraries compile in, read
// from their resource lists ("res/images/logo_vo.png").
QSet<QString> otherLibrariesResources() {
    // Works from the text of the lists, so it tells what a library declares, not that the picture
    // file exists or loads. A list that cannot be opened adds nothing.
    QSet<QString> names;
    for (const char* list : {"/web/webview/res/webview_res.qrc", "/web/bridge/bridge.qrc",
                             "/core/session/core_res.qrc"}) {
        QFile file(KtVoTest::sourceDir() + QLatin1String(list));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader xml(&file);
        QString prefix;
        while (!xml.atEnd()) {
            // readNextStartElement() also returns false at each closing tag, so false means "go
            // on" here; only atEnd() ends the loop.
            if (!xml.readNextStartElement()) continue;
            if (xml.name() == QLatin1String("qresource")) {
                // Kept for the file elements that follow, until the next qresource element
                // replaces it.
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            } else if (xml.name() == QLatin1String("file")) {
                // The attributes must be read before readElementText(), which moves the reader on
                // to the closing tag.
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString file = xml.readElementText();
                // An alias replaces the file name, since it is the name used at run time. Prefix
                // "/" with "res/images/logo_vo.png" gives "//res/images/logo_vo.png"; the loop
                // below strips the leading slashes, so that names compare equal to those captured
                // from the sources.
                QString name = prefix + QLatin1Char('/') + (alias.isEmpty() ? file : alias);
                while (name.startsWith(QLatin1Char('/'))) name.remove(0, 1);
                names.insert(name);
            }
        }
    }
    return names;
}

}  // namespace

TEST(ClientResources, IconFontHasEveryListedGlyph) {
    const QRawFont font = iconRawFont();
    ASSERT_TRUE(font.isValid());
    const QList<QStringList> rows = tableRows(QStringLiteral("iconfont.glyphs"));
    ASSERT_FALSE(rows.isEmpty());
    for (const QStringList& row : rows) {
        bool ok = false;
        // The first word is the code point in hexadecimal without a "U+" prefix: "E6C5" gives
        // 0xE6C5. A word that is not hexadecimal clears ok and ends the test at the next line.
        const uint code = row.first().toUInt(&ok, 16);
        ASSERT_TRUE(ok) << row.first().toStdString();
        EXPECT_TRUE(font.supportsCharacter(code)) << row.first().toStdString();
        // A QChar holds one 16-bit unit, so this lookup suits codes up to FFFF, which map to
        // exactly one glyph index.
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
        ASSERT_EQ(glyphs.size(), 1);
        // A font can map a character to a glyph that draws nothing. supportsCharacter() accepts
        // that, so the outline is checked as well.
        EXPECT_FALSE(font.pathForGlyph(glyphs.first()).isEmpty())
            << "empty outline at U+" << row.first().toStdString();
    }
}

TEST(ClientResources, IconFontHasTheKitsOwnGlyphs) {
    // Tips, box close, toasts: the widgets of the kit show these.
    const QRawFont font = iconRawFont();
    for (uint code : {0xE6C5u, 0xE6C1u, 0xE609u, 0xE70Cu, 0xE700u, 0xE701u, 0xE702u, 0xE6FFu})
        EXPECT_TRUE(font.supportsCharacter(code)) << std::hex << code;
    // The counter-check: a code that must be absent shows that supportsCharacter() can also answer
    // no for this font.
    EXPECT_FALSE(font.supportsCharacter(0xE000u));
}

TEST(ClientResources, EveryListedPictureLoads) {
    KtVoClientResources::init();
    const QList<QStringList> rows = tableRows(QStringLiteral("pictures.list"));
    ASSERT_FALSE(rows.isEmpty());
    for (const QStringList& row : rows) {
        // A row needs a path, a size and at least two more words. The assertion also protects the
        // at(0) and at(1) calls below.
        ASSERT_GE(row.size(), 4);
        const QString path = QStringLiteral(":/") + row.at(0);
        // "64x32" becomes 64 and 32. value() gives an empty string for a missing part, which turns
        // into 0 and then fails the size comparison.
        const QStringList size = row.at(1).split(QLatin1Char('x'));
        const QSize expected(size.value(0).toInt(), size.value(1).toInt());
        // Both spellings callers use reach the file.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":") + row.at(0))) << path.toStdString();
        // Decoding the picture goes further than the exists() check: a file that is present but
        // damaged gives a null image.
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), expected) << path.toStdString();
        if (path.endsWith(QLatin1String(".gif"))) {
            QMovie movie(path);
            EXPECT_TRUE(movie.isValid()) << path.toStdString();
            // "frames=12" loses its first seven characters and leaves "12". A gif row without such
            // a word is expected to have a single frame.
            const QString frames = row.filter(QStringLiteral("frames=")).value(0).mid(7);
            EXPECT_EQ(movie.frameCount(), frames.isEmpty() ? 1 : frames.toInt())
                << path.toStdString();
        }
    }
}

// A picture named in a source but in no table shows as nothing (the theme's
// classroom background did).
TEST(ClientResources, EveryPictureTheSourcesNameIsThere) {
    KtVoClientResources::init();
    const QSet<QString> others = otherLibrariesResources();
    // A known entry proves that the lists were found and parsed. Otherwise pictures of the other
    // libraries would be reported below as missing.
    ASSERT_TRUE(others.contains(QStringLiteral("res/images/logo_vo.png")));
    // ":res/images/x.png", ":/res/…", "qrc:/res/…" and url(:res/…) alike, and
    // the board's ":/screenshot/…" and the pictures under "res1/images1/".
    const QRegularExpression named(
        QStringLiteral("(?:\"|url\\()(?:qrc)?:/?((?:res/images|res1/images1|screenshot)/"
                       "[A-Za-z0-9_./-]+\\.(?:png|gif|jpg|apng))"));
    int seen = 0;
    for (const char* top : {"client", "core", "web"}) {
        QDirIterator it(KtVoTest::sourceDir() + QLatin1Char('/') + QLatin1String(top),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = named.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                const QString name = m.captured(1);
                ++seen;
                // Either source is enough: the picture is compiled into this program, or another
                // library's list declares it.
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + name) || others.contains(name))
                    << name.toStdString() << " named in " << file.fileName().toStdString();
            }
        }
    }
    // Without this, a wrong source folder or a pattern that matches nothing would let the test
    // pass with nothing compared.
    EXPECT_GT(seen, 0);
}

TEST(ClientResources, TranslationCarriesEveryTsEntry) {
    KtVoClientResources::init();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/res/language/zh.qm")));
    const QDir client(KtVoTest::sourceDir() + QStringLiteral("/client"));
    int messages = 0;
    for (const QString& area : client.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir res(client.filePath(area + QStringLiteral("/resources")));
        for (const QString& ts : res.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
            QFile file(res.filePath(ts));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            // Both live outside the loop because a context's name comes once before its messages,
            // and each source comes before its translation.
            QString context, source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                if (xml.name() == QLatin1String("name")) context = xml.readElementText();
                if (xml.name() == QLatin1String("source")) source = xml.readElementText();
                if (xml.name() == QLatin1String("translation")) {
                    const QString expected = xml.readElementText();
                    // For an entry that zh.qm lacks, translate() returns a null string. That
                    // equals an empty translation but differs from any real text, so only entries
                    // with text can fail here.
                    EXPECT_EQ(translator.translate(context.toUtf8(), source.toUtf8()), expected)
                        << ts.toStdString() << ": " << source.toStdString();
                    ++messages;
                }
            }
            // atEnd() is also true after a parse error, so a malformed file would otherwise end
            // the loop early and look fully checked.
            EXPECT_FALSE(xml.hasError()) << ts.toStdString() << ": " << xml.errorString().toStdString();
        }
    }
    EXPECT_GT(messages, 0);
}
