#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed editor from an empty folder:
# it must find its data files in PREFIX/share/kubrant and reach the title picture, and the
# installed write must answer /H.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/kubrant bin/write share/kubrant/KUBRANT.DT1 share/kubrant/KUBRANT.DT2 \
         share/kubrant/KUBRANT.HLP share/kubrant/KUBRANT.DOC share/man/man6/kubrant.6 \
         share/man/man1/write.1 share/applications/kubrant.desktop; do
  [ -e "$scratch/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
mkdir "$scratch/work"
cd "$scratch/work"
: > script.txt
env -u KUBRANT_DATA KUBRANT_VIDEO=headless KUBRANT_SCRIPT=script.txt \
  KUBRANT_DUMP_AT_END="$scratch/end.dump" "$scratch/prefix/bin/kubrant"
# The title waits for a key in the graphics mode; the missing-file stop would be a text screen.
mode=$(head -c 1 "$scratch/end.dump")
[ "$mode" = "G" ] || { echo "the installed editor did not reach the title picture (mode $mode)"; exit 1; }
set +e
"$scratch/prefix/bin/write" /H </dev/null >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 254 ] || { echo "installed write /H gave status $status"; exit 1; }
echo "installed and started from $scratch/prefix"
