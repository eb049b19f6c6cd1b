#!/usr/bin/env bash
# A subdirectory that cannot be read makes size, copy and recursive walks
# fail with an error naming it, instead of leaving its entries out. Root
# reads every directory, so the interpreter runs as an unprivileged user
# where the test runs as root and that user can be taken (else skipped).
source "$(dirname "$0")/lib/start_up.bash"

as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || { echo "no setpriv here: skipped"; exit 0; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$scene" "$scene/bin"
  chmod 777 "$work"
fi

mkdir -p "$work/tree/open" "$work/tree/locked"
printf 'abc' > "$work/tree/open/a.txt"
printf 'x' > "$work/tree/locked/x.txt"
chmod 755 "$work/tree" "$work/tree/open"
chmod 644 "$work/tree/open/a.txt"
chmod 000 "$work/tree/locked"

cat > "$work/walks.zel" <<'ZEL'
error e;
dir tree("tree");
file f;
outl(tree.size());
catch(e, {outl(e)});
tree.copy(dir:("copy"));
catch(e, {outl(e)});
outl("copy left: ", dir:("copy").exists());
tree.for(f, true, "*", {outl("walked")});
catch(e, {outl(e)});
tree.for(f, false, "*", {outl("one level lists no file")});
outl("end");
ZEL
chmod 644 "$work/walks.zel"

(cd "$work" && "${as_user[@]}" "$zelno" walks.zel > "$scene/out" 2> "$scene/err" < /dev/null)
code=$?
expect "unreadable subdirectory" 0 "Function 'dir:size': File 'tree/locked' cannot be opened
Procedure 'dir:copy': Directory 'tree/locked' cannot be copied
copy left: false
Procedure 'dir:for': File 'tree/locked' cannot be opened
end
"
chmod 755 "$work/tree/locked"
finish
