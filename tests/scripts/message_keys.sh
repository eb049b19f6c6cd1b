#!/usr/bin/env bash
# Every message key that the sources look up by a literal (message_text("k"),
# message_text2("k1", "k2"), MESSAGE_KEY("k")) must be in the message list.
# The compiler refuses such a key already; this check names all of them at
# once.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
table="$root/src/base/message_list.inc"
keys=$(sed -n 's/^MESSAGE("\([^"]*\)", .*/\1/p' "$table" | sort -u)
[ "$(echo "$keys" | wc -l)" -ge 300 ] || { echo "message table not found in $table"; exit 1; }
used=$(grep -rhoE '(message_text2?|MESSAGE_KEY)\(\s*"[^"]*"(\s*,\s*"[^"]*")?' "$root/src" \
       | grep -oE '"[^"]*"' | tr -d '"' | sort -u)
missing=$(comm -23 <(echo "$used") <(echo "$keys"))
if [ -n "$missing" ]; then
    echo "message keys looked up but not in the table:"
    echo "$missing"
    exit 1
fi
echo "$(echo "$used" | wc -l) keys looked up, all in the table"
