#pragma once

// Holds Qt's messages while it starts, and turns a start that fails into one
// line of the program's own.
//
// Needed with Qt 6 (seen with 6.4) on every platform: where no platform
// plugin can start (no display, a display that refuses the connection, a
// platform that is not there), Qt ends the process with qFatal, an abort and
// a core, after its plugin loader's messages and an advice to reinstall the
// program, which is wrong here. Held until the start has worked or failed,
// its messages are passed on as they came when it works; when it fails, the
// program says what it tried, in one line, then passes on the reasons the
// platforms gave (such as "could not connect to display :1"), without the
// plugin loader's messages, and ends with status 1. What it tried is what Qt
// says it tried: the start asks Qt's plugin loader for its messages (its
// category qt.qpa.plugin, debug and info included), and passes on of them
// only what the user's logging rules asked for. What would let it go: a way
// to learn of a failed start from Qt other than its fatal message.

#include <string>

class TStartupMessages {
public:
    // From here on Qt's messages are held; Program names the program in
    // the line said when the start fails.
    explicit TStartupMessages(std::string Program);
    // Passes on what was held, and lets Qt's messages go as before.
    ~TStartupMessages();
    TStartupMessages(const TStartupMessages&) = delete;
    TStartupMessages& operator=(const TStartupMessages&) = delete;
};
