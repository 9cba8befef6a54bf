# Serves a built page on the loopback address for the scripts that drive it in a browser; sourced.
#   zb_serve SITE LOG   starts the server in the background, waits until it answers, and sets
#                       zb_server (its process) and zb_url (the page's address)
zb_serve() {
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 "$port" --directory "$1" >"$2" 2>&1 &
  zb_server=$!
  zb_url="http://127.0.0.1:$port/index.html"
  for _ in $(seq 50); do
    python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1)' "$zb_url" \
      2>/dev/null && return 0
    sleep 0.1
  done
}
