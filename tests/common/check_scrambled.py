"""Checks a scrambled text with the openssl command, independently of our own DES.

The input file holds five lines: check key, cipher key, chaining value, plain text, scrambled text.
"""
import base64
import re
import subprocess
import sys

check_key, cipher_key, chain, plain, scrambled = open(sys.argv[1], encoding="cp932").read().split("\n")


def des(data, key, iv=bytes(8), direction="-e"):
    command = ["openssl", "enc", "-des-cbc", "-provider", "legacy", "-provider", "default", "-nopad", direction,
               "-K", key.hex(), "-iv", iv.hex()]
    return subprocess.run(command, input=data + bytes(-len(data) % 8), stdout=subprocess.PIPE, check=True).stdout


def derive(text):
    # DES ignores the parity bits.
    return des(text.encode(), text.encode()[:8], bytes.fromhex(chain))[-8:]


assert scrambled.startswith("1%")
cipher = base64.b64decode(scrambled[2:], validate=True)
inner = des(cipher[:-1], derive(cipher_key), direction="-d")
if cipher[-1]:
    inner = inner[:len(inner) - 8 + cipher[-1]]

wide = plain.encode("utf-16-le")
check = base64.b64encode(des(wide, derive(check_key))[-8:] or bytes(8)).decode()
body = base64.b64encode(wide + bytes(2)).decode() if plain else ""
filler = "%" * max(25 - len(body), 1)
expected = f"[0-9a-f]{{8}}{filler}{re.escape(check)}%[0-9a-f]{{8}}%{re.escape(body)}\0"
assert re.fullmatch(expected, inner.decode("utf-16-le")), inner
