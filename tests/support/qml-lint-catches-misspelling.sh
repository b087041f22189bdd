#!/usr/bin/env bash
# The QML check sees the store's properties: a copy of a view passes it as the view does, and the same copy with
# one store property misspelt fails it, naming that property. The copy lives in a folder of its own (with the
# view's siblings, which it uses), never in the source tree.
#   qml-lint-catches-misspelling.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
view=app/ui/studio/EventsRoom.qml
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$src/$(dirname "$view")" "$work/views"
copy="$work/views/$(basename "$view")"
grep -q 'Store\.hapticsAvailable' "$copy" || { echo "the view no longer binds Store.hapticsAvailable" >&2; exit 1; }

"$src/scripts/check-qml.sh" --file "$view=$copy" "$build"
# Spelt right, the binding is known: no warning names it (not even one the baseline holds).
if grep 'hapticsAvailable' "$build/qmllint-file.log"; then
  echo "qmllint does not know the store's property hapticsAvailable" >&2; exit 1
fi

sed -i 's/Store\.hapticsAvailable/Store.hapticsAvailible/' "$copy"
if out="$("$src/scripts/check-qml.sh" --file "$view=$copy" "$build" 2>&1)"; then
  echo "$out"; echo "a misspelt store property passed the QML check" >&2; exit 1
fi
echo "$out"
grep -q 'Property "hapticsAvailible" not found on type "vo::ProStore"' <<<"$out" ||
  { echo "the QML check failed for another reason than the misspelt property" >&2; exit 1; }
