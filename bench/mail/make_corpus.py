#!/usr/bin/env python3
"""Writes a seeded corpus of realistic mail headers (as TOP returns them) for
the parser benchmark. Each record is "<length>\n" followed by that many bytes."""
import argparse
import base64
import random

FIRST = ["Anna", "Bernd", "Chloé", "Dmitri", "Eva", "François", "Günter", "Hana", "Ian",
         "Jürgen", "Keiko", "Lars", "María", "Noor", "Olav", "Priya", "Quentin", "Rosa"]
LAST = ["Müller", "Smith", "O'Brien", "Nakamura", "Kowalski", "Dupont", "Schmidt",
        "García", "Jones", "Andersson", "Rossi", "Novak"]
DOMAINS = ["example.org", "mail.example.net", "lists.example.com", "corp.example.de",
           "example.co.jp", "post.example.fr"]
WORDS = ("meeting agenda invoice report quarterly figures re fwd update your account "
         "order shipped newsletter december offer security notice password reset "
         "project status draft review budget holiday schedule").split()
ZONES = ["+0000", "+0100", "+0200", "-0500", "-0800", "+0530", "+0900", "GMT", "UT",
         "EST", "PDT", "CEST", "Z"]
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def encoded(rnd, text):
    raw = text.encode("utf-8")
    if rnd.random() < 0.5:
        return "=?UTF-8?B?" + base64.b64encode(raw).decode() + "?="
    q = "".join(chr(b) if 48 <= b < 123 and chr(b).isalnum() else "=%02X" % b for b in raw)
    return "=?ISO-8859-1?Q?" + q + "?="


def local_part(rnd, first, last):
    return rnd.choice(["%s.%s", "%s%s", "%s_%s"]) % (first.lower()[:6], last.lower()[:6])


def ascii_only(s):
    return s.encode("ascii", "replace").decode().replace("?", "e")


def address(rnd):
    first, last = rnd.choice(FIRST), rnd.choice(LAST)
    mailbox = "%s@%s" % (ascii_only(local_part(rnd, first, last)), rnd.choice(DOMAINS))
    form = rnd.randrange(6)
    if form == 0:
        return mailbox
    if form == 1:
        return "%s %s <%s>" % (ascii_only(first), ascii_only(last), mailbox)
    if form == 2:
        return '"%s, %s" <%s>' % (ascii_only(last), ascii_only(first), mailbox)
    if form == 3:
        return "%s <%s>" % (encoded(rnd, first + " " + last), mailbox)
    if form == 4:
        return "%s (%s %s)" % (mailbox, ascii_only(first), ascii_only(last))
    return "<%s>" % mailbox


def date(rnd):
    day, month = rnd.randint(1, 28), rnd.choice(MONTHS)
    year = rnd.randint(1998, 2026)
    year_text = str(year) if rnd.random() < 0.9 else "%02d" % (year % 100)
    clock = "%02d:%02d" % (rnd.randint(0, 23), rnd.randint(0, 59))
    if rnd.random() < 0.85:
        clock += ":%02d" % rnd.randint(0, 59)
    text = "%d %s %s %s %s" % (day, month, year_text, clock, rnd.choice(ZONES))
    if rnd.random() < 0.8:
        text = rnd.choice(DAYS) + ", " + text
    if rnd.random() < 0.2:
        text += " (%s)" % rnd.choice(["CET", "UTC", "PST", "JST"])
    return text


def fold(name, value, rnd, width=76):
    """Folds value at spaces so that lines stay near width."""
    line, lines = name + ": ", []
    for word in value.split(" "):
        if len(line) + len(word) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = rnd.choice(["\t", " "]) + word + " "
        else:
            line += word + " "
    lines.append(line.rstrip())
    return "\r\n".join(lines)


def subject(rnd):
    words = [rnd.choice(WORDS) for _ in range(rnd.randint(2, 14))]
    text = " ".join(words).capitalize()
    if rnd.random() < 0.3:
        text = rnd.choice(["Re: ", "Fwd: ", "AW: ", "[list] "]) + text
    if rnd.random() < 0.15:
        text = encoded(rnd, text + " – " + rnd.choice(FIRST))
    return text


def received(rnd):
    host = rnd.choice(DOMAINS)
    return fold("Received", "from mx%d.%s (mx%d.%s [192.0.2.%d]) by pop.example.net "
                "(Postfix) with ESMTPS id %X for <me@example.net>; %s"
                % (rnd.randint(1, 9), host, rnd.randint(1, 9), host, rnd.randint(1, 254),
                   rnd.getrandbits(40), date(rnd)), rnd)


def mail(rnd):
    boundary = "----=_Part_%d_%d" % (rnd.getrandbits(24), rnd.getrandbits(32))
    kind = rnd.random()
    if kind < 0.3:
        ctype = 'multipart/mixed;\r\n\tboundary="%s"' % boundary
    elif kind < 0.55:
        ctype = 'multipart/alternative; boundary="%s"' % boundary
    else:
        ctype = "text/plain; charset=%s" % rnd.choice(["utf-8", "iso-8859-1", "us-ascii"])
    fields = ["Return-Path: <bounce-%d@%s>" % (rnd.getrandbits(20), rnd.choice(DOMAINS))]
    fields += [received(rnd) for _ in range(rnd.randint(1, 5))]
    if rnd.random() < 0.5:
        sig = base64.b64encode(rnd.randbytes(rnd.choice([128, 256]))).decode()
        fields.append(fold("DKIM-Signature", "v=1; a=rsa-sha256; c=relaxed/relaxed; d=%s; "
                           "s=sel1; h=from:to:subject:date; b=%s"
                           % (rnd.choice(DOMAINS), " ".join(sig[i:i + 60] for i in
                                                            range(0, len(sig), 60))), rnd))
    fields.append("Message-ID: <%x.%x@%s>" % (rnd.getrandbits(48), rnd.getrandbits(32),
                                              rnd.choice(DOMAINS)))
    fields.append("Date: " + date(rnd))
    fields.append("From: " + address(rnd))
    fields.append(fold("To", ", ".join(address(rnd) for _ in range(rnd.randint(1, 6))), rnd))
    if rnd.random() < 0.3:
        fields.append(fold("Cc", ", ".join(address(rnd) for _ in range(rnd.randint(1, 4))),
                           rnd))
    fields.append(fold("Subject", subject(rnd), rnd))
    fields.append("MIME-Version: 1.0")
    fields.append("Content-Type: " + ctype)
    if rnd.random() < 0.25:
        fields.append("X-Priority: %s" % rnd.choice(["1 (Highest)", "2 (High)", "3 (Normal)",
                                                    "5 (Lowest)", "3", "High"]))
    if rnd.random() < 0.4:
        fields.append("X-Mailer: %s" % rnd.choice(["Mailer 4.2", "WebMail/2.1 (Linux)"]))
    if rnd.random() < 0.3:
        fields.append("List-Unsubscribe: <mailto:leave@%s>, <https://%s/u/%x>"
                      % (rnd.choice(DOMAINS), rnd.choice(DOMAINS), rnd.getrandbits(64)))
    rnd.shuffle(fields[1:3])
    body = []
    for _ in range(rnd.randint(0, 20)):
        body.append(" ".join(rnd.choice(WORDS) for _ in range(rnd.randint(0, 12))))
    text = "\r\n".join(fields) + "\r\n\r\n" + "".join(line + "\r\n" for line in body)
    return text.encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    with open(args.out, "wb") as out:
        for _ in range(args.count):
            data = mail(rnd)
            out.write(b"%d\n" % len(data))
            out.write(data)


if __name__ == "__main__":
    main()
