// Every resource path and icon-font code point that the sources of client/,
// core/ and platform/ name is in what the build packs. A path that is not
// there shows as nothing (or a black square), a code point that is not in the
// font as nothing at all. Paths put together at run time are checked through
// the code's own table of their parts.
#include "browser.h"
#include "clientresources.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void registerToolsBundle() { Q_INIT_RESOURCE(ktvo_tools); }

namespace {

// A place in the sources: "client/x/y.cpp:12".
using Places = QMap<QString, QStringList>;

// A source with its string literals taken out and its comments dropped.
struct SourceParts {
    struct Literal {
        QString text;  // as written, escapes kept
        int line;
    };
    QList<Literal> literals;
    QStringList codeLines;  // the rest, literals blanked, one entry a line
};

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The identifier that ends just before `at` ("R", "u8R", "L").
QString wordBefore(const QString& s, int at) {
    int start = at;
    while (start > 0 && isIdentifierChar(s.at(start - 1))) --start;
    return s.mid(start, at - start);
}

SourceParts splitSource(const QString& s) {
    SourceParts parts;
    QString code;
    int line = 1;
    const int n = s.size();
    auto newline = [&] {
        parts.codeLines << code;
        code.clear();
        ++line;
    };
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('\n')) {
            newline();
            ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && s.at(i) != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                if (s.at(i) == QLatin1Char('\n')) newline();
        } else if (c == QLatin1Char('\'') && i > 0 && s.at(i - 1).isDigit()) {
            ++i;  // a digit separator
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n && s.at(i) != QLatin1Char('\'') && s.at(i) != QLatin1Char('\n'))
                i += s.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
            code += QLatin1Char(' ');
        } else if (c == QLatin1Char('"')) {
            const QString prefix = wordBefore(s, i);
            const int startLine = line;
            QString text;
            if (prefix.endsWith(QLatin1Char('R'))) {
                const int open = s.indexOf(QLatin1Char('('), i + 1);
                const QString close =
                    QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const int end = open < 0 ? -1 : s.indexOf(close, open + 1);
                const int stop = end < 0 ? n : end;
                text = s.mid(open + 1, stop - open - 1);
                for (int k = i; k < stop; ++k)
                    if (s.at(k) == QLatin1Char('\n')) newline();
                i = end < 0 ? n : end + close.size();
            } else {
                int j = i + 1;
                while (j < n && s.at(j) != QLatin1Char('"') && s.at(j) != QLatin1Char('\n'))
                    j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
                text = s.mid(i + 1, j - i - 1);
                i = j + 1;
            }
            parts.literals.append({text, startLine});
            code += QLatin1Char(' ');
        } else {
            code += c;
            ++i;
        }
    }
    parts.codeLines << code;
    return parts;
}

// The sources of the three folders, split: relative path to parts.
QMap<QString, SourceParts> sources() {
    QMap<QString, SourceParts> texts;
    const QString root = KtVoTest::sourceDir();
    for (const char* top : {"client", "core", "platform"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(top),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
                continue;
            }
            texts.insert(file.fileName().mid(root.size() + 1),
                         splitSource(QString::fromUtf8(file.readAll())));
        }
    }
    return texts;
}

// Resource paths in literals: a literal that is one (":res/…", ":/…", "qrc:/…")
// or a style sheet's url(…) inside one. "://" of a URL is none.
Places namedPaths(const QMap<QString, SourceParts>& texts) {
    static const QRegularExpression path(QStringLiteral(
        "(?:^|url\\(\\s*(?:\\\\?[\"'])?)(?:qrc)?(:/?[A-Za-z_][A-Za-z0-9_.-]*(?:/[A-Za-z0-9_.%-]+)+)"));
    Places places;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        for (const SourceParts::Literal& literal : it.value().literals) {
            auto matches = path.globalMatch(literal.text);
            while (matches.hasNext())
                places[matches.next().captured(1)] << QStringLiteral("%1:%2").arg(it.key()).arg(
                    literal.line);
        }
    }
    return places;
}

bool isPrivateUse(uint code) {
    return code >= 0xE000 && code <= 0xF8FF;
}

// Private-use code points: hexadecimal numbers of the code, \u escapes and
// the characters themselves in literals.
QMap<uint, QStringList> namedGlyphs(const QMap<QString, SourceParts>& texts) {
    static const QRegularExpression number(QStringLiteral("\\b0[xX]([0-9A-Fa-f]{4})\\b"));
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9A-Fa-f]{4})"));
    QMap<uint, QStringList> glyphs;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const SourceParts& parts = it.value();
        auto note = [&](uint code, int line) {
            if (isPrivateUse(code))
                glyphs[code] << QStringLiteral("%1:%2").arg(it.key()).arg(line);
        };
        for (int line = 0; line < parts.codeLines.size(); ++line) {
            auto matches = number.globalMatch(parts.codeLines.at(line));
            while (matches.hasNext()) note(matches.next().captured(1).toUInt(nullptr, 16), line + 1);
        }
        for (const SourceParts::Literal& literal : parts.literals) {
            auto matches = escape.globalMatch(literal.text);
            while (matches.hasNext())
                note(matches.next().captured(1).toUInt(nullptr, 16), literal.line);
            for (const QChar c : literal.text) note(c.unicode(), literal.line);
        }
    }
    return glyphs;
}

class NamedResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        KtVoClientResources::init();
        registerToolsBundle();
        // Loads the browser library, whose page scripts are its own resources.
        cef::setDeviceScaleFactor(cef::deviceScaleFactor());
        s_texts = new QMap<QString, SourceParts>(sources());
    }
    static void TearDownTestSuite() {
        delete s_texts;
        s_texts = nullptr;
    }
    static QMap<QString, SourceParts>* s_texts;
};

QMap<QString, SourceParts>* NamedResources::s_texts = nullptr;

// Parts of a path put together at run time, and where its parts are checked.
const QMap<QString, QString>& builtAtRunTime() {
    static const QMap<QString, QString> patterns{
        {QStringLiteral(":res/images/student_tool/%1_%2.png"),
         QStringLiteral("the themes' table: TheBuiltInThemesPicturesArePacked")},
        // Tried after a file beside the program; neither ships, and the player
        // then keeps its own texts.
        {QStringLiteral(":/i18n/%1_%2"), QStringLiteral("the player's optional translations")},
        {QStringLiteral(":/res/images/appicon/ktvoclient_%1.png"),
         QStringLiteral("the window icon's sizes: ClientLooks.WindowIconAtEveryThemeSize")},
    };
    return patterns;
}

TEST_F(NamedResources, EveryPathTheSourcesNameIsPacked) {
    const Places places = namedPaths(*s_texts);
    // The scan sees the kinds it must: a plain path, one in a style sheet, one
    // of the board's own folder, the core's settings.
    for (const char* known : {":res/font/iconfont.ttf", ":res/images/message/no-data-img.png",
                              ":/screenshot/move.png", ":/core_res/setting_core.ini",
                              ":/ktvo/web/bridge.js", ":/res/audio/timerding.mp3"})
        EXPECT_TRUE(places.contains(QLatin1String(known))) << known;
    QStringList runTime;
    for (auto it = places.begin(); it != places.end(); ++it) {
        if (it.key().contains(QLatin1Char('%'))) {
            runTime << it.key();
            EXPECT_TRUE(builtAtRunTime().contains(it.key()))
                << it.key().toStdString() << " is put together at run time ("
                << it.value().join(", ").toStdString() << "): check it through its table";
            continue;
        }
        EXPECT_TRUE(QFile::exists(it.key()))
            << it.key().toStdString() << " is packed nowhere; named in "
            << it.value().join(", ").toStdString();
    }
    EXPECT_EQ(runTime.size(), builtAtRunTime().size()) << runTime.join(", ").toStdString();
}

TEST_F(NamedResources, EveryGlyphTheSourcesNameIsInTheIconFont) {
    QFile file(QStringLiteral(":res/font/iconfont.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont font(file.readAll(), 16);
    ASSERT_TRUE(font.isValid());
    const QMap<uint, QStringList> glyphs = namedGlyphs(*s_texts);
    // The scan sees the numbers of the code: the scrawl bar's cancel.
    EXPECT_TRUE(glyphs.contains(0xE6EB));
    EXPECT_GT(glyphs.size(), 50);
    for (auto it = glyphs.begin(); it != glyphs.end(); ++it)
        EXPECT_TRUE(font.supportsCharacter(it.key()))
            << "U+" << QString::number(it.key(), 16).toUpper().toStdString()
            << " is not in the icon font; named in " << it.value().join(", ").toStdString();
}

// The theme table's pictures (backgrounds, the student tool bar's buttons for
// each prefix, the dark and light sets) for every built-in theme; the two
// states of a button are two pictures, so a raised hand and an eye protection
// that is on look unlike their other state.
TEST_F(NamedResources, TheBuiltInThemesPicturesArePacked) {
    using KtGlobal::ThemeColor;
    CKtVoCore* core = CKtVoCore::instance();
    for (ThemeColor colour : {ThemeColor::BLACK, ThemeColor::PINK, ThemeColor::BLUE,
                              ThemeColor::PURPLE, ThemeColor::GROUP}) {
        SCOPED_TRACE(int(colour));
        core->changeAppTheme(colour, -1, true);
        const AppTheme& t = core->m_appConfig.appTheme;
        const QStringList pictures{t.backgroundImg,         t.chatBackgroundImg,
                                   t.eyeProtectionIcon,     t.eyeProtectionCheckedIcon,
                                   t.skinIcon,              t.raiseHandIcon,
                                   t.raiseHandUpIcon,       t.markIcon,
                                   t.screenshotIcon,        t.teacherBackgroundImg,
                                   t.studentBackgroundImg,  t.noNetworkImg,
                                   t.socketFailedImg,       t.timeImg,
                                   t.rankLoadingImg};
        int checked = 0;
        for (const QString& picture : pictures) {
            if (picture.isEmpty()) continue;  // cleared by the theme (no skin button)
            ++checked;
            EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
        }
        EXPECT_GE(checked, 13);
        const QImage hand(t.raiseHandIcon), raised(t.raiseHandUpIcon);
        const QImage eye(t.eyeProtectionIcon), eyeOn(t.eyeProtectionCheckedIcon);
        ASSERT_FALSE(hand.isNull() || raised.isNull() || eye.isNull() || eyeOn.isNull());
        const QPoint middleLeft(hand.width() / 10, hand.height() / 2);
        EXPECT_NE(hand.pixel(middleLeft), raised.scaled(hand.size()).pixel(middleLeft));
        EXPECT_NE(eye.pixel(middleLeft), eyeOn.pixel(middleLeft));
    }
}

}  // namespace
