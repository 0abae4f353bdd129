// What the start refuses and says before and while Qt starts.

#include "qt/ScaleFactorCheck.h"
#include "qt/StartupMessages.h"
#include "qt/WindowCreationFailures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Each case hands the texts of the two settings straight to ScaleFactorProblem and compares the
// line that comes back, so the environment of the test run plays no part. An empty line means that
// the factors are accepted.
TEST(ScaleFactorProblem, RefusesWhatNoWindowCanBeShownWith) {
    // Stands for a variable that is not there at all. The case "empty, as unset" passes ""
    // instead, a variable that is set but holds nothing, and both must be accepted.
    constexpr std::nullopt_t Unset = std::nullopt;
    struct Case {
        const char* Name;
        std::optional<QString> Scale;
        std::optional<QString> Screens;
        // Holds only a piece of the expected line, so a case can check just what sets it apart,
        // such as the screen's entry that is quoted.
        const char* Problem; // what the line says; empty: nothing wrong
    };
    // Both bounds belong to the range: 0.25 and 16 pass, 0.2 and 16.5 do not. A screen's factor is
    // also multiplied by the general one: 4 with "2;8" gives 8 for the first screen, which passes,
    // and 32 for the second, which is refused although 4 and 8 are each in range. In "odd=name=2"
    // the factor follows the last equals sign, and the semicolon at the end of a list adds no
    // entry.
    for (const Case& C : {
             Case{"nothing set", Unset, Unset, ""},
             Case{"empty, as unset", "", "", ""},
             Case{"the bounds", "0.25", "16", ""},
             Case{"blanks around", " 2 ", Unset, ""},
             Case{"below", "0.2", Unset, "QT_SCALE_FACTOR=\"0.2\" is not a scale factor"},
             Case{"above", "16.5", Unset, "QT_SCALE_FACTOR=\"16.5\" is not"},
             Case{"tiny", "1e-300", Unset, "QT_SCALE_FACTOR=\"1e-300\" is not"},
             Case{"nan", "nan", Unset,
                  "is not a scale factor to show a window with; give a "
                  "number from 0.25 to 16, or unset it"},
             Case{"a decimal comma", "1,5", Unset, "QT_SCALE_FACTOR=\"1,5\" is not"},
             Case{"screens in order", Unset, "2;1.5", ""},
             Case{"screens by name", Unset, "DP-1=2;HDMI-1=1.5;", ""},
             Case{"an equals sign in a name", Unset, "odd=name=2", ""},
             Case{"a huge screen factor", Unset, "1e30",
                  "QT_SCREEN_SCALE_FACTORS=\"1e30\": \"1e30\" is not a screen's scale factor"},
             Case{"the second screen's", Unset, "2;0", ": \"0\" is not a screen's"},
             Case{"a named screen's", Unset, "DP-1=2;HDMI-1=inf", ": \"HDMI-1=inf\" is not"},
             Case{"a name without a factor", Unset, "DP-1=", ": \"DP-1=\" is not"},
             Case{"a comma for a semicolon", Unset, "2,1.5", ": \"2,1.5\" is not"},
             Case{"a product above", "4", "2;8",
                  "QT_SCALE_FACTOR=\"4\" with QT_SCREEN_SCALE_FACTORS=\"2;8\": \"8\" scales the "
                  "window by 32; give factors whose product is a number from 0.25 to 16"},
             Case{"a product below", "0.5", "0.25", "scales the window by 0.125"},
         }) {
        SCOPED_TRACE(C.Name);
        const std::string Problem = ScaleFactorProblem(C.Scale, C.Screens);
        // An empty text is found in every string, so the search below would pass for a refusal
        // too; the accepted cases therefore need the exact comparison.
        if (*C.Problem == '\0')
            EXPECT_EQ(Problem, "");
        else
            EXPECT_NE(Problem.find(C.Problem), std::string::npos) << Problem;
    }
}

// Fixes the category, because the same words count only under it: the case with "qt.other" repeats
// the "nosuch" failure and must get the general line.
TQtMessage Plugin(QtMsgType Type, const char* Text) {
    return {Type, "qt.qpa.plugin", Text};
}

// The line of a failed start, and whether the messages tell that Qt gives up
// next, from messages in Qt 6.4's words and in words a later release might
// use: those give the general line, and no early end.
TEST(FailedStart, LineAndEndFromQtsMessages) {
    // Names the platforms that will be tried, which tells how many failures mean the end. In
    // "nosuch;xcb:a=1;;" these are two, nosuch and xcb: the arguments after the colon and the
    // empty entries do not count.
    const TQtMessage ListXcb = Plugin(
        QtDebugMsg,
        R"(init_platform called with pluginNamesWithArguments "xcb" platformPluginPath "" platformThemeName "")");
    const TQtMessage AttemptXcb =
        Plugin(QtDebugMsg, R"(Attempting to load Qt platform plugin "xcb" with arguments QList())");
    // Comes from the X11 platform's own category, not the plugin one; the display's name in the
    // expected line, ":97", is taken from this text.
    const TQtMessage NoDisplay{QtWarningMsg, "qt.qpa.xcb", "could not connect to display :97"};
    // An informational message, unlike the warning for a plugin that is not found, yet "both of
    // two" needs it counted as a failure.
    const TQtMessage XcbFailed =
        Plugin(QtInfoMsg,
               R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)");
    const char* General =
        "cannot start a window system platform; choose one with -platform or QT_QPA_PLATFORM";
    struct Case {
        const char* Name;
        std::vector<TQtMessage> Messages;
        // The start of the expected line; "both of two" stops after the platform's name and leaves
        // the rest unchecked.
        const char* Line;
        // True only once every listed platform has failed. With nosuch failed and xcb still to
        // come the line already names nosuch, but this stays false.
        bool GivesUp;
    };
    for (const Case& C : {
             Case{"X11 without its server",
                  {ListXcb, AttemptXcb, NoDisplay, XcbFailed},
                  "cannot connect to a display (X11 display \":97\"); choose one with DISPLAY or "
                  "WAYLAND_DISPLAY, or another platform with -platform",
                  true},
             Case{"one of two tried",
                  {Plugin(
                       QtDebugMsg,
                       R"(init_platform called with pluginNamesWithArguments "nosuch;xcb:a=1;;")"),
                   Plugin(QtWarningMsg, R"(Could not find the Qt platform plugin "nosuch" in "")")},
                  "cannot start the window system platform \"nosuch\"; choose another with "
                  "-platform or QT_QPA_PLATFORM",
                  false},
             Case{"both of two",
                  {Plugin(
                       QtDebugMsg,
                       R"(init_platform called with pluginNamesWithArguments "nosuch;xcb:a=1;;")"),
                   Plugin(QtWarningMsg, R"(Could not find the Qt platform plugin "nosuch" in "")"),
                   XcbFailed},
                  "cannot start the window system platform \"nosuch\"",
                  true},
             Case{"a plugin message of another category",
                  {{QtWarningMsg, "qt.other",
                    R"(Could not find the Qt platform plugin "nosuch" in "")"}},
                  General,
                  false},
             Case{"other words",
                  {Plugin(QtDebugMsg, R"(Platforms to try: "xcb")"),
                   Plugin(QtDebugMsg, R"(Loading the platform plugin "xcb")"),
                   Plugin(QtWarningMsg, R"(The platform plugin "xcb" failed to start)")},
                  General,
                  false},
             Case{"no messages", {}, General, false},
         }) {
        SCOPED_TRACE(C.Name);
        const std::string Line = FailedStartLine(C.Messages);
        // substr stops at the end of a shorter line, so a line that is cut off fails the
        // comparison instead of throwing.
        EXPECT_EQ(Line.substr(0, std::string(C.Line).size()), C.Line) << Line;
        EXPECT_EQ(EveryPlatformFailed(C.Messages), C.GivesUp);
    }
}

// The message of a window Qt gives up on: Qt's lines that only say again
// that there is no screen are left out, its reasons follow the program's
// line in order; a failure of other words keeps Qt's line and every message.
TEST(WindowFailure, OneLineThenWhatQtAdds) {
    const TQtMessage Paths{QtWarningMsg, "", "QStandardPaths: XDG_RUNTIME_DIR not set"};
    const TQtMessage NoDevice{QtWarningMsg, "", "Failed to open framebuffer /x/fb (No such file)"};
    // Left out when the failure is the known one about screens, but kept in "other words", where
    // no line is dropped.
    const TQtMessage Init{QtWarningMsg, "", "linuxfb: Failed to initialize screen"};
    const TQtMessage Depth{QtWarningMsg, "", "no screens available, assuming 24-bit color"};
    const std::vector<TQtMessage> All{Paths, NoDevice, Init, Depth};
    struct Case {
        const char* Name;
        // Only its first line can reach the text: "more" after the line break appears in neither
        // expected result.
        const char* Fatal;
        std::vector<TQtMessage> Held;
        // Compared whole, so it also fixes that lines are joined by single breaks and that none
        // follows the last, even when nothing is held.
        const char* Text;
    };
    for (const Case& C : {
             Case{
                 "no screen", "Cannot create window: no screens available", All,
                 "p: cannot open the window: the window system platform \"linuxfb\" has no screen; "
                 "choose another with -platform or QT_QPA_PLATFORM\n"
                 "QStandardPaths: XDG_RUNTIME_DIR not set\n"
                 "Failed to open framebuffer /x/fb (No such file)"},
             Case{"nothing held",
                  "Cannot create window: no screens available\nmore",
                  {},
                  "p: cannot open the window: the window system platform \"linuxfb\" has no "
                  "screen; choose another with -platform or QT_QPA_PLATFORM"},
             Case{"other words",
                  "The window could not be made\nmore",
                  {NoDevice, Init},
                  "p: cannot open the window: The window could not be made\n"
                  "Failed to open framebuffer /x/fb (No such file)\n"
                  "linuxfb: Failed to initialize screen"},
         }) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(WindowFailureText("p", "linuxfb", C.Fatal, C.Held), C.Text);
    }
}

} // namespace
