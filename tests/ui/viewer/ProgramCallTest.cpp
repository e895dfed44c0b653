/*
 * Checks how the text typed for a program and the path of a file become a program name and a list
 * of arguments, without any program being started. The typed text is split into words first, then
 * %f and %l are filled in, and a path that no placeholder took is appended last. The awkward paths
 * go through both the plain and the template tests, so that blanks, quotes and shell syntax in a
 * file name cannot change the number of arguments. The last tests cover the way back, from a
 * chosen program to text that splits into that program again.
 */
#include "ui/viewer/ProgramCall.h"

#include <gtest/gtest.h>

namespace {

using viewer::OpenWithCall;
using viewer::ProgramCall;

// Paths a results file may name; each must reach the program as one argument.
const QString kAwkwardPaths[] = {
    QStringLiteral("/data/plain.txt"),
    QStringLiteral("/data/with space/a b.txt"),
    QStringLiteral("/data/\"double\" and 'single'.txt"),
    QStringLiteral("/data/a; touch pwned"),
    QStringLiteral("/data/$(touch pwned) `id`.txt"),
    QStringLiteral("-rf"),
    QStringLiteral("--option=value"),
    QStringLiteral("/data/caf\u00e9 \u00fcber.txt"),
};

class OpenWithCallPaths : public testing::TestWithParam<QString> {};

// The typed quotes group "two words" and disappear, while quotes inside the path are kept, as the
// path is added after splitting. A path such as "-rf" is passed on unchanged too.
TEST_P(OpenWithCallPaths, PathIsOneArgumentAfterTheTypedOnes) {
    const QString& path = GetParam();
    const auto call = OpenWithCall(QStringLiteral("editor --new-window \"two words\""), path);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(*call, (ProgramCall{QStringLiteral("editor"),
                                  {QStringLiteral("--new-window"), QStringLiteral("two words"), path}}));
}

INSTANTIATE_TEST_SUITE_P(Awkward, OpenWithCallPaths, testing::ValuesIn(kAwkwardPaths));

struct TypedCase {
    const char* name;
    QString typed;
    // Empty when the typed text names no program.
    std::optional<ProgramCall> call;
};

class OpenWithCallTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(OpenWithCallTyped, SplitsTheTypedTextWithoutAShell) {
    EXPECT_EQ(OpenWithCall(GetParam().typed, QStringLiteral("/f")), GetParam().call);
}

// Only blanks and quotes have a meaning here: "cat; rm -rf ~ | $(id)" gives the program "cat;" and
// five literal words before the path. A pair of empty quotes is a word, but an empty one, and so
// names no program.
INSTANTIATE_TEST_SUITE_P(
    Typed, OpenWithCallTyped,
    testing::Values(
        TypedCase{"ProgramOnly", QStringLiteral("gedit"), ProgramCall{QStringLiteral("gedit"), {QStringLiteral("/f")}}},
        TypedCase{"QuotedProgramWithSpace", QStringLiteral("\"/opt/My Editor/edit\" -x"),
                  ProgramCall{QStringLiteral("/opt/My Editor/edit"), {QStringLiteral("-x"), QStringLiteral("/f")}}},
        TypedCase{"ShellSyntaxStaysLiteral", QStringLiteral("cat; rm -rf ~ | $(id)"),
                  ProgramCall{QStringLiteral("cat;"),
                              {QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~"), QStringLiteral("|"),
                               QStringLiteral("$(id)"), QStringLiteral("/f")}}},
        TypedCase{"SurroundingBlanks", QStringLiteral("  gedit  "),
                  ProgramCall{QStringLiteral("gedit"), {QStringLiteral("/f")}}},
        TypedCase{"Empty", QString(), std::nullopt}, TypedCase{"OnlyBlanks", QStringLiteral(" \t "), std::nullopt},
        TypedCase{"EmptyQuotes", QStringLiteral("\"\""), std::nullopt}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

struct TemplateCase {
    const char* name;
    QString typed;
    int64_t line;
    QStringList arguments; // FILE stands for the path
};

class OpenWithCallTemplate : public testing::TestWithParam<TemplateCase> {};

TEST_P(OpenWithCallTemplate, FillsThePlaceholdersInsideTheSplitWords) {
    const TemplateCase& c = GetParam();
    for (const QString& path : kAwkwardPaths) {
        const auto call = OpenWithCall(c.typed, path, c.line);
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->program, QStringLiteral("ed"));
        QStringList expected = c.arguments;
        // Replaces within words as well, so "FILE:1234" becomes "/data/plain.txt:1234". An awkward
        // path must not itself depend on the marker FILE.
        expected.replaceInStrings(QStringLiteral("FILE"), path);
        EXPECT_EQ(call->arguments, expected) << path.toStdString();
    }
}

// A line of 0 is filled in as 1. Having %l without %f still gets the path appended. "%%" turns
// into "%" only when the text has a real placeholder: "ed 100%% %%f %f" gives "100%" and "%f", but
// "ed 100%% %%f %x" keeps its doubled signs, so a command without placeholders reaches the program
// as typed.
INSTANTIATE_TEST_SUITE_P(
    Templates, OpenWithCallTemplate,
    testing::Values(
        TemplateCase{"FileAndLine", QStringLiteral("ed +%l %f"), 7, {QStringLiteral("+7"), QStringLiteral("FILE")}},
        TemplateCase{"FileJoinedToLine",
                     QStringLiteral("ed -g %f:%l"),
                     1234,
                     {QStringLiteral("-g"), QStringLiteral("FILE:1234")}},
        TemplateCase{"NoLineRecordOpensAtTheTop",
                     QStringLiteral("ed --line %l %f"),
                     0,
                     {QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("FILE")}},
        TemplateCase{
            "LineOnlyGetsThePathLast", QStringLiteral("ed +%l"), 3, {QStringLiteral("+3"), QStringLiteral("FILE")}},
        TemplateCase{"QuotedWordStaysOneArgument", QStringLiteral("ed \"%f at %l\""), 5, {QStringLiteral("FILE at 5")}},
        TemplateCase{"FileTwice", QStringLiteral("ed %f %f"), 5, {QStringLiteral("FILE"), QStringLiteral("FILE")}},
        TemplateCase{"PercentEscapes",
                     QStringLiteral("ed 100%% %%f %f"),
                     5,
                     {QStringLiteral("100%"), QStringLiteral("%f"), QStringLiteral("FILE")}},
        TemplateCase{"UnknownPlaceholderStays",
                     QStringLiteral("ed %s %d %f %"),
                     5,
                     {QStringLiteral("%s"), QStringLiteral("%d"), QStringLiteral("FILE"), QStringLiteral("%")}},
        TemplateCase{"NoPlaceholderKeepsEveryPercent",
                     QStringLiteral("ed 100%% %%f %x"),
                     5,
                     {QStringLiteral("100%%"), QStringLiteral("%%f"), QStringLiteral("%x"), QStringLiteral("FILE")}}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// A path that looks like a placeholder is the file's name, not a second round of filling.
TEST(OpenWithCallTemplatePath, IsNeverFilledAgain) {
    // Filling %f first and then searching the result for %l would turn the name into "/data/9
    // ...", so the word has to be filled in one pass.
    const auto call = OpenWithCall(QStringLiteral("ed %f:%l"), QStringLiteral("/data/%l %f %%.txt"), 9);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->arguments, QStringList{QStringLiteral("/data/%l %f %%.txt:9")});
}

class ProgramTextRoundTrip : public testing::TestWithParam<QString> {};

TEST_P(ProgramTextRoundTrip, BrowsedProgramIsReadBackAsOneProgram) {
    // The text is split by the same function that reads typed commands, so quoting and splitting
    // are held to each other and not to a fixed form of the text.
    const auto call = OpenWithCall(viewer::CommandTextForProgram(GetParam()), QStringLiteral("/f"));
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->program, GetParam());
    EXPECT_EQ(call->arguments, QStringList{QStringLiteral("/f")});
}

// Covers a quote at the start, inside and at the end of a name, and a tab, which separates words
// just as a space does and so needs quoting.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramTextRoundTrip,
                         testing::Values(QStringLiteral("/usr/bin/gedit"), QStringLiteral("/opt/My Editor/edit"),
                                         QStringLiteral("/opt/q\"uote/edit"), QStringLiteral("/opt/\"lead"),
                                         QStringLiteral("/opt/trail\""), QStringLiteral("/opt/tab\there")));

} // namespace
