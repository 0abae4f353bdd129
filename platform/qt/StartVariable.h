#pragma once

// A variable of the environment that Qt reads once, as it starts, set to 1
// for the start where the user has not set it, and 0 taken for the user's
// choice of the other way and cleared for the start (Qt takes a variable set
// to anything, 0 too, as set); afterwards the environment is as the user had
// it, so that no process started on the program's behalf (libdbus's
// autolaunch and the bus it starts, say) inherits the choice. For the mends
// that answer Qt with one of its start switches.

#include <QByteArray>

class TStartVariable {
public:
    explicit TStartVariable(const char* Name);
    ~TStartVariable();
    TStartVariable(const TStartVariable&) = delete;
    TStartVariable& operator=(const TStartVariable&) = delete;

private:
    const char* FName;
    bool FUserSet;
    QByteArray FUserValue;
};
