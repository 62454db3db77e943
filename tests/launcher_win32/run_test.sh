#!/usr/bin/env bash
# Runs the updater's Windows tests against a loopback HTTPS server:
#   run_test.sh PROGRAM [ARGS...]
# Makes a fresh certificate authority (one day, allowed to vouch for
# localhost only, its key deleted once the server certificate is signed),
# starts tls_server.py on 127.0.0.1, trusts the authority in the wine
# prefix's current-user Root store (the trust WinHTTP uses; wine reads the
# store when a program starts, so this comes first), runs the program, then
# removes the authority again and checks that it is gone.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
shift
work="$(mktemp -d)"
server=""
key=""

finish() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  if [ -n "$key" ]; then
    wine reg delete "$key" /f >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap finish EXIT

cd "$work"
mkdir docs
ossl() { openssl "$@" >/dev/null 2>&1 || { echo "openssl $1 failed" >&2; exit 1; }; }
ossl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 \
  -subj "/CN=tarecomp loopback test authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -addext "nameConstraints=critical,permitted;DNS:localhost"
ossl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=localhost"
printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nkeyUsage=critical,digitalSignature,keyEncipherment\n' > server.ext
ossl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 -extfile server.ext
rm -f ca.key ca.srl
ossl req -x509 -newkey rsa:2048 -nodes -keyout stranger.key -out stranger.pem -days 1 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost"

thumb="$(openssl x509 -in ca.pem -noout -fingerprint -sha1 | sed 's/.*=//; s/://g')"
# The store's serialized form: property 32 (the certificate), 1, its length, its bytes.
blob="$(openssl x509 -in ca.pem -outform DER | python3 -c '
import struct, sys
der = sys.stdin.buffer.read()
print((struct.pack("<III", 32, 1, len(der)) + der).hex())')"
key='HKCU\Software\Microsoft\SystemCertificates\Root\Certificates\'"$thumb"
wine reg add "$key" /v Blob /t REG_BINARY /d "$blob" /f >/dev/null 2>&1 || { echo "cannot trust the test authority" >&2; exit 1; }

python3 "$here/tls_server.py" server.pem server.key stranger.pem stranger.key ports "$work/docs" &
server=$!
for _ in $(seq 100); do [ -s ports ] && break; sleep 0.1; done
[ -s ports ] || { echo "the test server did not start" >&2; exit 1; }

TA_TLS_PORTS="$(cat ports)" TA_TLS_DOCS="$(winepath -w "$work/docs" 2>/dev/null)" wine "$program" "$@"
rc=$?

wine reg delete "$key" /f >/dev/null 2>&1
if wine reg query "$key" >/dev/null 2>&1; then
  echo "the test authority is still trusted: $key" >&2
  rc=1
fi
key=""
exit $rc
