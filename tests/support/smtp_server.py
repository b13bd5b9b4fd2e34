"""A loopback SMTP server for the mail tests.

Usage: smtp_server.py FOLDER USER PASSWORD [plain|starttls|tls]

Listens on a free port of 127.0.0.1 and prints that port on its first line.
AUTH PLAIN and LOGIN are taken for the one account given and every mail needs
it: in clear text (plain), only after STARTTLS (starttls), or on a connection
that is TLS from the first byte (tls). The TLS modes use a certificate for
127.0.0.1 and localhost made here with openssl and kept as FOLDER/cert.pem. Recipients named "recusado@..." are refused. Each mail is
saved as N.eml (the bytes that arrived) and N.json (envelope, subject, text
and attachments decoded by Python's own MIME parser, each in N-M.bin).
A refused login is answered with the password that was tried, as a careless
server might, so tests see that the client keeps it out of what it shows.
"""

import asyncio
import email
import email.policy
import json
import os
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("recusado@"):
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as raw:
            raw.write(envelope.content)
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for number, part in enumerate(message.iter_attachments(), start=1):
            path = "%s-%d.bin" % (base, number)
            with open(path, "wb") as decoded:
                decoded.write(part.get_payload(decode=True))
            attachments.append({"filename": part.get_filename(), "file": path})
        summary = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "header_to": str(message["to"]),
            "subject": str(message["subject"]),
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
        }
        # Written whole and then renamed: a reader never sees half of it.
        with open(base + ".tmp", "w", encoding="utf-8") as out:
            json.dump(summary, out, ensure_ascii=False)
        os.replace(base + ".tmp", base + ".json")
        return "250 Message accepted for delivery"


def tls_context(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    folder, user, password = sys.argv[1:4]
    mode = sys.argv[4] if len(sys.argv) > 4 else "plain"

    def authenticator(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword):
            if auth_data.login == user.encode() and auth_data.password == password.encode():
                return AuthResult(success=True)
            tried = auth_data.password.decode("utf-8", "replace")
        else:
            tried = ""
        return AuthResult(success=False, handled=False,
                          message="535 5.7.8 Authentication credentials invalid: " + tried)

    handler = Handler(folder)
    context = tls_context(folder) if mode != "plain" else None
    if mode == "starttls":
        options = dict(tls_context=context, require_starttls=True, auth_require_tls=True)
    else:
        options = dict(auth_require_tls=False)
    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(handler, authenticator=authenticator, auth_required=True,
                     hostname="loopback", **options),
        "127.0.0.1", 0, ssl=context if mode == "tls" else None))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
