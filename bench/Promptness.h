#pragma once

// How soon an element's pixels are on the X server after it was painted, as
// a watcher would see them: the benchmark and its plain client paint each
// element at a known time; a thread of their own, on a connection of its
// own, follows the window's damage reports (the DAMAGE extension, a report
// per drawing request into the window, stamped on arrival) and reads back,
// after each, a pixel of each element the report covers. An element is
// sampled by a pixel that it alone changes in the whole drawing (white
// before, its colour after): when the server shows that colour there, the
// element is on the screen, and never before. No Qt here: the plain client
// uses it as the program's benchmark does.

#include "Growth.h"
#include "Types.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using TPromptClock = std::chrono::steady_clock;

// An element's pixel that only this element changes, in the window's
// coordinates, and the colour it then has (0xRRGGBB).
struct TScreenSample {
    int Element = 0;
    int X = 0;
    int Y = 0;
    std::uint32_t Rgb = 0;
};

// Finds, over a drawing painted in an image of the window's paper, the
// pixels that exactly one element changes: a sample for each element that
// has one.
class TOnceChanged {
public:
    TOnceChanged(int Width, int Height)
        : FWidth(Width), FCount(std::size_t(Width) * Height, 0),
          FOwner(std::size_t(Width) * Height, -1), FColour(std::size_t(Width) * Height, 0) {}

    // Around the painting of each element, with its box on the image and
    // Pixel(X, Y) giving the image's colour (0xRRGGBB).
    template <class TPixel> void Before(const TRect& Box, TPixel Pixel) {
        FBefore.clear();
        for (int Y = Box.Top; Y < Box.Bottom; ++Y)
            for (int X = Box.Left; X < Box.Right; ++X)
                FBefore.push_back(Pixel(X, Y));
    }
    template <class TPixel> void After(int Element, const TRect& Box, TPixel Pixel) {
        std::size_t I = 0;
        for (int Y = Box.Top; Y < Box.Bottom; ++Y)
            for (int X = Box.Left; X < Box.Right; ++X, ++I) {
                const std::uint32_t Now = Pixel(X, Y);
                if (Now == FBefore[I])
                    continue;
                const std::size_t At = std::size_t(Y) * FWidth + X;
                FCount[At] = std::uint8_t(std::min(FCount[At] + 1, 2));
                FOwner[At] = Element;
                FColour[At] = Now;
            }
    }

    // A sample per element that changes a pixel no other element changes,
    // at the image's offset in the window; Skip(X, Y) leaves out pixels of
    // the image that the window does not show (controls over the paper).
    template <class TSkip>
    std::vector<TScreenSample> Samples(int Elements, int OffsetX, int OffsetY, TSkip Skip) const {
        std::vector<TScreenSample> Found;
        std::vector<bool> Taken(std::size_t(std::max(Elements, 0)), false);
        for (std::size_t At = 0; At < FCount.size(); ++At) {
            const int Owner = FOwner[At];
            const int X = static_cast<int>(At % FWidth), Y = static_cast<int>(At / FWidth);
            if (FCount[At] != 1 || Owner < 0 || Owner >= Elements || Taken[Owner] || Skip(X, Y))
                continue;
            Taken[Owner] = true;
            Found.push_back({Owner, X + OffsetX, Y + OffsetY, FColour[At]});
        }
        return Found;
    }

private:
    int FWidth;
    std::vector<std::uint8_t> FCount; // how many elements changed the pixel (saturates at 2)
    std::vector<int> FOwner;          // the last of them
    std::vector<std::uint32_t> FColour;
    std::vector<std::uint32_t> FBefore;
};

// The samples of a plain client's drawing of the first Elements elements
// of the tree on A-B, painted into Image as it paints (FloorPaint.h's
// TFloorImage), which is left with the drawing.
template <class TImage>
std::vector<TScreenSample> ImageSamples(TImage& Image, TPoint A, TPoint B, int Elements) {
    TOnceChanged Changes(Image.Width(), Image.Height());
    const auto Pixel = [&](int X, int Y) { return Image.Row(Y)[X]; };
    int Index = 0;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        if (Index >= Elements)
            return;
        const TRect Box = Image.Box(A, B, C, D, E);
        Changes.Before(Box, Pixel);
        Image.Paint(A, B, C, D, E);
        Changes.After(Index++, Box, Pixel);
    });
    return Changes.Samples(Elements, 0, 0, [](int, int) { return false; });
}

// Follows a window on a connection of its own and notes when the server
// first shows each sample: the arrival of the damage report after which
// its pixel reads back right. Where another report of that pixel came
// while the read-back was on its way, the pixel may have changed with that
// one: the read-back's own arrival counts then (the later of the two). So
// a time is at most a read-back's round trip late, and never early.
class TScreenWatcher {
public:
    TScreenWatcher(std::uint32_t Window, std::vector<TScreenSample> Samples)
        : FWindow(Window), FSamples(std::move(Samples)), FSeen(FSamples.size()) {}
    TScreenWatcher(const TScreenWatcher&) = delete;
    TScreenWatcher& operator=(const TScreenWatcher&) = delete;
    ~TScreenWatcher() { Stop(); }

    // Connects and asks for the window's reports; once it returns, every
    // drawing into the window is reported. False (with a message) where
    // the server cannot.
    bool Start() {
        FC = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(FC)) {
            std::fprintf(stderr, "watcher: no X server (DISPLAY)\n");
            return false;
        }
        const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(FC, &xcb_damage_id);
        if (!Damage || !Damage->present) {
            std::fprintf(stderr, "watcher: the X server has no DAMAGE extension\n");
            return false;
        }
        FDamageEvent = Damage->first_event + XCB_DAMAGE_NOTIFY;
        // The extension is usable only once its version is agreed.
        std::free(xcb_damage_query_version_reply(
            FC, xcb_damage_query_version(FC, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        const xcb_damage_damage_t Id = xcb_generate_id(FC);
        xcb_damage_create(FC, Id, FWindow, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // A round trip: the reports are on.
        std::free(xcb_get_input_focus_reply(FC, xcb_get_input_focus(FC), nullptr));
        FThread = std::thread([this] { Run(); });
        return true;
    }

    // Whether every sample has been seen.
    bool AllSeen() const { return FLeft.load() == 0; }

    // Stops watching; the time each sample was first seen, none for those
    // never seen.
    std::vector<std::optional<TPromptClock::time_point>> Stop() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        if (FC) {
            xcb_disconnect(FC);
            FC = nullptr;
        }
        return FSeen;
    }

    const std::vector<TScreenSample>& Samples() const { return FSamples; }

private:
    static bool Covers(const xcb_rectangle_t& Area, const TScreenSample& Sample) {
        return Sample.X >= Area.x && Sample.X < Area.x + Area.width && Sample.Y >= Area.y &&
               Sample.Y < Area.y + Area.height;
    }

    // Takes the reports in batches: those that have come, stamped on
    // arrival, then one read-back for all the samples they cover. Those
    // that come during the read-back are the next batch, stamped when it
    // is back (they came before).
    void Run() {
        pollfd Fd{xcb_get_file_descriptor(FC), POLLIN, 0};
        std::vector<xcb_generic_event_t*> Batch;
        TPromptClock::time_point Arrived;
        while (!FStop && !xcb_connection_has_error(FC)) {
            if (Batch.empty()) {
                poll(&Fd, 1, 5);
                Arrived = TPromptClock::now();
                while (xcb_generic_event_t* Event = xcb_poll_for_event(FC))
                    Batch.push_back(Event);
            }
            std::vector<xcb_generic_event_t*> Next;
            const TPromptClock::time_point Read = Handle(Batch, Arrived, Next);
            for (xcb_generic_event_t* Event : Batch)
                std::free(Event);
            Batch = std::move(Next);
            Arrived = Read;
        }
        for (xcb_generic_event_t* Event : Batch)
            std::free(Event);
    }

    // The area of a damage report; none for other events.
    std::optional<xcb_rectangle_t> Area(const xcb_generic_event_t* Event) const {
        if ((Event->response_type & 0x7F) != FDamageEvent)
            return std::nullopt;
        return reinterpret_cast<const xcb_damage_notify_event_t*>(Event)->area;
    }

    // Reads back the samples not yet seen that the batch's reports cover;
    // returns when the read-back was back, with what came meanwhile in Next.
    TPromptClock::time_point Handle(const std::vector<xcb_generic_event_t*>& Batch,
                                    TPromptClock::time_point Arrived,
                                    std::vector<xcb_generic_event_t*>& Next) {
        std::vector<std::size_t> Candidates;
        for (std::size_t I = 0; I < FSamples.size(); ++I) {
            if (FSeen[I])
                continue;
            for (const xcb_generic_event_t* Event : Batch)
                if (const auto Rect = Area(Event); Rect && Covers(*Rect, FSamples[I])) {
                    Candidates.push_back(I);
                    break;
                }
        }
        if (Candidates.empty())
            return TPromptClock::now();
        std::vector<xcb_get_image_cookie_t> Cookies;
        Cookies.reserve(Candidates.size());
        for (const std::size_t I : Candidates)
            Cookies.push_back(xcb_get_image(FC, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow,
                                            std::int16_t(FSamples[I].X),
                                            std::int16_t(FSamples[I].Y), 1, 1, ~0u));
        std::vector<std::size_t> Shown;
        for (std::size_t K = 0; K < Candidates.size(); ++K) {
            xcb_get_image_reply_t* Reply = xcb_get_image_reply(FC, Cookies[K], nullptr);
            if (!Reply)
                continue;
            const auto* Pixel = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(Reply));
            if (xcb_get_image_data_length(Reply) >= 4 &&
                (*Pixel & 0xFFFFFF) == FSamples[Candidates[K]].Rgb)
                Shown.push_back(Candidates[K]);
            std::free(Reply);
        }
        const TPromptClock::time_point Read = TPromptClock::now();
        while (xcb_generic_event_t* Event = xcb_poll_for_queued_event(FC))
            Next.push_back(Event);
        for (const std::size_t I : Shown) {
            bool Again = false;
            for (const xcb_generic_event_t* Event : Next)
                if (const auto Rect = Area(Event); Rect && Covers(*Rect, FSamples[I]))
                    Again = true;
            FSeen[I] = Again ? Read : Arrived;
            --FLeft;
        }
        return Read;
    }

    std::uint32_t FWindow;
    std::vector<TScreenSample> FSamples;
    std::vector<std::optional<TPromptClock::time_point>> FSeen;
    std::atomic<std::size_t> FLeft{FSamples.size()};
    std::atomic<bool> FStop{false};
    xcb_connection_t* FC = nullptr;
    std::uint8_t FDamageEvent = 0;
    std::thread FThread;
};

// Where a window shows the picture whose samples these are, when it is not
// the window's own (a compositor's output, which places the client's window
// itself): the offset at which every sample's pixel has its colour, read
// from Window's pixels on the X server with the picture drawn whole; none
// where no offset fits. The samples keep their place in the picture.
inline std::optional<std::pair<int, int>> FindOffset(std::uint32_t Window,
                                                     const std::vector<TScreenSample>& Samples) {
    std::optional<std::pair<int, int>> Found;
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    xcb_get_geometry_reply_t* Geometry =
        xcb_connection_has_error(C)
            ? nullptr
            : xcb_get_geometry_reply(C, xcb_get_geometry(C, Window), nullptr);
    xcb_get_image_reply_t* Image =
        Geometry ? xcb_get_image_reply(C,
                                       xcb_get_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, 0, 0,
                                                     Geometry->width, Geometry->height, ~0u),
                                       nullptr)
                 : nullptr;
    if (Image && !Samples.empty() &&
        xcb_get_image_data_length(Image) >= int(Geometry->width) * Geometry->height * 4) {
        const auto* Pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(Image));
        const int W = Geometry->width, H = Geometry->height;
        for (int Y = -Samples.front().Y; !Found && Y < H; ++Y)
            for (int X = -Samples.front().X; !Found && X < W; ++X) {
                bool Fits = true;
                for (std::size_t I = 0; Fits && I < Samples.size(); ++I) {
                    const int SX = Samples[I].X + X, SY = Samples[I].Y + Y;
                    Fits = SX >= 0 && SY >= 0 && SX < W && SY < H &&
                           (Pixels[std::size_t(SY) * W + SX] & 0xFFFFFF) == Samples[I].Rgb;
                }
                if (Fits)
                    Found = std::pair{X, Y};
            }
    }
    std::free(Image);
    std::free(Geometry);
    xcb_disconnect(C);
    return Found;
}

// The samples moved by an offset.
inline std::vector<TScreenSample> Moved(std::vector<TScreenSample> Samples,
                                        std::pair<int, int> By) {
    for (TScreenSample& Sample : Samples) {
        Sample.X += By.first;
        Sample.Y += By.second;
    }
    return Samples;
}

// The times from painting to the screen, in microseconds, of the samples
// seen; Painted holds each element's painting time. Counts those never seen.
inline std::vector<double>
PromptnessUs(const TScreenWatcher& Watcher,
             const std::vector<std::optional<TPromptClock::time_point>>& Seen,
             const std::vector<TPromptClock::time_point>& Painted, int& Missed) {
    std::vector<double> Us;
    for (std::size_t I = 0; I < Seen.size(); ++I) {
        // One name for the sample's time: what is checked is what is read.
        const std::optional<TPromptClock::time_point>& When = Seen[I];
        const int Element = Watcher.Samples()[I].Element;
        if (!When || Element >= static_cast<int>(Painted.size())) {
            ++Missed;
            continue;
        }
        Us.push_back(std::chrono::duration<double, std::micro>(*When - Painted[Element]).count());
    }
    return Us;
}

// A floor client's round for the benchmark that runs it: a line "prompt
// MISSED US..." with the count of samples never seen and the time of each
// one seen, in microseconds.
inline void PrintPromptness(const TScreenWatcher& Watcher,
                            const std::vector<std::optional<TPromptClock::time_point>>& Seen,
                            const std::vector<TPromptClock::time_point>& Painted) {
    int Missed = 0;
    const std::vector<double> Us = PromptnessUs(Watcher, Seen, Painted, Missed);
    std::printf("prompt %d", Missed);
    for (const double U : Us)
        std::printf(" %.1f", U);
    std::printf("\n");
    std::fflush(stdout);
}

// The value below which Share of the times lie (0.5: the median).
inline double Quantile(std::vector<double> Values, double Share) {
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const std::size_t At =
        std::min(Values.size() - 1,
                 static_cast<std::size_t>(std::lround(Share * double(Values.size() - 1))));
    return Values[At];
}
