// The real analytics service's rules: each at and around its limit, with the service's error code
// and what arrives of the event or property.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/firebase/AnalyticsServiceRules.h"

namespace firebasetest {
namespace {

using OrbToolKit::AnalyticsServiceError;
using OrbToolKit::AnalyticsServiceRules;
using OrbToolKit::ParamMap;
using Error = AnalyticsServiceError;

// Reduces findings to their codes in the order found. A finding that carries no code becomes 0, so
// it still shows up in the list and can't be mistaken for an empty result.
std::vector<int> Codes(const std::vector<OrbToolKit::AnalyticsServiceFinding>& findings) {
    std::vector<int> codes;
    for (const auto& finding : findings)
        codes.push_back(finding.code ? static_cast<int>(*finding.code) : 0);
    return codes;
}

// `count` copies of a two-byte letter: as many characters, twice as many bytes.
std::string Accented(size_t count) {
    std::string text;
    // A limit counted in bytes would refuse Accented(100), which is 200 bytes long. The cases
    // below expect it to pass, which pins the limits to characters.
    for (size_t i = 0; i < count; ++i)
        text += "\xC3\xA9";
    return text;
}

// Well-formed parameters p0, p1 and so on, each with its index as value. The order of setting
// matters to the tests on the limit: of Numbered(27), p0 to p24 are kept and p25 and p26 are the
// extra ones.
ParamMap Numbered(int count) {
    ParamMap params;
    for (int i = 0; i < count; ++i)
        params.Set("p" + std::to_string(i), i);
    return params;
}

// Each name is sent with one good parameter, so a code can only come from the name. Code 2 has to
// be the sole finding even where a name could be faulted in one of several ways.
TEST(AnalyticsServiceRulesTest, EventNamesOutsideTheRulesAreIgnoredWithCodeTwo) {
    struct Case {
        std::string name;
        bool ignored;
    };
    // The cases sit in pairs around each rule: 40 letters pass and 41 do not. The reserved
    // prefixes include their underscore, so "firebase_thing" is ignored while "firebase" and "gax"
    // arrive.
    const std::vector<Case> cases = {
        {"a", false},
        {std::string(40, 'a'), false},
        {std::string(41, 'a'), true},
        {"", true},
        {"1abc", true},
        {"_abc", true},
        {"has-dash", true},
        {"has space", true},
        {"caf" + Accented(1), true},  // letters are the ASCII ones
        {"Shop_use_cat", false},
        {"level_9999", false},
        // Reserved names match exactly; a longer name that starts with one is free.
        {"ad_click", true},
        {"ad_reward", true},
        {"error", true},
        {"session_start_with_rollout", true},
        {"user_engagement", true},
        {"ad_reward_open", false},
        {"errors", false},
        // Reserved prefixes.
        {"firebase_thing", true},
        {"google_thing", true},
        {"ga_thing", true},
        {"firebase", false},
        {"gax", false},
    };
    for (const Case& c : cases) {
        const auto verdict = AnalyticsServiceRules::CheckEvent(c.name, ParamMap{{"value", 1}});
        if (c.ignored) {
            EXPECT_EQ(Codes(verdict.findings), std::vector<int>{2}) << '"' << c.name << '"';
            // An ignored event leaves the optional empty; there is no partly kept event to look
            // at.
            EXPECT_FALSE(verdict.arrives) << c.name;
        } else {
            // The message reads findings[0] only when the expectation fails, and then the list has
            // an entry. GoogleTest doesn't evaluate the streamed part on success.
            EXPECT_TRUE(verdict.findings.empty()) << c.name << ": " << verdict.findings[0].text;
            // This has to be an ASSERT, because the next two lines dereference the optional.
            ASSERT_TRUE(verdict.arrives) << c.name;
            EXPECT_EQ(verdict.arrives->name, c.name);
            EXPECT_EQ(verdict.arrives->params, (ParamMap{{"value", 1}}));
        }
    }
    // The wording is part of the contract: the limit comes first, then the actual length in
    // parentheses, here 41.
    EXPECT_EQ(AnalyticsServiceRules::CheckEvent(std::string(41, 'a'), {}).findings[0].text,
              "event name \"" + std::string(41, 'a') +
                  "\" is longer than 40 characters (41); the event is ignored");
    // "ad_click" is well formed, so the text must give the reservation as the reason and not the
    // spelling.
    EXPECT_EQ(AnalyticsServiceRules::CheckEvent("ad_click", {}).findings[0].text,
              "event name \"ad_click\" is reserved by the service; the event is ignored");
}

// Each case: the parameters sent, the codes found and the parameters that arrive (the service's
// error note included).
TEST(AnalyticsServiceRulesTest, ParametersAreReplacedDroppedOrCutWithCodesThreeToFive) {
    struct Case {
        std::string what;
        ParamMap sent;
        std::vector<int> codes;
        ParamMap arrives;
    };
    ParamMap twentyFiveAndABadName = Numbered(25);
    twentyFiveAndABadName.Set("bad-name", 1);
    // All 25 good parameters arrive together with the two of the error note, 27 in all. The note
    // therefore comes on top of the limit and pushes nothing out.
    ParamMap twentyFiveAndABadNameArrives = Numbered(25);
    twentyFiveAndABadNameArrives.Set("firebase_error", 3);
    twentyFiveAndABadNameArrives.Set("firebase_error_value", "bad-name");
    // Two parameters are too many, but they make one finding with code 5, and the note names only
    // the first one dropped, p25.
    ParamMap twentySevenArrives = Numbered(25);
    twentySevenArrives.Set("firebase_error", 5);
    twentySevenArrives.Set("firebase_error_value", "p25");

    // The note has a fixed shape: firebase_error is the code and firebase_error_value the name of
    // the offending parameter, not its value. Only code 4 adds firebase_error_length, the length
    // of the text in characters, so 101 two-byte letters give 101 and not 202.
    const std::vector<Case> cases = {
        {"a name of 40", {{std::string(40, 'p'), 1}}, {}, {{std::string(40, 'p'), 1}}},
        {"a name of 41",
         {{std::string(41, 'p'), 1}, {"kept", 2}},
         {3},
         {{"kept", 2}, {"firebase_error", 3}, {"firebase_error_value", std::string(41, 'p')}}},
        {"a name with a space",
         {{"bad name", 1}},
         {3},
         {{"firebase_error", 3}, {"firebase_error_value", "bad name"}}},
        {"an empty name", {{"", 1}}, {3}, {{"firebase_error", 3}, {"firebase_error_value", ""}}},
        {"a reserved prefix",
         {{"ga_source", "x"}},
         {3},
         {{"firebase_error", 3}, {"firebase_error_value", "ga_source"}}},
        {"a text of 100", {{"text", std::string(100, 'x')}}, {}, {{"text", std::string(100, 'x')}}},
        {"a text of 101",
         {{"text", std::string(101, 'x')}, {"n", 7}},
         {4},
         {{"n", 7},
          {"firebase_error", 4},
          {"firebase_error_value", "text"},
          {"firebase_error_length", int64_t{101}}}},
        {"100 two-byte letters", {{"text", Accented(100)}}, {}, {{"text", Accented(100)}}},
        {"101 two-byte letters",
         {{"text", Accented(101)}},
         {4},
         {{"firebase_error", 4}, {"firebase_error_value", "text"}, {"firebase_error_length", int64_t{101}}}},
        {"numbers have no length", {{"big", int64_t{1} << 62}}, {}, {{"big", int64_t{1} << 62}}},
        {"25 parameters", Numbered(25), {}, Numbered(25)},
        {"27 parameters", Numbered(27), {5}, twentySevenArrives},
        // A dropped parameter does not count: 25 good ones and a bad one are within the limit.
        {"25 good and one bad name", twentyFiveAndABadName, {3}, twentyFiveAndABadNameArrives},
        // Every problem is listed; the note on the event is the first one's.
        {"a bad name, then a long text",
         {{"bad name", 1}, {"text", std::string(101, 'x')}},
         {3, 4},
         {{"firebase_error", 3}, {"firebase_error_value", "bad name"}}},
    };
    // The event name "sample" is valid in each case, so the findings come from the parameters
    // alone.
    for (const Case& c : cases) {
        const auto verdict = AnalyticsServiceRules::CheckEvent("sample", c.sent);
        EXPECT_EQ(Codes(verdict.findings), c.codes) << c.what;
        // A bad parameter never costs the event itself: it arrives even when nothing but the note
        // is left of its parameters.
        ASSERT_TRUE(verdict.arrives) << c.what;
        EXPECT_EQ(verdict.arrives->name, "sample");
        // Comparing the whole map checks three things at once: what is kept, what is gone and the
        // note.
        EXPECT_EQ(verdict.arrives->params, c.arrives) << c.what;
    }

    // Unlike the note on the event, the text for the developer lists every dropped name.
    const auto tooMany = AnalyticsServiceRules::CheckEvent("sample", Numbered(27));
    EXPECT_EQ(tooMany.findings[0].text,
              "event \"sample\" has 27 well-formed parameters (at most 25); the extra ones are dropped: "
              "\"p25\", \"p26\"");
    // The text gives both the event and the parameter, since a parameter name alone would not tell
    // where it was sent.
    const auto tooLong = AnalyticsServiceRules::CheckEvent("sample", {{"text", std::string(101, 'x')}});
    EXPECT_EQ(tooLong.findings[0].text,
              "event \"sample\": the text of parameter \"text\" is longer than 100 characters (101); the "
              "parameter is dropped");
}

// A bad event name does not end the check early. The event's own code comes first, then those of
// its parameters, so one run shows everything there is to correct.
TEST(AnalyticsServiceRulesTest, AnIgnoredEventStillListsTheProblemsOfItsParameters) {
    const auto verdict = AnalyticsServiceRules::CheckEvent("has-dash", {{"bad name", 1}});
    EXPECT_EQ(Codes(verdict.findings), (std::vector<int>{2, 3}));
    EXPECT_FALSE(verdict.arrives);
}

TEST(AnalyticsServiceRulesTest, UserPropertiesOutsideTheRulesAreIgnoredWithCodesSixAndSeven) {
    struct Case {
        std::string name;
        std::string value;
        std::vector<int> codes;
    };
    // Names pass at 24 characters and fail at 25; values pass at 36 and fail at 37, again in
    // characters, so 36 two-byte letters are fine. Name and value are checked independently: an
    // empty name with a value of 37 gives 6 and then 7. An empty value is allowed.
    const std::vector<Case> cases = {
        {"up_level", "level_9999", {}},
        {std::string(24, 'u'), "v", {}},
        {std::string(25, 'u'), "v", {6}},
        {"", "v", {6}},
        {"1st", "v", {6}},
        {"day-count", "v", {6}},
        {"firebase_day", "v", {6}},
        {"google_day", "v", {6}},
        {"ga_day", "v", {6}},
        {"user_id", "v", {6}},
        {"first_open_time", "v", {6}},
        {"first_visit_time", "v", {6}},
        {"last_deep_link_referrer", "v", {6}},
        {"first_open_after_install", "v", {6}},
        // Event names that are reserved are not reserved as property names.
        {"error", "v", {}},
        {"p36", std::string(36, 'v'), {}},
        {"p37", std::string(37, 'v'), {7}},
        {"accented36", Accented(36), {}},
        {"accented37", Accented(37), {7}},
        {"", std::string(37, 'v'), {6, 7}},
        {"empty_value", "", {}},
    };
    for (const Case& c : cases) {
        // The object remembers the names it has accepted, so each case gets a new one and can't
        // depend on the cases before it.
        AnalyticsServiceRules rules;
        const auto verdict = rules.CheckUserProperty(c.name, c.value);
        EXPECT_EQ(Codes(verdict.findings), c.codes) << '"' << c.name << "\" = \"" << c.value << '"';
        // For a property, arrives is a plain yes or no. Nothing is cut to fit: any finding means
        // that the property is not set.
        EXPECT_EQ(verdict.arrives, c.codes.empty()) << c.name;
    }
    // One object can serve both texts, because neither property is accepted and so neither leaves
    // a trace in it.
    AnalyticsServiceRules rules;
    EXPECT_EQ(rules.CheckUserProperty("user_id", "7").findings[0].text,
              "user property name \"user_id\" is reserved by the service; the property is ignored");
    EXPECT_EQ(rules.CheckUserProperty("p37", std::string(37, 'v')).findings[0].text,
              "user property \"p37\": the value is longer than 36 characters (37); the property is ignored");
}

// One rules object stands for one run of the game, and the count of distinct names lives in it.
TEST(AnalyticsServiceRulesTest, AtMostTwentyFiveDistinctUserPropertiesArriveInARun) {
    AnalyticsServiceRules rules;
    // Ignored properties take no place.
    EXPECT_FALSE(rules.CheckUserProperty("user_id", "1").arrives);
    EXPECT_FALSE(rules.CheckUserProperty("long", std::string(37, 'v')).arrives);
    // These fill all 25 places with prop0 to prop24. Had the two refused properties above taken a
    // place each, prop23 and prop24 would fail here.
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE(rules.CheckUserProperty("prop" + std::to_string(i), "a").arrives) << i;
    // Known ones change freely; a 26th name is ignored, without a code of the service.
    EXPECT_TRUE(rules.CheckUserProperty("prop0", "b").arrives);
    EXPECT_TRUE(rules.CheckUserProperty("prop24", "b").findings.empty());
    // The name and the value are both well formed; only the number of names already accepted
    // speaks against this one.
    const auto extra = rules.CheckUserProperty("prop25", "a");
    EXPECT_FALSE(extra.arrives);
    // The 0 is what Codes gives for a finding without a code, so this proves that the refusal is
    // reported and not silent.
    EXPECT_EQ(Codes(extra.findings), std::vector<int>{0});
    EXPECT_EQ(extra.findings[0].text,
              "user property \"prop25\" would be distinct user property 26 of the run (at most 25); the "
              "property is ignored");
    // A fresh run starts counting again.
    EXPECT_TRUE(AnalyticsServiceRules().CheckUserProperty("prop25", "a").arrives);
}

}  // namespace
}  // namespace firebasetest
