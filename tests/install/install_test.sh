#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed editor from an empty folder:
# it must find its data files in PREFIX/share/kubrant and reach the title picture. The text tool
# is installed as kubrant-write with its man page kubrant-write(1), never under the name of the
# system's write(1), and must answer /H; the installed converter must convert a model.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/kubrant bin/kubrant-write share/kubrant/KUBRANT.DT1 share/kubrant/KUBRANT.DT2 \
         share/kubrant/KUBRANT.HLP share/kubrant/KUBRANT.DOC share/man/man6/kubrant.6 \
         share/man/man1/kubrant-write.1 share/applications/kubrant.desktop bin/kubrant-convert \
         share/man/man1/kubrant-convert.1; do
  [ -e "$scratch/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
shadowing=$(cd "$scratch/prefix" && find . -name write -o -name 'write.[0-9]*')
[ -z "$shadowing" ] || { echo "installed under the system's names: $shadowing"; exit 1; }
grep -q '^\.TH KUBRANT-WRITE 1 ' "$scratch/prefix/share/man/man1/kubrant-write.1" ||
  { echo "the installed man page is not kubrant-write(1)"; exit 1; }
mkdir "$scratch/work"
cd "$scratch/work"
: > script.txt
env -u KUBRANT_DATA KUBRANT_VIDEO=headless KUBRANT_SCRIPT=script.txt \
  KUBRANT_DUMP_AT_END="$scratch/end.dump" "$scratch/prefix/bin/kubrant"
# The title waits for a key in the graphics mode; the missing-file stop would be a text screen.
mode=$(head -c 1 "$scratch/end.dump")
[ "$mode" = "G" ] || { echo "the installed editor did not reach the title picture (mode $mode)"; exit 1; }
set +e
help=$("$scratch/prefix/bin/kubrant-write" /H </dev/null 2>&1)
status=$?
set -e
[ "$status" -eq 254 ] || { echo "installed kubrant-write /H gave status $status"; exit 1; }
case "$help" in
  "WRITE v2.51d Command line syntax:"*) ;;
  *) echo "installed kubrant-write /H did not show its help"; exit 1 ;;
esac
# The old name for one script, from a link in a folder of its own (as the README shows).
mkdir "$scratch/compat"
ln -s "$scratch/prefix/bin/kubrant-write" "$scratch/compat/write"
set +e
PATH="$scratch/compat:$PATH" write "old name" >/dev/null </dev/null 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || { echo "kubrant-write under its old name gave status $status"; exit 1; }
printf '\2\0\0\7\0\0\0\0\0\0\0\0\1\45' > ONE.KBR
"$scratch/prefix/bin/kubrant-convert" ONE.KBR one.glb
[ "$(head -c 4 one.glb)" = "glTF" ] || { echo "the installed converter wrote no glTF"; exit 1; }
echo "installed and started from $scratch/prefix"
