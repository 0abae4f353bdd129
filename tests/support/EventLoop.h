#pragma once

#include <QCoreApplication>
#include <QTimer>

// Runs the application's event loop until something ends it and returns its
// exit code; after Milliseconds a guard ends it with 1, so that a test fails
// instead of hanging.
inline int ExecGuarded(int Milliseconds = 10000) {
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    Guard.start(Milliseconds);
    return QCoreApplication::exec();
}
