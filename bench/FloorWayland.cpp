// The true floor of the drawing on a Wayland compositor: a plain wl_shm
// client without Qt that grows the same tree over the same base and, for
// every element, paints its two polygons into an image in memory, takes the
// pending events and yields, as the program does at pause 0; whenever a
// buffer is free and no frame is pending, it brings that buffer up to date
// (copying only the boxes it lacks) and commits the boxes changed since the
// last commit. Prints, for each round, nanoseconds per element for the loop
// and until the compositor has the last commit:
//   loop NS screen NS
// Given a pause, a number of elements and the X window of the compositor's
// output (a compositor inside an X server), it measures promptness instead:
// the first ELEMENTS elements, each painted, then the pause waited as the
// program waits, then the events and a commit as above. Prints, for each
// round, the elements not seen and the microseconds from each element's
// painting to the output showing it (Promptness.h):
//   prompt MISSED US US ...
// With --pace, the pace instead: the whole tree at pauses of 1 and 10 ms,
// each element painted, the pause waited as the program waits, then the
// events and a commit as above. Prints for each pause "pace_PAUSE RATIO"
// (the time per element divided by the pause) and "element_PAUSE MS":
//   bench_floor_wayland AX AY BX BY [ROUNDS [PAUSE ELEMENTS XID]]
//   bench_floor_wayland --pace AX AY BX BY
//       (on a compositor: WAYLAND_DISPLAY; for promptness in an X server: DISPLAY)

#include "FloorPaint.h"
#include "Growth.h"
#include "Promptness.h"
#include "SysUtils.h"

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// One picture in memory is the master copy, and the shared buffers are brought into line with it
// piecemeal. Each painted box goes through Changed into Uncommitted and into every buffer's Lacks;
// CommitIfReady later empties Uncommitted and the Lacks of the one buffer it sends. The listeners
// clear Busy and FramePending while events are dispatched, so a loop that waits for a commit must
// keep dispatching. In main the globals are bound first, then the buffers made and the surface
// configured, and after that come the timed rounds.
constexpr int Width = 800;
constexpr int Height = 600;
constexpr int Stride = Width * 4;
constexpr int Buffers = 3;

// Rectangles gathered without allocating; past the last place merged into
// their bounding box, as the program gathers its changes.
struct TBoxes {
    std::array<TRect, 16> Boxes{};
    std::size_t Count = 0;
    void Add(const TRect& R) {
        // The 17th box finds 16 stored: they shrink to one in place 0, the new one goes to place 1
        // and Count becomes 2. The merged box may cover unchanged pixels, which costs copying but
        // not correctness.
        if (Count == Boxes.size()) {
            for (std::size_t I = 1; I < Count; ++I)
                Boxes[0] = {std::min(Boxes[0].Left, Boxes[I].Left),
                            std::min(Boxes[0].Top, Boxes[I].Top),
                            std::max(Boxes[0].Right, Boxes[I].Right),
                            std::max(Boxes[0].Bottom, Boxes[I].Bottom)};
            Count = 1;
        }
        Boxes[Count++] = R;
    }
};

struct TBuffer {
    wl_buffer* Buffer = nullptr;
    std::uint32_t* Pixels = nullptr;
    // Set when the buffer is committed and cleared by its release event. In between the compositor
    // may be reading Pixels, so nothing may be written there.
    bool Busy = false;
    TBoxes Lacks; // what changed in the image since this buffer had it
};

struct TClient {
    wl_display* Display = nullptr;
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* WmBase = nullptr;
    wl_surface* Surface = nullptr;
    bool Configured = false;
    bool FramePending = false;
    std::array<TBuffer, Buffers> Buffer;
    // Kept apart from Lacks because the two empty at different times: a box sent with buffer 0
    // leaves Uncommitted at once, but stays in the Lacks of buffers 1 and 2 until each is brought
    // up to date.
    TBoxes Uncommitted;
    TFloorImage Image{Width, Height};

    // Commits what changed, when a buffer is free and no frame is pending.
    void CommitIfReady() {
        if (FramePending || Uncommitted.Count == 0)
            return;
        TBuffer* Free = nullptr;
        for (TBuffer& B : Buffer)
            if (!B.Busy) {
                Free = &B;
                break;
            }
        if (!Free)
            return;
        for (std::size_t I = 0; I < Free->Lacks.Count; ++I) {
            const TRect& R = Free->Lacks.Boxes[I];
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                std::memcpy(Free->Pixels + std::size_t(Y) * Width + R.Left, Image.Row(Y) + R.Left,
                            std::size_t(R.Right - R.Left) * 4);
        }
        Free->Lacks.Count = 0;
        wl_surface_attach(Surface, Free->Buffer, 0, 0);
        for (std::size_t I = 0; I < Uncommitted.Count; ++I) {
            const TRect& R = Uncommitted.Boxes[I];
            wl_surface_damage_buffer(Surface, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        }
        Uncommitted.Count = 0;
        wl_callback_add_listener(wl_surface_frame(Surface), &FrameListener, this);
        FramePending = true;
        Free->Busy = true;
        wl_surface_commit(Surface);
        wl_display_flush(Display); // on its way now, not after the next pause
    }

    void Changed(const TRect& Box) {
        Uncommitted.Add(Box);
        // Busy buffers are told too. They cannot be written now, but must know what they missed
        // once they are released.
        for (TBuffer& B : Buffer)
            B.Lacks.Add(Box);
    }

    // The pending events, without waiting.
    void TakeEvents() {
        // Reading may be prepared only while the queue is empty, so events already queued are
        // dispatched until it succeeds. Each successful prepare must then be ended by a read or a
        // cancel.
        while (wl_display_prepare_read(Display) != 0)
            wl_display_dispatch_pending(Display);
        // Also sends the commit made after the previous element, which until then may only be
        // queued in the client.
        wl_display_flush(Display);
        pollfd Fd{wl_display_get_fd(Display), POLLIN, 0};
        if (poll(&Fd, 1, 0) > 0)
            wl_display_read_events(Display);
        else
            wl_display_cancel_read(Display);
        // Reading only queues the events; the listeners run here, so Busy and FramePending are
        // current for the CommitIfReady that follows.
        wl_display_dispatch_pending(Display);
    }

    static const wl_callback_listener FrameListener;
};

// A frame callback fires once, so it is destroyed here and the next commit requests a new one.
const wl_callback_listener TClient::FrameListener = {
    [](void* Data, wl_callback* Callback, std::uint32_t) {
        wl_callback_destroy(Callback);
        static_cast<TClient*>(Data)->FramePending = false;
    }};

const wl_buffer_listener BufferListener = {
    [](void* Data, wl_buffer*) { static_cast<TBuffer*>(Data)->Busy = false; }};

const xdg_wm_base_listener WmBaseListener = {
    [](void*, xdg_wm_base* Base, std::uint32_t Serial) { xdg_wm_base_pong(Base, Serial); }};

const xdg_surface_listener SurfaceListener = {
    [](void* Data, xdg_surface* Surface, std::uint32_t Serial) {
        xdg_surface_ack_configure(Surface, Serial);
        static_cast<TClient*>(Data)->Configured = true;
    }};

// Sizes and close requests are ignored: the picture stays 800 x 600. The conditional entries match
// the members that newer protocol headers add to the listener.
const xdg_toplevel_listener ToplevelListener = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void*, xdg_toplevel*) {},
#ifdef XDG_TOPLEVEL_CONFIGURE_BOUNDS_SINCE_VERSION
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
#endif
#ifdef XDG_TOPLEVEL_WM_CAPABILITIES_SINCE_VERSION
    [](void*, xdg_toplevel*, wl_array*) {},
#endif
};

// Globals of other interfaces are passed over. One that is not announced leaves its pointer null,
// which main tests after the first roundtrip.
const wl_registry_listener RegistryListener = {
    [](void* Data, wl_registry* Registry, std::uint32_t Name, const char* Interface,
       std::uint32_t) {
        auto* Client = static_cast<TClient*>(Data);
        if (std::strcmp(Interface, wl_compositor_interface.name) == 0)
            Client->Compositor = static_cast<wl_compositor*>(
                wl_registry_bind(Registry, Name, &wl_compositor_interface, 4));
        else if (std::strcmp(Interface, wl_shm_interface.name) == 0)
            Client->Shm =
                static_cast<wl_shm*>(wl_registry_bind(Registry, Name, &wl_shm_interface, 1));
        else if (std::strcmp(Interface, xdg_wm_base_interface.name) == 0)
            Client->WmBase = static_cast<xdg_wm_base*>(
                wl_registry_bind(Registry, Name, &xdg_wm_base_interface, 1));
    },
    [](void*, wl_registry*, std::uint32_t) {}};

// The rounds of promptness: the first Elements elements of the tree at
// Pause milliseconds, watched on the compositor's output Output.
template <class TShowWhole>
int Promptness(TClient& Client, TPoint A, TPoint B, int Rounds, int Pause, int Elements,
               std::uint32_t Output, TShowWhole ShowWhole) {
    // The drawing shown whole first: its place on the output.
    const std::vector<TScreenSample> Drawn = ImageSamples(Client.Image, A, B, Elements);
    ShowWhole();
    for (int I = 0; I < 30; ++I) { // the compositor's next frames
        Client.TakeEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::optional<std::pair<int, int>> At = FindOffset(Output, Drawn);
    if (!At) {
        std::fprintf(stderr, "bench_floor_wayland: the window is not on the compositor's output\n");
        return 1;
    }
    const std::vector<TScreenSample> Samples = Moved(Drawn, *At);

    for (int Round = 0; Round < Rounds; ++Round) {
        Client.Image.Clear();
        ShowWhole();
        TScreenWatcher Watcher(Output, Samples);
        if (!Watcher.Start())
            return 1;
        std::vector<TPromptClock::time_point> Painted(static_cast<std::size_t>(Elements));
        int Index = 0;
        GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            if (Index >= Elements)
                return;
            Painted[static_cast<std::size_t>(Index++)] = TPromptClock::now();
            const TRect Box = Client.Image.Paint(A, B, C, D, E);
            if (Box.Right > Box.Left)
                Client.Changed(Box);
            Sleep(Pause); // the program's own wait; at 0 a yield
            Client.TakeEvents();
            Client.CommitIfReady();
        });
        const auto Until = TPromptClock::now() + std::chrono::seconds(2);
        while (!Watcher.AllSeen() && TPromptClock::now() < Until) {
            Client.CommitIfReady();
            wl_display_flush(Client.Display);
            pollfd Fd{wl_display_get_fd(Client.Display), POLLIN, 0};
            poll(&Fd, 1, 1);
            Client.TakeEvents();
        }
        const auto Seen = Watcher.Stop();
        PrintPromptness(Watcher, Seen, Painted);
    }
    return 0;
}

// The pace: the whole tree at Pause milliseconds, each element committed
// after its pause when the compositor is ready for it.
template <class TShowWhole>
void Pace(TClient& Client, TPoint A, TPoint B, int Pause, TShowWhole ShowWhole) {
    Client.Image.Clear();
    ShowWhole();
    long Elements = 0;
    const auto Start = std::chrono::steady_clock::now();
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const TRect Box = Client.Image.Paint(A, B, C, D, E);
        if (Box.Right > Box.Left)
            Client.Changed(Box);
        Sleep(Pause);
        Client.TakeEvents();
        Client.CommitIfReady();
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
                     "usage: %s AX AY BX BY [ROUNDS [PAUSE ELEMENTS XID]]\n"
                     "       %s --pace AX AY BX BY\n",
                     Name, Name);
        return 2;
    }
    const TPoint A{std::atoi(argv[1]), std::atoi(argv[2])};
    const TPoint B{std::atoi(argv[3]), std::atoi(argv[4])};
    const int Rounds = argc > 5 ? std::atoi(argv[5]) : 1;

    static TClient Client;
    Client.Display = wl_display_connect(nullptr);
    if (!Client.Display) {
        std::fprintf(stderr, "%s: no Wayland compositor (WAYLAND_DISPLAY)\n", Name);
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(Client.Display), &RegistryListener, &Client);
    wl_display_roundtrip(Client.Display);
    if (!Client.Compositor || !Client.Shm || !Client.WmBase) {
        std::fprintf(stderr, "%s: the compositor lacks wl_shm or xdg_wm_base\n", Name);
        return 1;
    }
    xdg_wm_base_add_listener(Client.WmBase, &WmBaseListener, nullptr);

    const std::size_t Size = std::size_t(Stride) * Height;
    const int Fd = memfd_create("floor", MFD_CLOEXEC);
    if (Fd < 0 || ftruncate(Fd, static_cast<off_t>(Size * Buffers)) != 0)
        return 1;
    auto* Memory = static_cast<std::uint8_t*>(
        mmap(nullptr, Size * Buffers, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0));
    wl_shm_pool* Pool =
        wl_shm_create_pool(Client.Shm, Fd, static_cast<std::int32_t>(Size * Buffers));
    for (int I = 0; I < Buffers; ++I) {
        TBuffer& B = Client.Buffer[I];
        B.Pixels = reinterpret_cast<std::uint32_t*>(Memory + Size * I);
        std::fill(B.Pixels, B.Pixels + std::size_t(Width) * Height, TFloorImage::White);
        B.Buffer = wl_shm_pool_create_buffer(Pool, static_cast<std::int32_t>(Size * I), Width,
                                             Height, Stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(B.Buffer, &BufferListener, &B);
    }

    Client.Surface = wl_compositor_create_surface(Client.Compositor);
    xdg_surface* XdgSurface = xdg_wm_base_get_xdg_surface(Client.WmBase, Client.Surface);
    xdg_surface_add_listener(XdgSurface, &SurfaceListener, &Client);
    xdg_toplevel* Toplevel = xdg_surface_get_toplevel(XdgSurface);
    xdg_toplevel_add_listener(Toplevel, &ToplevelListener, nullptr);
    xdg_toplevel_set_title(Toplevel, "floor");
    wl_surface_commit(Client.Surface);
    while (!Client.Configured && wl_display_dispatch(Client.Display) >= 0) {
    }

    // The image shown whole, and every buffer brought up to it.
    const auto ShowWhole = [&] {
        Client.Changed({0, 0, Width, Height});
        while (Client.Uncommitted.Count > 0 || Client.FramePending ||
               std::any_of(Client.Buffer.begin(), Client.Buffer.end(),
                           [](const TBuffer& B) { return B.Lacks.Count > 0; })) {
            Client.CommitIfReady();
            for (TBuffer& B : Client.Buffer)
                if (!B.Busy && B.Lacks.Count > 0) {
                    for (int Y = 0; Y < Height; ++Y)
                        std::memcpy(B.Pixels + std::size_t(Y) * Width, Client.Image.Row(Y), Stride);
                    B.Lacks.Count = 0;
                }
            wl_display_flush(Client.Display);
            if (Client.Uncommitted.Count > 0 || Client.FramePending ||
                std::any_of(Client.Buffer.begin(), Client.Buffer.end(),
                            [](const TBuffer& B) { return B.Lacks.Count > 0; }))
                wl_display_dispatch(Client.Display);
        }
        wl_display_roundtrip(Client.Display);
    };
    if (PaceOnly) {
        for (const int Pause : {1, 10})
            Pace(Client, A, B, Pause, ShowWhole);
        wl_display_disconnect(Client.Display);
        return 0;
    }
    if (argc > 8)
        return Promptness(Client, A, B, Rounds, std::atoi(argv[6]), std::atoi(argv[7]),
                          static_cast<std::uint32_t>(std::strtoul(argv[8], nullptr, 0)), ShowWhole);

    long Elements = 0;
    GrowTree(A, B, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Elements; });
    using Clock = std::chrono::steady_clock;
    for (int Round = 0; Round < Rounds; ++Round) {
        // A white paper on the screen, and every buffer white, to begin with.
        Client.Image.Clear();
        ShowWhole();

        const auto Start = Clock::now();
        GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            const TRect Box = Client.Image.Paint(A, B, C, D, E);
            if (Box.Right > Box.Left)
                Client.Changed(Box);
            Client.TakeEvents();
            Client.CommitIfReady();
            sched_yield();
        });
        const auto Looped = Clock::now();
        while (Client.Uncommitted.Count > 0) {
            Client.CommitIfReady();
            wl_display_flush(Client.Display);
            if (Client.Uncommitted.Count > 0)
                wl_display_dispatch(Client.Display);
        }
        wl_display_roundtrip(Client.Display);
        const auto Shown = Clock::now();
        PrintRound(Elements, Start, Looped, Shown);
    }
    wl_display_disconnect(Client.Display);
    return 0;
}
