/*
 * Reads the visual's number from the command line, then looks for it among the visuals the X
 * server lists for Qt's screen. The caller carries the optional from the first step to the second,
 * where an empty one means nothing to check. On another platform, or without a connection, the
 * answer is true and nothing is said.
 */
#include "X11VisualCheck.h"

#include "StandardStreams.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <qpa/qplatformnativeinterface.h>

#if defined(ORVANE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

#include <climits>
#include <cstdio>

namespace {

#if defined(ORVANE_HAVE_XCB)
// Whether the X server lists the visual for the screen of that number.
bool ScreenHasVisual(xcb_connection_t* Connection, int ScreenNumber, unsigned Visual) {
    // Screens are reached only by stepping through them: a number past the last leaves rem at 0,
    // and the answer is false.
    xcb_screen_iterator_t Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (int I = 0; I < ScreenNumber && Screen.rem > 0; ++I)
        xcb_screen_next(&Screen);
    if (Screen.rem <= 0)
        return false;
    for (xcb_depth_iterator_t Depth = xcb_screen_allowed_depths_iterator(Screen.data);
         Depth.rem > 0; xcb_depth_next(&Depth))
        for (xcb_visualtype_iterator_t Type = xcb_depth_visuals_iterator(Depth.data); Type.rem > 0;
             xcb_visualtype_next(&Type))
            if (Type.data->visual_id == Visual)
                return true;
    return false;
}
#endif

} // namespace

std::optional<unsigned> RequestedX11Visual(int Argc, const char* const* Argv) {
    std::optional<unsigned> Visual;
    // Stops one short of the end, so an option has a value to read. The last option wins, even a
    // bad one: "-visual 0x21 -visual none" gives no visual.
    for (int I = 1; I + 1 < Argc; ++I) {
        const QByteArray Arg(Argv[I]);
        if (Arg != "-visual" && Arg != "--visual")
            continue;
        bool Number = false;
        const unsigned Value = QByteArray(Argv[++I]).toUInt(&Number, 0);
        Visual = Number && Value != UINT_MAX ? std::optional(Value) : std::nullopt;
    }
    return Visual;
}

bool X11VisualIsThere(const std::string& Program, std::optional<unsigned> Visual) {
    if (!Visual || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#if defined(ORVANE_HAVE_XCB)
    QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface();
    auto* Connection =
        static_cast<xcb_connection_t*>(Native->nativeResourceForIntegration("connection"));
    // The screen's number comes in the pointer's own bits, not in memory it points to.
    const auto ScreenNumber = static_cast<int>(
        reinterpret_cast<quintptr>(Native->nativeResourceForIntegration("x11screen")));
    if (!Connection || ScreenNumber < 0 || ScreenHasVisual(Connection, ScreenNumber, *Visual))
        return true;
    char Number[16];
    std::snprintf(Number, sizeof Number, "0x%x", *Visual);
    ShowFailure(Program + ": the X11 display's screen has no visual " + Number +
                " (-visual); choose one that xdpyinfo lists for it, or leave -visual out");
    return false;
#else
    static_cast<void>(Program);
    return true;
#endif
}
