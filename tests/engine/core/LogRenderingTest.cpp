// How log lines look on a terminal and in files: the toolkit's colour tags as colours where a
// terminal takes them, and as nothing everywhere else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Debug.h"

namespace {

using engine::RenderLogForTerminal;

TEST(LogRenderingTest, ColourTagsBecomeColoursOrNothing) {
    const std::string line =
        "[<color=green>Firebase</color>] <color=white>Firebase Initialized: True</color>";
    EXPECT_EQ(RenderLogForTerminal(line, false), "[Firebase] Firebase Initialized: True");
    EXPECT_EQ(RenderLogForTerminal(line, true),
              "[\x1b[38;2;0;200;0mFirebase\x1b[0m] \x1b[38;2;255;255;255mFirebase Initialized: True\x1b[0m");
    // Text that only looks like a tag stays.
    EXPECT_EQ(RenderLogForTerminal("a <b> c < d > e", false), "a  c < d > e");
    EXPECT_EQ(RenderLogForTerminal("unclosed <color=red>red", true), "unclosed \x1b[38;2;255;0;0mred\x1b[0m");
}

TEST(LogRenderingTest, ColoursOnlyOnATerminalThatWantsThem) {
    struct Case {
        bool terminal;
        const char* noColor;  // null: unset
        const char* term;
        bool colour;
    };
    const Case cases[] = {
        {true, nullptr, "xterm-256color", true}, {false, nullptr, "xterm-256color", false},
        {true, "1", "xterm-256color", false},    {true, "", "xterm-256color", true},
        {true, nullptr, "dumb", false},
    };
    for (const Case& c : cases) {
        if (c.noColor) {
            setenv("NO_COLOR", c.noColor, 1);
        } else {
            unsetenv("NO_COLOR");
        }
        setenv("TERM", c.term, 1);
        EXPECT_EQ(engine::TerminalWantsColour(c.terminal), c.colour)
            << c.terminal << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)") << " TERM=" << c.term;
    }
    unsetenv("NO_COLOR");
}

}  // namespace
