"""The files mero leaves behind, for the end-to-end scripts: whether
state.log and data.log were written whole."""

import os


def read_bytes(directory, name):
    """A file's bytes, or None when it cannot be read."""
    try:
        with open(os.path.join(directory, name), "rb") as f:
            return f.read()
    except OSError:
        return None


def state_complete(data):
    """A whole state.log: 123 CR LF lines from its header to its last line."""
    if data is None:
        return False
    lines = data.split(b"\r\n")
    return (len(lines) == 123 and lines[-1] == b"END STATE FILE" and b"\n" not in lines[-1]
            and lines[0].startswith(b"MERO 1.1.0 CALC STATE LOG - ")
            and all(b"\n" not in line and b"\r" not in line for line in lines))


def log_complete(data, presses):
    """A whole data.log with one line for each of presses presses."""
    if data is None:
        return False
    lines = data.split(b"\r\n")
    return (lines[-1] == b"END LOG FILE" and lines[0].startswith(b"MERO 1.1.0 DATALOG - ")
            and len(lines) == 3 + presses + 1)
