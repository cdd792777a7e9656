#!/usr/bin/python3
"""An explicit-FTPS (AUTH TLS) server on 127.0.0.1 for the publishing tests.

Usage: tlsftpserver.py FOLDER USER PASSWORD CERTFILE KEYFILE

Serves FOLDER to one user with write access on a port of the system's choosing, and logs, like
`python3 -m pyftpdlib -D`, the line ">>> starting FTP server on 127.0.0.1:PORT" and every command. TLS is offered,
not required, so the client decides whether it protects the control and data connections.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    """libcurl starts TLS on a data connection as soon as it is connected, before its STOR; pyftpdlib would close
    a data connection that is read from before a transfer command, so it is kept while the handshake runs."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    folder, user, password, certfile, keyfile = sys.argv[1:]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm="elradfmwMT")
    handler = TLS_FTPHandler
    handler.authorizer = authorizer
    handler.dtp_handler = DataHandler
    handler.certfile = certfile
    handler.keyfile = keyfile
    handler.tls_control_required = False
    handler.tls_data_required = False
    logging.basicConfig(level=logging.DEBUG, format="[%(levelname)1.1s] %(message)s")
    server = FTPServer(("127.0.0.1", 0), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
