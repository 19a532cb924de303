#!/usr/bin/env python3
"""An independent implementation of the game's text cipher, for interoperability tests.

    cipher_peer.py encrypt PASSPHRASE_FILE   < plain bytes   > Base64 cipher text
    cipher_peer.py decrypt PASSPHRASE_FILE   < cipher text   > plain bytes

Base64(salt[16] + iv[16] + AES-128-CBC(PKCS#7(text))), key = PBKDF2-HMAC-SHA1(pass phrase, salt,
1000 iterations, 16 bytes). Built on the `cryptography` package only.
"""
import base64
import os
import sys

from cryptography.hazmat.primitives import hashes, padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC


def derive(pass_phrase: bytes, salt: bytes) -> bytes:
    return PBKDF2HMAC(algorithm=hashes.SHA1(), length=16, salt=salt, iterations=1000).derive(pass_phrase)


def encrypt(plain: bytes, pass_phrase: bytes) -> bytes:
    salt, iv = os.urandom(16), os.urandom(16)
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    enc = Cipher(algorithms.AES(derive(pass_phrase, salt)), modes.CBC(iv)).encryptor()
    return base64.b64encode(salt + iv + enc.update(padded) + enc.finalize())


def decrypt(text: bytes, pass_phrase: bytes) -> bytes:
    raw = base64.b64decode(text, validate=True)
    if len(raw) < 48 or (len(raw) - 32) % 16 != 0:
        raise ValueError("bad length")
    salt, iv, body = raw[:16], raw[16:32], raw[32:]
    dec = Cipher(algorithms.AES(derive(pass_phrase, salt)), modes.CBC(iv)).decryptor()
    padded = dec.update(body) + dec.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return unpadder.update(padded) + unpadder.finalize()


def main() -> int:
    command, pass_file = sys.argv[1], sys.argv[2]
    with open(pass_file, "rb") as f:
        pass_phrase = f.read().strip()
    data = sys.stdin.buffer.read()
    try:
        out = encrypt(data, pass_phrase) if command == "encrypt" else decrypt(data.strip(), pass_phrase)
    except ValueError as e:
        print(f"cannot decipher: {e}", file=sys.stderr)
        return 1
    sys.stdout.buffer.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
