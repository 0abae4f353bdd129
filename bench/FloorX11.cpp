// The true floor of the drawing on an X server: a plain xcb client without
// Qt that grows the same tree over the same base and, for every element,
// paints its two polygons into an image in memory, puts just the element's
// box into its window, flushes, takes the pending events and yields, as the
// program does at pause 0. Prints, for each round, nanoseconds per element
// for the loop and until the server shows the last pixels that changed:
//   loop NS screen NS
// Given a pause and a number of elements, it measures promptness instead: the
// first ELEMENTS elements, each painted, then the pause waited as the
// program waits, then the boxes gathered so far put into the window if the
// server has answered the last put (a round trip after it), else kept for
// later. Prints, for each round, the elements not seen and the
// microseconds from each element's painting to the server showing it
// (Promptness.h):
//   prompt MISSED US US ...
// With --pace, the pace instead: the whole tree at pauses of 1 and 10 ms,
// each element painted, the pause waited as the program waits, then its box
// put into the window, flushed, and the events taken. Prints for each pause
// "pace_PAUSE RATIO" (the time per element divided by the pause) and
// "element_PAUSE MS":
//   bench_floor_x11 AX AY BX BY [ROUNDS [X Y [PAUSE ELEMENTS]]]   (DISPLAY)
//   bench_floor_x11 --pace AX AY BX BY

#include "FloorPaint.h"
#include "Growth.h"
#include "Promptness.h"
#include "SysUtils.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

struct TClient {
    xcb_connection_t* C = nullptr;
    xcb_window_t Window = 0;
    xcb_gcontext_t Gc = 0;
    std::size_t MaxRequestBytes = 0;
    std::vector<std::uint32_t> Scratch;

    // Puts the box of Image into the window, in as few requests as the
    // server takes.
    void Put(const TFloorImage& Image, const TRect& Box) {
        const int W = Box.Right - Box.Left;
        const int RowsPerRequest =
            std::max<int>(1, static_cast<int>((MaxRequestBytes - 64) / (std::size_t(W) * 4)));
        for (int Top = Box.Top; Top < Box.Bottom; Top += RowsPerRequest) {
            const int H = std::min(RowsPerRequest, Box.Bottom - Top);
            Scratch.resize(std::size_t(W) * H);
            for (int Y = 0; Y < H; ++Y)
                std::memcpy(&Scratch[std::size_t(Y) * W], Image.Row(Top + Y) + Box.Left,
                            std::size_t(W) * 4);
            xcb_put_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Gc, W, H, std::int16_t(Box.Left),
                          std::int16_t(Top), 0, 24, static_cast<std::uint32_t>(Scratch.size() * 4),
                          reinterpret_cast<const std::uint8_t*>(Scratch.data()));
        }
    }

    // Whether the server shows Box of Image in the window.
    bool Shows(const TFloorImage& Image, const TRect& Box) {
        const int W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
        xcb_get_image_reply_t* Reply = xcb_get_image_reply(
            C,
            xcb_get_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, std::int16_t(Box.Left),
                          std::int16_t(Box.Top), W, H, ~0u),
            nullptr);
        if (!Reply)
            return false;
        const auto* Data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(Reply));
        bool Same = xcb_get_image_data_length(Reply) >= W * H * 4;
        for (int Y = 0; Same && Y < H; ++Y)
            for (int X = 0; Same && X < W; ++X)
                Same = (Data[Y * W + X] & 0xFFFFFF) == Image.Row(Box.Top + Y)[Box.Left + X];
        std::free(Reply);
        return Same;
    }

    void TakeEvents() {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(C))
            std::free(Event);
    }
};

// The box of the last element whose painting changes a pixel: once the
// server shows it as the final picture has it, it shows the whole tree.
TRect LastChangingBox(TPoint A, TPoint B) {
    TFloorImage Image(Width, Height);
    TRect Last{};
    std::vector<std::uint32_t> Before;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const TRect Box = Image.Box(A, B, C, D, E);
        const int W = Box.Right - Box.Left;
        Before.clear();
        for (int Y = Box.Top; Y < Box.Bottom; ++Y)
            Before.insert(Before.end(), Image.Row(Y) + Box.Left, Image.Row(Y) + Box.Right);
        Image.Paint(A, B, C, D, E);
        for (int Y = Box.Top; Y < Box.Bottom; ++Y)
            if (std::memcmp(&Before[std::size_t(Y - Box.Top) * W], Image.Row(Y) + Box.Left,
                            std::size_t(W) * 4) != 0) {
                Last = Box;
                return;
            }
    });
    return Last;
}

// The rounds of promptness: the first Elements elements of the tree at
// Pause milliseconds.
int Promptness(TClient& Client, TPoint A, TPoint B, int Rounds, int Pause, int Elements) {
    TFloorImage Image(Width, Height);
    const std::vector<TScreenSample> Samples = ImageSamples(Image, A, B, Elements);

    for (int Round = 0; Round < Rounds; ++Round) {
        Image.Clear();
        Client.Put(Image, {0, 0, Width, Height});
        std::free(xcb_get_input_focus_reply(Client.C, xcb_get_input_focus(Client.C), nullptr));
        TScreenWatcher Watcher(Client.Window, Samples);
        if (!Watcher.Start())
            return 1;
        std::vector<TPromptClock::time_point> Painted(static_cast<std::size_t>(Elements));
        std::vector<TRect> Gathered;
        std::optional<xcb_get_input_focus_cookie_t> Outstanding;
        // Puts what was gathered, unless the last put's round trip is not
        // back; Wait: until it is.
        const auto Send = [&](bool Wait) {
            if (Outstanding) {
                Client.TakeEvents();
                void* Reply = nullptr;
                if (Wait)
                    Reply = xcb_get_input_focus_reply(Client.C, *Outstanding, nullptr);
                else if (xcb_poll_for_reply(Client.C, Outstanding->sequence, &Reply, nullptr) == 0)
                    return;
                std::free(Reply);
                Outstanding.reset();
            }
            if (Gathered.empty())
                return;
            for (const TRect& Box : Gathered)
                Client.Put(Image, Box);
            Gathered.clear();
            Outstanding = xcb_get_input_focus(Client.C);
            xcb_flush(Client.C);
        };
        int Index = 0;
        GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            if (Index >= Elements)
                return;
            Painted[std::size_t(Index++)] = TPromptClock::now();
            const TRect Box = Image.Paint(A, B, C, D, E);
            if (Box.Right > Box.Left)
                Gathered.push_back(Box);
            Sleep(Pause); // the program's own wait; at 0 a yield
            Send(false);
            Client.TakeEvents();
        });
        while (!Gathered.empty())
            Send(true);
        const auto Until = TPromptClock::now() + std::chrono::seconds(2);
        while (!Watcher.AllSeen() && TPromptClock::now() < Until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto Seen = Watcher.Stop();
        Send(true);
        PrintPromptness(Watcher, Seen, Painted);
    }
    return 0;
}

// The pace: the whole tree at Pause milliseconds, each element shown at
// once after its pause.
void Pace(TClient& Client, TPoint A, TPoint B, int Pause) {
    TFloorImage Image(Width, Height);
    Client.Put(Image, {0, 0, Width, Height});
    std::free(xcb_get_input_focus_reply(Client.C, xcb_get_input_focus(Client.C), nullptr));
    long Elements = 0;
    const auto Start = std::chrono::steady_clock::now();
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const TRect Box = Image.Paint(A, B, C, D, E);
        Sleep(Pause);
        if (Box.Right > Box.Left)
            Client.Put(Image, Box);
        xcb_flush(Client.C);
        Client.TakeEvents();
        ++Elements;
    });
    PrintPace(Pause, Elements, std::chrono::steady_clock::now() - Start);
}

} // namespace

int main(int argc, char* argv[]) {
    const char* Name = argv[0];
    const bool PaceOnly = argc > 1 && std::strcmp(argv[1], "--pace") == 0;
    if (PaceOnly) {
        --argc;
        ++argv;
    }
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s AX AY BX BY [ROUNDS [X Y [PAUSE ELEMENTS]]]\n"
                     "       %s --pace AX AY BX BY\n",
                     Name, Name);
        return 2;
    }
    const TPoint A{std::atoi(argv[1]), std::atoi(argv[2])};
    const TPoint B{std::atoi(argv[3]), std::atoi(argv[4])};
    const int Rounds = argc > 5 ? std::atoi(argv[5]) : 1;
    const int WindowX = argc > 7 ? std::atoi(argv[6]) : 0;
    const int WindowY = argc > 7 ? std::atoi(argv[7]) : 0;

    TClient Client;
    Client.C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Client.C)) {
        std::fprintf(stderr, "%s: no X server (DISPLAY)\n", Name);
        return 1;
    }
    xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Client.C)).data;
    if (Screen->root_depth != 24) {
        std::fprintf(stderr, "%s: wants a screen of depth 24\n", Name);
        return 1;
    }
    Client.MaxRequestBytes = std::size_t(xcb_get_maximum_request_length(Client.C)) * 4;
    Client.Window = xcb_generate_id(Client.C);
    const std::uint32_t Values[] = {Screen->white_pixel, 1,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(Client.C, 24, Client.Window, Screen->root, std::int16_t(WindowX),
                      std::int16_t(WindowY), Width, Height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      Screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, Values);
    Client.Gc = xcb_generate_id(Client.C);
    xcb_create_gc(Client.C, Client.Gc, Client.Window, 0, nullptr);
    xcb_map_window(Client.C, Client.Window);
    xcb_flush(Client.C);
    while (xcb_generic_event_t* Event = xcb_wait_for_event(Client.C)) {
        const bool Exposed = (Event->response_type & 0x7F) == XCB_EXPOSE;
        std::free(Event);
        if (Exposed)
            break;
    }

    if (PaceOnly) {
        for (const int Pause : {1, 10})
            Pace(Client, A, B, Pause);
        xcb_disconnect(Client.C);
        return 0;
    }
    if (argc > 9) {
        const int Status = Promptness(Client, A, B, Rounds, std::atoi(argv[8]), std::atoi(argv[9]));
        xcb_disconnect(Client.C);
        return Status;
    }

    const TRect Last = LastChangingBox(A, B);
    long Elements = 0;
    GrowTree(A, B, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Elements; });
    TFloorImage Image(Width, Height);
    using Clock = std::chrono::steady_clock;
    for (int Round = 0; Round < Rounds; ++Round) {
        Image.Clear();
        Client.Put(Image, {0, 0, Width, Height});
        std::free(xcb_get_input_focus_reply(Client.C, xcb_get_input_focus(Client.C), nullptr));
        const auto Start = Clock::now();
        GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            const TRect Box = Image.Paint(A, B, C, D, E);
            if (Box.Right > Box.Left)
                Client.Put(Image, Box);
            xcb_flush(Client.C);
            Client.TakeEvents();
            sched_yield();
        });
        const auto Looped = Clock::now();
        while (Last.Right > Last.Left && !Client.Shows(Image, Last))
            Client.TakeEvents();
        const auto Shown = Clock::now();
        PrintRound(Elements, Start, Looped, Shown);
    }
    xcb_disconnect(Client.C);
    return 0;
}
