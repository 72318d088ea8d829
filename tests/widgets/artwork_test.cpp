// The build-time artwork scripts refuse tables that would give a wrong or
// ambiguous resource, and name the row at fault.
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

struct ScriptRun {
    int exitCode;
    QString err;
};

ScriptRun runScript(const QString& script, const QStringList& args) {
    // The interpreter is named by its full path, so PATH has no say in which Python runs; the
    // script comes from the source tree, not from an installed copy.
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("/usr/bin/python3"),
        QStringList{KtVoTest::sourceDir() + QStringLiteral("/scripts/artwork/") + script} + args);
    // Not an ASSERT: those macros return without a value and cannot be used in a function that
    // returns one. The exit code is therefore handed on even after a run that did not finish.
    EXPECT_TRUE(r.finished) << script.toStdString();
    return {r.exitCode, QString::fromUtf8(r.err)};
}

QString writeTable(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when `file` goes out of scope, so the text is written out before the
    // caller starts the script.
    file.write(text);
    return path;
}

// A run refused with its error and the place of the row at fault in `table`
// ("a.glyphs:"), having written nothing; or accepted.
void expectRefused(const ScriptRun& run, const char* what, const char* error, const QString& place) {
    // An uncaught Python exception also ends with 1, so the exit code alone does not prove a
    // refusal; the message and the place have to match as well.
    EXPECT_EQ(run.exitCode, 1) << what;
    EXPECT_TRUE(run.err.contains(QLatin1String(error))) << what << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(place)) << what << ": " << run.err.toStdString();
}

}  // namespace

TEST(Artwork, IconFontTablesAreChecked) {
    // The ring rows show how the last numbers are read: 448 72 is radius then thickness and
    // passes, 40 72 has a thickness above the radius and is refused, and 448 alone leaves three
    // numbers of four.
    struct Row {
        const char* what;
        // Where `second` is empty, an empty b.glyphs is still written and passed to the script, so
        // the fault reported has to come from the first table.
        QByteArray first, second;  // two tables
        const char* error;         // null: accepted
    } rows[] = {
        {"good rows", "E6C5 a : ring 512 384 448 72\n", "# none\nU+E70C b : cross 512 384 300 72\n",
         nullptr},
        {"a code point in two tables", "E6C5 a : disc 512 384 100\n", "E6C5 b : disc 512 384 90\n",
         "U+E6C5 already drawn"},
        {"outside the private-use area", "0041 a : disc 512 384 100\n", "", "not a private-use"},
        {"unknown shape", "E6C5 a : star 1 2 3\n", "", "unknown shape"},
        {"wrong count of numbers", "E6C5 a : ring 512 384 448\n", "", "ring takes 4 numbers"},
        {"ring thicker than its radius", "E6C5 a : ring 512 384 40 72\n", "", "ring thickness"},
        {"no drawing", "E6C5 a\n", "", "expected 2 words"},
        {"not hexadecimal", "EXYZ a : disc 1 1 1\n", "", "bad code point"},
    };
    for (const Row& r : rows) {
        // A fresh folder for each row, removed at the end of the pass, so a font left by an
        // earlier row cannot upset the check that a refused run wrote none.
        QTemporaryDir dir;
        const QString a = writeTable(dir, QStringLiteral("a.glyphs"), r.first);
        const QString b = writeTable(dir, QStringLiteral("b.glyphs"), r.second);
        const QString font = dir.filePath(QStringLiteral("out/iconfont.ttf"));
        const ScriptRun run = runScript(QStringLiteral("make_iconfont.py"),
                                  {QStringLiteral("--output"), font, a, b});
        if (!r.error) {
            EXPECT_EQ(run.exitCode, 0) << r.what << ": " << run.err.toStdString();
            EXPECT_GT(QFileInfo(font).size(), 0) << r.what;
            continue;
        }
        expectRefused(run, r.what, r.error, QStringLiteral(".glyphs:"));
        EXPECT_FALSE(QFile::exists(font)) << r.what;
    }
}

// Layers of a drawing paint over each other in their order, and "ink none"
// cuts a hole down to what lies below the picture.
TEST(Artwork, PictureLayersPaintInTheirOrder) {
    QTemporaryDir dir;
    const QString table = writeTable(
        dir, QStringLiteral("pictures.list"),
        "res/l.png 40x40 none #FF0000 : rect 0 -128 1024 1024 ; ink #0000FF ; "
        "rrect 256 128 512 512 64 ; ink none ; disc 512 384 100 ; ink #00FF0080 ; "
        "arc 512 384 480 60 90 180 ; oval 900 800 60 40\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    const ScriptRun run =
        runScript(QStringLiteral("make_pictures.py"), {QStringLiteral("--output-dir"), out, table});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(out + QStringLiteral("/res/l.png"));
    // A picture that failed to load has size 0x0, so this also stops the pixel reads below.
    ASSERT_EQ(image.size(), QSize(40, 40));
    // The drawing is 1024 units wide and high, with y running up from -128 to 896, so a pixel here
    // is 25.6 units. Pixel (38, 20) is centred near (986, 371): right of the rounded rectangle,
    // which ends at x 768, and away from the arc in the upper left.
    EXPECT_EQ(image.pixelColor(38, 20), QColor(255, 0, 0));          // the first layer
    // Centred near (371, 371): inside the rounded rectangle and 141 units from the disc's centre,
    // beyond its radius of 100.
    EXPECT_EQ(image.pixelColor(14, 20), QColor(0, 0, 255));          // the second over it
    // Centred near (525, 371), 18 units from the disc's centre. The picture's own ground is none,
    // so the hole is fully transparent and does not show the red layer.
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);                  // the hole
    const QColor half = image.pixelColor(7, 7);                      // half green over red
    // Centred near (192, 704), which is 135 degrees and about 453 units from the arc's centre and
    // so on its band. The ink's alpha 80 is hexadecimal, 128 of 255, so red falls to about 127 and
    // green rises to about 128; the tolerance takes up rounding.
    EXPECT_NEAR(half.red(), 128, 3);
    EXPECT_NEAR(half.green(), 128, 3);
    EXPECT_EQ(half.alpha(), 255);
}

TEST(Artwork, PictureTablesAreChecked) {
    struct Row {
        const char* what;
        QByteArray table;
        const char* error;
    } rows[] = {
        {"good rows",
         "res/a/one.png 8x8 none #FF0000 : disc 512 384 300\n"
         "res/a/two.gif 8x8 #FFFFFF #000000 frames=3 : disc 512 700 100\n"
         "res/a/three.ico 16x16 #EF4C4F #FFFFFF : rect 256 128 512 512\n",
         nullptr},
        {"a path twice",
         "res/a.png 8x8 none #FF0000 : disc 512 384 300\nres/a.png 8x8 none #00FF00 : disc 1 1 1\n",
         "already drawn"},
        {"out of the output folder", "../a.png 8x8 none #FF0000 : disc 512 384 300\n",
         "must stay below"},
        {"absolute path", "/tmp/a.png 8x8 none #FF0000 : disc 512 384 300\n", "must stay below"},
        {"bad colour", "res/a.png 8x8 none red : disc 512 384 300\n", "bad colour"},
        {"bad size", "res/a.png 8by8 none #FF0000 : disc 512 384 300\n", "bad size"},
        {"huge size", "res/a.png 5000x8 none #FF0000 : disc 512 384 300\n", "out of range"},
        {"large animation", "res/a.gif 2000x8 none #FF0000 frames=2 : disc 512 384 300\n",
         "out of range"},
        {"unknown kind", "res/a.bmp 8x8 none #FF0000 : disc 512 384 300\n", "unknown picture kind"},
        {"a second ink in an animation",
         "res/a.gif 8x8 none #FF0000 frames=2 : disc 512 384 300 ; ink #00FF00 ; disc 1 1 1\n",
         "one ink"},
        {"an ink with nothing drawn", "res/a.png 8x8 none #FF0000 : disc 512 384 300 ; ink #00FF00\n",
         "nothing drawn in it"},
        {"erasing first", "res/a.png 8x8 none #FF0000 : ink none ; disc 512 384 300\n",
         "nothing drawn for ink none"},
        {"a bad ink", "res/a.png 8x8 none #FF0000 : disc 512 384 300 ; ink red ; disc 1 1 1\n",
         "bad colour"},
        {"an arc of a whole turn", "res/a.png 8x8 none #FF0000 : arc 512 384 300 40 0 360\n",
         "less than a full turn"},
    };
    for (const Row& r : rows) {
        QTemporaryDir dir;
        const QString table = writeTable(dir, QStringLiteral("pictures.list"), r.table);
        const QString out = dir.filePath(QStringLiteral("out"));
        const ScriptRun run =
            runScript(QStringLiteral("make_pictures.py"), {QStringLiteral("--output-dir"), out, table});
        if (!r.error) {
            EXPECT_EQ(run.exitCode, 0) << r.what << ": " << run.err.toStdString();
            for (const char* f : {"res/a/one.png", "res/a/two.gif", "res/a/three.ico"})
                EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + QLatin1String(f))) << f;
            continue;
        }
        expectRefused(run, r.what, r.error, QStringLiteral("pictures.list:"));
        // The row with ../a.png is relative to `out`, so a script that followed it would write
        // a.png right here in `dir`, one level up.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.png")))) << r.what;
    }
}

// An animation row may carry a still drawing over its moving shape, and the
// petals leave their clear rectangle to what lies below; rows that cannot be
// drawn name their place.
TEST(Artwork, MovieRowsWithStillsAndPetals) {
    struct Row {
        const char* what;
        QByteArray table;
        const char* error;
    } rows[] = {
        {"a clear rectangle for a disc", "m/c.apng 8x8 frames=2 #FF0000 none clear=0.5,0.5\n",
         "only petals"},
        {"nothing after the colon", "m/d.gif 8x8 frames=2 #FF0000 #000000 :\n", "nothing drawn"},
        {"a bad drawing", "m/e.gif 8x8 frames=2 #FF0000 #000000 : star 1 2\n", "unknown shape"},
    };
    for (const Row& r : rows) {
        QTemporaryDir dir;
        const QString table = writeTable(dir, QStringLiteral("movies.list"), r.table);
        const QString out = dir.filePath(QStringLiteral("out"));
        const ScriptRun run =
            runScript(QStringLiteral("make_movies.py"), {QStringLiteral("--output-dir"), out, table});
        expectRefused(run, r.what, r.error, QStringLiteral("movies.list:1"));
    }
    // A still over a ring, and petals around a clear middle.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const ScriptRun run = runScript(
        QStringLiteral("make_movies.py"),
        {QStringLiteral("--output-dir"), out,
         writeTable(dir, QStringLiteral("movies.list"),
                    "m/a.gif 32x32 frames=2 #FFFF00 #800000 shape=ring : ink #0000FF ; "
                    "rect 0 0 256 256\n"
                    "m/b.apng 40x40 frames=2 #FF0000 none shape=petals radius=0.3,0.4 "
                    "clear=0.5,0.5\n")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The still's blue square covers the lower left quarter, over the red ground.
    const QImage still(out + QStringLiteral("/m/a.gif"));
    ASSERT_FALSE(still.isNull());
    // Sums the differences of the three channels, so a GIF's palette of at most 256 colours may
    // shift a shade slightly without failing the check.
    auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 12;
    };
    // At 32 units to the pixel, (4, 24) is centred on (144, 112), inside the still's rectangle,
    // which runs from 0 to 256 both ways.
    EXPECT_TRUE(near(still.pixelColor(4, 24), QColor(0, 0, 255)));
    // Centred on (912, 752), about 544 units from the middle and so outside a ring that fits the
    // picture; the ground #800000 is (128, 0, 0).
    EXPECT_TRUE(near(still.pixelColor(28, 4), QColor(128, 0, 0)));
    // No petal in the clear middle, some outside it (an APNG's first frame is
    // its plain PNG picture).
    const QImage petals(out + QStringLiteral("/m/b.apng"), "png");
    ASSERT_EQ(petals.size(), QSize(40, 40));
    int outside = 0;
    for (int y = 0; y < petals.height(); ++y)
        for (int x = 0; x < petals.width(); ++x) {
            // clear=0.5,0.5 is a share of each side: half of 40 is 20, centred, so columns and
            // rows 10 to 29 must be empty.
            const bool middle = x >= 10 && x < 30 && y >= 10 && y < 30;
            const int alpha = petals.pixelColor(x, y).alpha();
            if (middle) EXPECT_EQ(alpha, 0) << x << "," << y;
            if (!middle && alpha > 0) ++outside;
        }
    // Without this an entirely empty picture would pass, as its middle is transparent too.
    EXPECT_GT(outside, 0);
}
