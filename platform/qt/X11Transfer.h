#pragma once

// How Qt hands a window's pixels to an X server: through the connection
// rather than in shared memory, unless the user has chosen.
//
// Needed for Qt 6's X11 platform (xcb; seen with 6.4, Xvfb and Xorg). In
// shared memory, before Qt paints over pixels it handed over it waits for
// the server to have taken them: a round trip for nearly every element of a
// tree, which doubles its cost. Sent through the connection, each element's
// few pixels cost less, and an expose is answered from the server's own
// copy. Qt's only switch is the variable QT_XCB_NO_MITSHM, which its X11
// platform reads once, as it connects, and takes set to anything, 0 too,
// for no shared memory. Whatever platform Qt will start (only X11's reads
// the variable, and Qt chooses after trying), the variable is set for the
// start where the user has not chosen, 0 taken for the choice of shared
// memory and cleared; afterwards the environment is as the user had it, so
// that no process started on the program's behalf (libdbus's autolaunch and
// the bus it starts, say) inherits the choice. What would let it go: a
// backing store that does not wait for the server before each small paint.

#include "StartVariable.h"

class TX11Transfer : public TStartVariable {
public:
    // Chooses for Qt's start; the destructor puts the environment back.
    TX11Transfer() : TStartVariable("QT_XCB_NO_MITSHM") {}
};
