// The option parser: name specifications, parsing with its warnings and
// result, and the help text.
#include <gtest/gtest.h>

#include <QVariant>

#include <vector>

#include "logcapture.h"
#include "optionset.h"

namespace {

// Returned by value, so a caller gets its own set with untouched defaults. "file" has a null
// default, which is why an unset file reads back as "".
OptionSet fileAndDecoders() {
    OptionSet set;
    set.setDescription("test options");
    set.setGroup("g");
    set.add("help,h", "print this")
        .add("file,f", QString(), "file or url to play")
        .add("decoders,-vd", "ffmpeg", "decoder names")
        .add("x", 0, "x pos");
    return set;
}

// The vector is taken by value, so the inserted program name never reaches the caller's table row.
// With no arguments, parse() still gets argc 1.
bool parseArgs(OptionSet& set, std::vector<const char*> args) {
    args.insert(args.begin(), "player");
    return set.parse(int(args.size()), args.data());
}

}  // namespace

TEST(OptionSetTest, NameSpecificationsSplitIntoShortAndLong) {
    struct Row {
        const char* spec;
        const char* shortName;
        const char* longName;
    };
    // A dash count decides the kind wherever the name stands: "decoders,-vd" gives short "vd" and
    // long "decoders". Without dashes the order is long, then short. A lone undashed word is a
    // short name ("plain"), a leading comma does not split (",x"), and of two names of one kind
    // the first stays ("--file,--g" gives "file").
    const Row rows[] = {
        {"help,h", "h", "help"},    {"decoders,-vd", "vd", "decoders"},
        {"--long", "", "long"},     {"-s", "s", ""},
        {"plain", "plain", ""},     {",x", ",x", ""},
        {"--file,f", "f", "file"},  {"--file,-f", "f", "file"},
        {"--file,--g", "", "file"}, {"-f,--file", "f", "file"},
        {"-f,file", "f", "file"},   {"-f,-g", "f", ""},
        {"a,--long", "a", "long"},  {"long,-s", "s", "long"},
    };
    for (const Row& r : rows) {
        const Option o(r.spec, Option::NoToken, "d");
        EXPECT_EQ(o.shortName(), r.shortName) << r.spec;
        EXPECT_EQ(o.longName(), r.longName) << r.spec;
        EXPECT_TRUE(o.isValid()) << r.spec;
    }
    const Option empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.value().isValid());
}

TEST(OptionSetTest, ParseTable) {
    struct Row {
        std::vector<const char*> args;
        bool result;
        QString file;      // empty: unset
        QString decoders;  // the default "ffmpeg" when unset
        bool help;
        QStringList warnings;
    };
    // "--file=a=b.mp4" splits at the first "=" only. A trailing "-f" without a value is accepted
    // and leaves the option unset. An unknown word warns but keeps the result true, while an
    // unknown name with a dash makes it false. "-help" fails because one dash looks up short
    // names, and "--help=0" still switches the flag on.
    const std::vector<Row> rows = {
        {{"--file=a.mp4", "-vd", "cuda"}, true, "a.mp4", "cuda", false, {}},
        {{"--file", "a.mp4"}, true, "a.mp4", "ffmpeg", false, {}},
        {{"--file=a=b.mp4"}, true, "a=b.mp4", "ffmpeg", false, {}},
        {{"-f"}, true, "", "ffmpeg", false, {}},
        {{"--decoders"}, true, "", "ffmpeg", false, {}},
        {{"--nothere"}, false, "", "ffmpeg", false, {"unknown option: --nothere"}},
        {{"movie.mp4"}, true, "", "ffmpeg", false, {"unknown option: movie.mp4"}},
        {{"-help"}, false, "", "ffmpeg", false, {"unknown option: -help"}},
        {{"--help=0"}, true, "", "ffmpeg", true, {}},
        {{"-h", "-F", "x"}, false, "", "ffmpeg", true, {"unknown option: -F", "unknown option: x"}},
        {{}, true, "", "ffmpeg", false, {}},
    };
    for (const Row& r : rows) {
        OptionSet set = fileAndDecoders();
        // The capture has to exist before the parse, or the warnings would be missed.
        KtVoTest::LogCapture log;
        EXPECT_EQ(parseArgs(set, r.args), r.result) << r.args.size();
        // front() on an empty vector is undefined, so the row without arguments gets an empty
        // label.
        const QString what = QString::fromLatin1(r.args.empty() ? "" : r.args.front());
        EXPECT_EQ(set.option("file").isSet(), !r.file.isEmpty()) << what.toStdString();
        EXPECT_EQ(set.value("file").toString(), r.file) << what.toStdString();
        EXPECT_EQ(set["vd"].toString(), r.decoders) << what.toStdString();
        EXPECT_EQ(set.value("help").toBool(), r.help) << what.toStdString();
        // Joining both lists checks number, order and text of the warnings at once; the filter
        // drops the help lines.
        EXPECT_EQ(log.lines().filter("unknown option").join('|'), r.warnings.join('|'));
        // A failed parse prints the help.
        EXPECT_EQ(log.contains("test options"), !r.result) << what.toStdString();
    }
}

TEST(OptionSetTest, EmptySetNeverParses) {
    OptionSet set;
    // A set with options accepts an empty command line, as the last row of ParseTable shows; a set
    // without options does not.
    EXPECT_FALSE(parseArgs(set, {}));
    EXPECT_FALSE(set.value("anything").isValid());
    EXPECT_FALSE(fileAndDecoders().value("nothere").isValid());
    EXPECT_FALSE(fileAndDecoders()["nothere"].isValid());
}

TEST(OptionSetTest, HelpLinesArePaddedTo33) {
    const Option x("x", 0, Option::SingleToken, "x pos");
    // "-x value" has 8 characters, so 25 spaces follow before the description.
    EXPECT_EQ(x.help(), QString("-x value").leftJustified(33) + "x pos (default: 0)");
    const Option multi("names,n", Option::MultiToken, "list");
    EXPECT_EQ(multi.help(), QString("-n [--names] value1 ... valueN").leftJustified(33) + "list");
    // A longer column is not cut; an empty default adds nothing.
    const Option lng("--a-very-long-option-name-indeed", QString(), Option::SingleToken, "d");
    // This column has 38 characters, more than 33, so the description follows with no space
    // between.
    EXPECT_EQ(lng.help(), "--a-very-long-option-name-indeed value" + QString("d"));
    const Option flag("v", Option::NoToken, "flag");
    EXPECT_EQ(flag.formatOption(), "-v");
}

TEST(OptionSetTest, HelpListsGroupsInOptionOrder) {
    OptionSet set;
    set.setDescription("Top");
    set.setGroup("values");
    set.add("b", 1, "bee");
    set.setGroup("flags");
    // Added as z, then a, but listed as a, then z: options of one type are sorted by name.
    set.add("z", "zed").add("a", "ay");
    // Flags (type 0) sort before value options, so their group comes first.
    EXPECT_EQ(set.help(), "Top\nflags\n  " + Option("a", Option::NoToken, "ay").help() + "\n  " +
                              Option("z", Option::NoToken, "zed").help() + "\nvalues\n  " +
                              Option("b", 1, Option::SingleToken, "bee").help());
}

TEST(OptionSetTest, SetTypeFlagClearsToFalse) {
    Option o("q", 5, Option::SingleToken, "q");
    EXPECT_FALSE(o.isSet());
    EXPECT_EQ(o.value().toInt(), 5);
    // Turning the option into a flag stores false as a set value, so the default 5 no longer shows
    // through.
    o.setType(Option::NoToken);
    EXPECT_TRUE(o.isSet());
    EXPECT_EQ(o.value(), QVariant(false));
}
