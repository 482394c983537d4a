#!/usr/bin/env python3
"""A POP3 server (RFC 1939 only: no CAPA, no pipelining) that writes each multi-line
reply and its closing "." line in two separate writes with Nagle on, as some real
servers do. Against it a client whose ACK is delayed waits about 40 ms per command.
Serves the .eml files of a folder to any user with any password.
Prints the port it listens on, then serves until killed."""
import argparse
import os
import socket
import socketserver


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        mails = self.server.mails
        w = self.request
        w.sendall(b"+OK ready\r\n")
        while True:
            line = self.rfile.readline()
            if not line:
                return
            words = line.strip().split()
            cmd = words[0].upper() if words else b""
            if cmd in (b"USER", b"PASS", b"NOOP", b"DELE", b"RSET"):
                w.sendall(b"+OK\r\n")
            elif cmd == b"STAT":
                w.sendall(b"+OK %d %d\r\n" % (len(mails), sum(map(len, mails))))
            elif cmd == b"LIST":
                w.sendall(b"+OK\r\n" + b"".join(b"%d %d\r\n" % (i + 1, len(m))
                                                for i, m in enumerate(mails)))
                w.sendall(b".\r\n")
            elif cmd in (b"TOP", b"RETR"):
                mail = mails[int(words[1]) - 1]
                if cmd == b"TOP":
                    head, _, body = mail.partition(b"\r\n\r\n")
                    mail = head + b"\r\n\r\n" + b"".join(
                        l + b"\r\n" for l in body.split(b"\r\n")[:int(words[2])])
                text = b"".join((b"." + l if l.startswith(b".") else l) + b"\r\n"
                                for l in mail.split(b"\r\n")[:-1])
                w.sendall(b"+OK\r\n" + text)
                w.sendall(b".\r\n")
            elif cmd == b"QUIT":
                w.sendall(b"+OK bye\r\n")
                return
            else:
                w.sendall(b"-ERR unknown command\r\n")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--mails", required=True, help="folder of .eml files")
    args = p.parse_args()
    mails = []
    for name in sorted(n for n in os.listdir(args.mails) if n.endswith(".eml")):
        data = open(os.path.join(args.mails, name), "rb").read().replace(b"\r\n", b"\n")
        mails.append(data.replace(b"\n", b"\r\n") if data.endswith(b"\n") else
                     data.replace(b"\n", b"\r\n") + b"\r\n")
    socketserver.ThreadingTCPServer.allow_reuse_address = True
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.mails = mails
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
