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
    std::optional<ProgramCall> call;
};

class OpenWithCallTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(OpenWithCallTyped, SplitsTheTypedTextWithoutAShell) {
    EXPECT_EQ(OpenWithCall(GetParam().typed, QStringLiteral("/f")), GetParam().call);
}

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

class ProgramTextRoundTrip : public testing::TestWithParam<QString> {};

TEST_P(ProgramTextRoundTrip, BrowsedProgramIsReadBackAsOneProgram) {
    const auto call = OpenWithCall(viewer::CommandTextForProgram(GetParam()), QStringLiteral("/f"));
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->program, GetParam());
    EXPECT_EQ(call->arguments, QStringList{QStringLiteral("/f")});
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTextRoundTrip,
                         testing::Values(QStringLiteral("/usr/bin/gedit"), QStringLiteral("/opt/My Editor/edit"),
                                         QStringLiteral("/opt/q\"uote/edit"), QStringLiteral("/opt/\"lead"),
                                         QStringLiteral("/opt/trail\""), QStringLiteral("/opt/tab\there")));

} // namespace
