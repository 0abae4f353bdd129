#!/usr/bin/env python3
"""An X display whose server stops taking requests: a proxy in front of the
server that DISPLAY names, on a display number of its own, printed on the
standard output once it listens. It passes the bytes of its one client both
ways until it gets SIGUSR1; from then on it shuts its end for reading, so
that the client's next request fails to be written (EPIPE, and SIGPIPE
unless the client catches it), while the server's events still come.
Ends on SIGTERM: until then it holds its connection to the server, and with
it the client's windows there, also once the client has gone: it goes at
the first request it writes, which may come between two clicks on its
window (the first click's own), and the second must still find the window.
  deaf_display.py"""

import os
import signal
import socket
import sys
import threading

server_path = "/tmp/.X11-unix/X" + os.environ["DISPLAY"].split(":")[1].split(".")[0]


def listen():
    for number in range(700, 800):
        path = f"/tmp/.X11-unix/X{number}"
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind(path)
        except OSError:
            listener.close()
            continue
        listener.listen(1)
        return number, path, listener
    sys.exit("deaf_display.py: no free display number")


def pass_on(source, target):
    try:
        while data := source.recv(65536):
            target.sendall(data)
    except OSError:
        pass


signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
number, path, listener = listen()
try:
    print(number, flush=True)
    client, _ = listener.accept()
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.connect(server_path)
    signal.signal(signal.SIGUSR1, lambda *_: client.shutdown(socket.SHUT_RD))
    threading.Thread(target=pass_on, args=(client, server), daemon=True).start()
    pass_on(server, client)
    # The client has gone: what the server still sends is read and dropped.
    while server.recv(65536):
        pass
finally:
    os.unlink(path)
