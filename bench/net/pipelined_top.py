#!/usr/bin/env python3
"""An all-in-flight pipelining POP3 peer (RFC 2449): after USER and PASS it writes STAT,
LIST and every TOP at once and then reads the replies in order. Same output as
velmora_pop3_bench:  run <wall seconds> <cpu seconds> <mails> <bytes of all TOP texts>
SECURITY "pop3s" or "stls" speaks TLS (Python's ssl: the authority in VELMORA_TLS_CA_FILE,
else the system's store).
The password comes from VELMORA_BENCH_PASSWORD."""
import os
import socket
import ssl
import sys
import time


class Reader:
    def __init__(self, sock):
        self.sock, self.buf, self.pos = sock, b"", 0

    def line(self):
        while True:
            end = self.buf.find(b"\r\n", self.pos)
            if end >= 0:
                out, self.pos = self.buf[self.pos:end + 2], end + 2
                return out
            self.fill()

    def fill(self):
        chunk = self.sock.recv(1 << 20)
        if not chunk:
            sys.exit("server closed the connection")
        self.buf, self.pos = self.buf[self.pos:] + chunk, 0

    def multi(self):
        status = self.line()
        if not status.startswith(b"+OK"):
            sys.exit("refused: %r" % status)
        start = self.pos
        while True:
            end = self.buf.find(b"\r\n.\r\n", max(start - 2, 0))
            if end >= 0:
                body, self.pos = self.buf[start:end + 2], end + 5
                # Stuffing dots removed, as the other clients do.
                return body.replace(b"\r\n..", b"\r\n.")
            keep = self.buf[start:]
            self.buf, self.pos, start = keep, 0, 0
            self.fill()
            start = 0


def main():
    if len(sys.argv) < 4 or "VELMORA_BENCH_PASSWORD" not in os.environ:
        sys.exit("usage: pipelined_top.py HOST PORT USER [LINES [RUNS [plain|pop3s|stls]]]")
    host, port, user = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    security = sys.argv[6] if len(sys.argv) > 6 else "plain"
    context = None
    if security != "plain":
        context = ssl.create_default_context(cafile=os.environ.get("VELMORA_TLS_CA_FILE"))
    for _ in range(runs):
        wall0, cpu0 = time.perf_counter(), time.process_time()
        sock = socket.create_connection((host, port))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if security == "pop3s":
            sock = context.wrap_socket(sock, server_hostname=host)
        r = Reader(sock)
        r.line()
        if security == "stls":
            sock.sendall(b"STLS\r\n")
            if not r.line().startswith(b"+OK"):
                sys.exit("STLS refused")
            sock = context.wrap_socket(sock, server_hostname=host)
            r = Reader(sock)
        sock.sendall(b"USER %s\r\n" % user.encode())
        r.line()
        sock.sendall(b"PASS %s\r\n" % os.environ["VELMORA_BENCH_PASSWORD"].encode())
        if not r.line().startswith(b"+OK"):
            sys.exit("login refused")
        sock.sendall(b"STAT\r\nLIST\r\n")
        count = int(r.line().split()[1])
        r.multi()
        sock.sendall(b"".join(b"TOP %d %d\r\n" % (n, lines) for n in range(1, count + 1)))
        size = 0
        for _ in range(count):
            text = r.multi()
            if text.startswith(b"."):
                text = text[1:]
            size += len(text)
        sock.sendall(b"QUIT\r\n")
        r.line()
        sock.close()
        print("run %.6f %.6f %d %d" % (time.perf_counter() - wall0, time.process_time() - cpu0,
                                       count, size), flush=True)


if __name__ == "__main__":
    main()
